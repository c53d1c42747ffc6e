# Which folders of src/ make each library, for the native build (CMakeLists.txt) and the web build
# (src/web/CMakeLists.txt) alike: every .cpp of a folder is built, so a new file cannot be left out
# of one of them.
#
#   saladbar_sources(VAR SRC_DIR FOLDER...)  sets VAR to every .cpp under SRC_DIR/FOLDER

set(SALADBAR_PLATFORM_DIRS platform)
set(SALADBAR_GAME_DIRS rules restaurant kitchen frontend minigames scenes)
set(SALADBAR_DRIVER_DIRS driver)
set(SALADBAR_BOTS_DIRS bots)
set(SALADBAR_FRONT_END_DIRS sdl)
set(SALADBAR_BAKE_DIRS bake)
set(SALADBAR_DESKTOP_DIRS desktop)
# What the program and the page both start from: the options and the session they set up. The rest
# of app/ (main, choosing a runtime) is the native program's own.
set(SALADBAR_SESSION_FILES app/Options.cpp app/Session.cpp)

function(saladbar_sources var src)
  set(globs)
  foreach(dir ${ARGN})
    list(APPEND globs ${src}/${dir}/*.cpp)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${globs})
  set(${var} ${found} PARENT_SCOPE)
endfunction()
