// JavaScript the browser build links in (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio for the browser calls these two runtime helpers without asking for them: the
  // page links them in through this function's dependencies.
  pelmorix_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  pelmorix_sdl_audio_needs: function () {},

  // Writes the data folder (mounted from IndexedDB by the page) back to IndexedDB. Writes that
  // come while one is under way are written together when it has finished.
  pelmorix_sync_data: function () {
    var sync = Module.pelmorixDataSync || (Module.pelmorixDataSync = { running: false, again: false, done: 0 });
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, function finished(error) {
      if (error) console.log('[error] stored data could not be written: ' + error);
      if (sync.again) {
        sync.again = false;
        FS.syncfs(false, finished);
        return;
      }
      sync.running = false;
      sync.done++;
    });
  }
});
