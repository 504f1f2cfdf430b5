// Runs inside the program's module before main: the player's data folder on IndexedDB, the
// data folder written back on request, and sound started by the first touch, click or key.
(function () {
  var dataDir = "/gridlock";
  Module.arguments = (Module.arguments || []).concat(["--data-dir", dataDir]);

  // How many times the data folder reached IndexedDB since the page loaded (the browser test
  // waits on it before reloading).
  Module.gridlockSyncCount = 0;
  var syncing = false;
  var again = false;

  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("[web] writing the data folder to IndexedDB failed: " + err);
      else Module.gridlockSyncCount++;
      if (again) {
        again = false;
        sync();
      }
    });
  }
  Module.gridlockSyncDataFolder = sync;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    // The program starts only once the saved data is back in the folder.
    addRunDependency("gridlock-data-folder");
    FS.syncfs(true, function (err) {
      if (err) console.error("[web] reading the data folder from IndexedDB failed: " + err);
      removeRunDependency("gridlock-data-folder");
    });
  });

  // Leaving the page: whatever the log and the store wrote since the last save goes along.
  addEventListener("pagehide", function () {
    if (Module.calledRun) sync();
  });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.calledRun) sync();
  });

  // Browsers keep an audio context suspended until the user touches the page.
  function startAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    if (sdl && sdl.audioContext && sdl.audioContext.state === "running") {
      ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (name) {
        removeEventListener(name, startAudio, true);
      });
    }
  }
  ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (name) {
    addEventListener(name, startAudio, true);
  });
})();
