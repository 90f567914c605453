// SPDX-License-Identifier: MIT
// New builds reach a returning player. The page looks for one itself, at
// start and whenever it is shown again, as the browser's own look on
// navigation may never come. It takes over at a safe moment (at start, or
// between runs: never in the middle of a run or of an advert): the page
// says it is updating, the new build installs and takes over, and the page
// reloads itself into it.
//
// Chromium holds a service worker update back for as long as the page draws
// frames, which the game always does, so the game stands still under the
// notice while the new build installs.
mergeInto(LibraryManager.library, {
  popquiz_watch_updates__deps: ['$PQScreen'],
  popquiz_watch_updates: function() {
    var sw = null;
    try {
      // A browser that keeps a page from storing anything (Firefox with
      // cookies blocked) refuses its service worker and caches as well, and
      // complains of every question about them: none is asked.
      if (window.localStorage && 'serviceWorker' in navigator && window.caches) sw = navigator.serviceWorker;
    } catch (e) {
      console.warn('Pop Quiz: this browser will not keep the game for offline play (' + e + ')');
    }
    if (!sw) return;
    var reg = null, fresh = null, reload = false, timer = 0, installing = false;
    var controlled = !!sw.controller;
    // Runs what is due once the player is not in the middle of something,
    // looking again each second until then.
    var settle = function() {
      if (_popquiz_busy()) {
        if (!timer) timer = setInterval(settle, 1000);
        return;
      }
      clearInterval(timer);
      timer = 0;
      if (reload) {
        location.reload();
      } else if (reg && reg.waiting) {
        reg.waiting.postMessage('take-over');
      } else if (fresh && reg && !installing) {
        installing = true;
        PQScreen.cover('updating', [PQScreen.say('updating')]);
        var give = function() {
          installing = false;
          PQScreen.uncover('updating');
        };
        // Once installed, the worker's state change brings the take-over.
        reg.update().then(function() { if (!reg.installing && !reg.waiting) give(); }, give);
        setTimeout(function() { if (!reload) give(); }, 20000);
      }
    };
    var watch = function(worker) {
      if (!worker) return;
      var ready = function() {
        // Without a controller this is the first install, which takes over
        // by itself.
        if (worker.state === 'installed' && controlled) settle();
        if (worker.state === 'redundant' && installing) {
          // It failed to install (the network went, say): the next start or
          // showing looks again.
          installing = false;
          fresh = null;
          PQScreen.uncover('updating');
        }
      };
      worker.addEventListener('statechange', ready);
      ready();
    };
    // The build on the server is named in its worker's cache name; the
    // running build, and one already installed, have their caches here.
    var check = function() {
      if (!reg || navigator.onLine === false) return;
      fetch('sw.js', {cache: 'no-store'}).then(function(r) { return r.ok ? r.text() : ''; }).then(function(text) {
        var name = /'(popquiz-[0-9a-f]+)'/.exec(text);
        if (!name) return;
        return caches.has(name[1]).then(function(known) {
          if (!known) fresh = name[1];
          if (fresh || reg.waiting) settle();
        });
      }).catch(function() {});  // offline: the next start or showing looks again
    };
    sw.addEventListener('controllerchange', function() {
      if (!controlled) {
        controlled = true;  // the first install claimed this page: it is that build already
        return;
      }
      reload = true;
      settle();
    });
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'visible') check();
    });
    var use = function(r) {
      reg = r;
      watch(r.waiting);
      watch(r.installing);
      r.addEventListener('updatefound', function() { watch(r.installing); });
    };
    var start = function() {
      sw.getRegistration().then(function(r) {
        if (r) {
          use(r);
          check();
        } else {
          sw.register('sw.js').then(use, function() {});
        }
      }, function() {});
    };
    // After the first visit's own downloads.
    if (document.readyState === 'complete') start();
    else addEventListener('load', start);
  },
});
