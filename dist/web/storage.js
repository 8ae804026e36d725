// The page's lasting storage: the folder where SDL keeps preferences in the browser (/libsdl) is
// an IndexedDB file system. It is read back before the game starts, and copied out after every
// write (Module.persistFiles, called by the game's platform code), one copy at a time: a write
// that comes while a copy runs is taken by one more copy when that one ends.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/libsdl';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('stored-preferences');
  FS.syncfs(true, function (error) {
    // Without the page's storage (a private window may refuse it) the game plays on, and keeps
    // its settings until the tab closes.
    if (error) console.warn('Ring Breaker: the browser keeps no saved progress here (' + error + ')');
    removeRunDependency('stored-preferences');
  });
  var copying = false, again = false;
  Module.persistFiles = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('Ring Breaker: could not save progress (' + error + ')');
      if (again) {
        again = false;
        Module.persistFiles();
      }
    });
  };
});
