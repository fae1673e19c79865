// The page's side of the browser build: the phone's back gesture, sound on the first touch,
// and what tests and developers ask of the running game (pelmorixPage.dumpScene()).
var pelmorixPage = (function () {
  'use strict';
  // Back: a history entry of our own, pushed at the first touch or key (browsers skip entries
  // pushed before the player did anything); going back from it is the back key, after which
  // the entry is pushed again.
  var pushed = false;
  function pushEntry() {
    if (pushed) return;
    history.pushState({ pelmorix: true }, '');
    pushed = true;
  }
  window.addEventListener('popstate', function () {
    if (!pushed) return;
    pushed = false;
    sendBackKey();
    pushEntry();
  });
  function sendBackKey() {
    if (!Module.calledRun) return;
    Module._PelmorixBackKey(1);
    setTimeout(function () { Module._PelmorixBackKey(0); }, 80);
  }

  // Sound: browsers start a page's audio only inside a player's gesture, and on a phone the
  // first gesture that counts is the end of a touch (the start of one does not).
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  function onGesture() {
    resumeAudio();
    pushEntry();
  }
  ['touchend', 'pointerup', 'mouseup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, onGesture, true);
  });

  var unloading = false;
  window.addEventListener('beforeunload', function () { unloading = true; });
  window.addEventListener('pagehide', function () { unloading = true; });
  window.addEventListener('pageshow', function () { unloading = false; });

  return {
    unloading: function () { return unloading; },
    // How many entries back leaving the page is (our own entry, then the page itself).
    backEntries: function () { return pushed ? -2 : -1; },
    audioState: function () {
      var sdl = Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    },
    dumpScene: function () {
      return JSON.parse(UTF8ToString(Module._PelmorixDumpScene()));
    },
    sendBackKey: sendBackKey
  };
})();
