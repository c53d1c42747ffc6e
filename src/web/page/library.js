// What the page needs from emscripten's own JavaScript library besides what the game calls:
// SDL's audio resumes its context and calls back into the mixer through these two.
mergeInto(LibraryManager.library, {
  saladbar_page_library__deps: ['$autoResumeAudioContext', '$dynCall'],
  saladbar_page_library: function() {},
});
