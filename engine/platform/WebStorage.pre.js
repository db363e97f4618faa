// The browser's save store (see WebStorage.h), put ahead of the game's
// script: it starts reading IndexedDB while the page still fetches the game,
// and start-up waits for it (a run dependency) before main.
Module.qsStorage = (function () {
  var DATABASE = 'quayside', STORE = 'files';
  var s = { db: null, loaded: [], staged: [], problem: '' };

  function errorName(e) {
    if (!e) return 'UnknownError';
    return e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e);
  }

  function open() {
    return new Promise(function (resolve, reject) {
      var request;
      try {
        request = indexedDB.open(DATABASE, 1);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(STORE); };
      request.onsuccess = function () {
        var db = request.result;
        // Closed under the page (site data cleared, another tab upgrading):
        // the next commit opens it again.
        db.onclose = function () { if (s.db === db) s.db = null; };
        db.onversionchange = function () { db.close(); if (s.db === db) s.db = null; };
        resolve(db);
      };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new Error('opening the save database is blocked')); };
    });
  }

  function readAll(db) {
    return new Promise(function (resolve, reject) {
      var files = [];
      var tx = db.transaction(STORE, 'readonly');
      var cursor = tx.objectStore(STORE).openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) return;
        var v = c.value;
        files.push([String(c.key), v instanceof Uint8Array ? v : new Uint8Array(v)]);
        c.continue();
      };
      tx.oncomplete = function () { resolve(files); };
      tx.onabort = function () { reject(tx.error); };
    });
  }

  s.loading = (typeof indexedDB === 'undefined' ? Promise.reject(new Error('no IndexedDB')) : open())
    .then(function (db) { s.db = db; return readAll(db); })
    .then(function (files) { s.loaded = files; })
    .catch(function (e) { s.problem = errorName(e); });

  function report(sequence, ok, reason) {
    var name = reason || '';
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    Module['_qs_storage_commit_ended'](sequence, ok ? 1 : 0, text);
    _free(text);
  }

  // Replaces every record with the staged files in one transaction.
  s.commit = function (sequence) {
    var files = s.staged;
    s.staged = [];
    function run(db) {
      var done = false;
      function end(ok, reason) {
        if (done) return;
        done = true;
        report(sequence, ok, reason);
      }
      var tx;
      try {
        tx = db.transaction(STORE, 'readwrite', { durability: 'strict' });
        var store = tx.objectStore(STORE);
        store.clear();
        for (var i = 0; i < files.length; ++i) store.put(files[i][1], files[i][0]);
        // Committed now rather than when this task ends: a page being closed
        // or reloaded may not live to the end of it.
        if (tx.commit) tx.commit();
      } catch (e) {
        if (s.db === db) s.db = null;
        if (tx) try { tx.abort(); } catch (ignored) {}
        end(false, errorName(e));
        return;
      }
      tx.oncomplete = function () { end(true, ''); };
      tx.onabort = function () { end(false, errorName(tx.error) || 'AbortError'); };
    }
    if (s.db) {
      run(s.db);
    } else {
      open().then(function (db) { s.db = db; run(db); },
                  function (e) { report(sequence, false, errorName(e)); });
    }
  };
  return s;
})();

Module.preRun = [].concat(Module.preRun || [], [function () {
  addRunDependency('quayside-save');
  Module.qsStorage.loading.then(function () { removeRunDependency('quayside-save'); });
}]);
