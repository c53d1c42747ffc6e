#!/usr/bin/env bash
# Builds the C libraries the web build links, for WebAssembly, from Debian's own source packages
# (the versions the archive serves today), into a prefix that later runs reuse.
# Usage: tools/web-deps.sh BUILD_DIR   (the prefix is BUILD_DIR/prefix)
set -euo pipefail
shopt -s inherit_errexit
work="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$work/prefix"
mkdir -p "$work/src" "$work/build" "$prefix/include" "$prefix/lib"
log="$work/versions.txt"
jobs=4
# Emscripten's cache lives in the build tree, seeded from the prebuilt system libraries Debian ships.
export EM_CACHE="${EM_CACHE:-$work/em-cache}"
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
    rm -rf "$EM_CACHE.tmp" && cp -a "$(env -u EM_CACHE em-config CACHE)" "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"
fi

# apt reads the machine's own archive entries, turned into deb-src, from a private configuration
# and keeps its source lists in the build tree; the system's apt state is left alone.
aptdir="$work/apt"
apt_options=(
    -o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts="$aptdir/sources.list.d"
    -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache" -o APT::Sandbox::User=root
)

# Every enabled deb stanza of a deb822 file, as the same stanza of Types deb-src.
deb822_to_source() {
    awk 'function flush() { if (deb && enabled) { print "Types: deb-src"; printf "%s", rest; print "" }
                            deb = 0; enabled = 1; rest = "" }
         BEGIN { enabled = 1 }
         /^#/ { next }
         /^[[:space:]]*$/ { flush(); next }
         /^Types:/ { deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/); next }
         /^Enabled:/ { enabled = ($2 != "no"); next }
         /^Architectures:/ { next }
         { rest = rest $0 "\n" }
         END { flush() }' "$1"
}

ensure_source_entries() {
    if [ ! -f "$aptdir/lists.stamp" ]; then
        rm -rf "$aptdir" && mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
        local list="" parts="" file
        eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
        {
            for file in "$list" "$parts"*.list; do
                if [ -f "$file" ]; then sed -n 's/^deb[[:space:]]/deb-src /p' "$file"; fi
            done
        } >"$aptdir/sources.list"
        for file in "$parts"*.sources; do
            if [ -f "$file" ]; then deb822_to_source "$file" >"$aptdir/sources.list.d/$(basename "$file")"; fi
        done
        # An archive that serves no sources only warns; what counts is that the packages are found.
        apt-get "${apt_options[@]}" update -qq >"$work/apt-update.log" 2>&1 || true
        touch "$aptdir/lists.stamp"
    fi
    if [ -z "$(apt-cache "${apt_options[@]}" showsrc zlib 2>/dev/null | sed -n '/^Package:/p')" ]; then
        echo "web-deps: apt finds no source packages from this machine's archive entries (see $work/apt-update.log)" >&2
        rm -f "$aptdir/lists.stamp"
        exit 1
    fi
}

# Unpacks the newest version of the source package that the archive can serve (a security
# suite may list a version whose files its mirror does not hold), once; prints its folder.
fetch() {
    local package="$1" version
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
        local dir="$work/src/$package-${version#*:}"
        if [ ! -d "$dir" ]; then
            local tmp="$work/src/tmp-$package"
            rm -rf "$tmp" && mkdir -p "$tmp"
            if ! (cd "$tmp" && apt-get "${apt_options[@]}" source -qq "$package=$version" >"$tmp.log" 2>&1); then
                echo "web-deps: $package $version cannot be fetched ($(tail -1 "$tmp.log")), trying an older one" >&2
                rm -rf "$tmp" "$tmp.log"
                continue
            fi
            mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
            rm -rf "$tmp" "$tmp.log"
        fi
        echo "$package $version" >>"$log"
        echo "$dir"
        return 0
    done
    echo "web-deps: no version of the source package $package can be fetched" >&2
    return 1
}

cmake_build() {
    local name="$1" dir="$2"
    shift 2
    rm -f "$work/build/$name/CMakeCache.txt"  # the options given now, not those of an earlier run
    emcmake cmake -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build-$name.log" 2>&1
    cmake --build "$work/build/$name" -j"$jobs" >>"$work/build-$name.log" 2>&1
    cmake --install "$work/build/$name" >>"$work/build-$name.log" 2>&1
}

configure_build() {
    local name="$1" dir="$2"
    shift 2
    rm -rf "$work/build/$name" && cp -r "$dir" "$work/build/$name"
    (cd "$work/build/$name" && emconfigure ./configure --prefix="$prefix" "$@" && emmake make -j"$jobs" install) \
        >"$work/build-$name.log" 2>&1
}

# Builds NAME from the newest source of PACKAGE the archive serves, with BUILDER and its options,
# unless its stamp says that source was already built with those options.
library() {
    local name="$1" package="$2" builder="$3" dir
    shift 3
    dir="$(fetch "$package")"
    local stamp="$prefix/.built-$name" key="$dir $*"
    key="${key//"$work/"/}"  # paths inside the build folder, relative: a copy of it still matches
    [ "$(cat "$stamp" 2>/dev/null)" = "$key" ] && return 0
    echo "web-deps: building $name (log: $work/build-$name.log)"
    "$builder" "$name" "$dir" "$@"
    echo "$key" >"$stamp"
}

ensure_source_entries
: >"$log"
zlib=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
png=(-DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a")
# Built for size (the page's first visit carries them); Box2D, which steps every frame, and SDL_mixer,
# whose Vorbis decoder unpacks the sounds as the game starts, for speed.
small=(-DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG")

library zlib zlib configure_build --static
library libpng libpng1.6 cmake_build "${small[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    "${zlib[@]}"
# Only the text fonts are drawn at run time (every emoji is baked into the pages): no PNG glyphs.
library freetype freetype cmake_build "${small[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"
library box2d box2d cmake_build -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# The game reads no joystick, haptic device, sensor or battery: leaving them out keeps the page small.
library sdl2 libsdl2 cmake_build "${small[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
library sdl2-image libsdl2-image cmake_build -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    "${png[@]}" "${zlib[@]}"
# The sounds are Ogg Vorbis, decoded by the stb_vorbis that SDL_mixer's source carries: no other library.
library sdl2-mixer libsdl2-mixer cmake_build -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
library sdl2-ttf libsdl2-ttf cmake_build "${small[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# Header-only libraries come straight from Debian's -dev packages.
for header in nlohmann CLI; do
    [ -d "$prefix/include/$header" ] || cp -r "/usr/include/$header" "$prefix/include/"
done
for package in nlohmann-json3-dev libcli11-dev; do
    echo "$package $(dpkg-query -W -f='${Version}' "$package")" >>"$log"
done
sed 's/^/web-deps: built /' "$log"
