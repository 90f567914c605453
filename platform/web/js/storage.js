// SPDX-License-Identifier: MIT
// The record in localStorage, one item a key under the desktop record's
// names ("popquiz.dil", "popquiz.altin", ...).
//  - One tab plays at a time: the one that holds the record's lock (Web
//    Locks). Another shows a screen that offers to play there instead; that
//    takes the lock over, and the tab that had it stops and shows the same
//    screen. So two tabs never write over each other's progress.
//  - The writes of a frame go in together. When the browser refuses one (a
//    full quota, storage turned off), those already made are put back, so
//    the record is never half saved; the game plays on with its record in
//    memory, and the player is told once that progress cannot be kept.
//  - A value is read as a decimal integer, with spaces around allowed;
//    anything else is absent.
mergeInto(LibraryManager.library, {
  $PQStore__deps: ['$PQScreen', '$PQSound'],
  $PQStore: {
    prefix: 'popquiz.',
    lockName: 'popquiz-record',
    record: {},  // what the game last read or set, for the page's own screens
    owner: false,
    told: false,
    channel: null,
    // The digits of a decimal integer, or null.
    digits: function(text) {
      var m = /^\s*([+-]?[0-9]+)\s*$/.exec(text === null || text === undefined ? '' : String(text));
      return m ? m[1].replace(/^\+/, '') : null;
    },
    peek: function(key) {
      try {
        return PQStore.digits(window.localStorage.getItem(PQStore.prefix + key));
      } catch (e) {
        return null;
      }
    },
    tell: function(e) {
      if (PQStore.told) return;
      PQStore.told = true;
      console.warn('Pop Quiz: the browser refuses to store progress (' + e + '); it lasts for this visit only');
      PQScreen.notify(PQScreen.say('unsaved'));
    },
    current: null,  // this tab's newest claim
    // Asks for the record; `held` runs once this tab has it. Without Web
    // Locks (an old browser, a page not served from localhost or HTTPS, or
    // one whose browser refuses them, as Firefox does with cookies blocked)
    // the tab plays as it is.
    claim: function(held, takeOver) {
      var alone = function(e) {
        if (e) console.warn('Pop Quiz: this browser will not let its tabs share the record (' + e + '); this tab plays on its own');
        PQStore.owner = true;
        held();
      };
      var locks = null;
      try {
        locks = navigator.locks && navigator.locks.request ? navigator.locks : null;
      } catch (e) {
        return alone(e);
      }
      if (!locks) return alone(null);
      // Decided once: a later claim, in this tab or another, ends this one,
      // and a start it was waiting to make is then never made.
      var claim = {mine: false, lost: false};
      PQStore.current = claim;
      var granted = function(lock) {
        if (!lock) return PQStore.away();
        claim.mine = true;
        var go = function() {
          if (claim.lost || PQStore.current !== claim) return;
          PQStore.owner = true;
          PQScreen.uncover('elsewhere');
          PQSound.hush(false);
          held();
        };
        if (takeOver) PQStore.afterRelease(go);
        else go();
        return new Promise(function() {});  // kept for the page's life, unless taken
      };
      try {
        locks.request(PQStore.lockName, takeOver ? {steal: true} : {ifAvailable: true}, granted).catch(function(e) {
          // Refused altogether: play as it is.
          if (!claim.mine) return alone(e);
          claim.lost = true;
          PQStore.away();  // another tab took the record
          if (PQStore.channel) PQStore.channel.postMessage('released');
        });
      } catch (e) {
        alone(e);
      }
    },
    // The tab that gave the record up says so once it has stopped; the one
    // taking it waits for that, or a moment (should that tab be frozen, or
    // its browser have no way for tabs to talk): time for its last frame.
    afterRelease: function(go) {
      var ch = PQStore.channel, done = false;
      var once = function() {
        if (done) return;
        done = true;
        if (ch) ch.removeEventListener('message', heard);
        go();
      };
      var heard = function(e) { if (e.data === 'released') once(); };
      if (ch) ch.addEventListener('message', heard);
      setTimeout(once, 500);
    },
    away: function() {
      PQStore.owner = false;
      PQSound.hush(true);
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = PQScreen.say('playHere');
      button.addEventListener('click', function() {
        button.disabled = true;
        PQStore.claim(PQStore.held, true);
      });
      PQScreen.cover('elsewhere', [PQScreen.say('elsewhere'), button]);
    },
    held: function() {},  // set by popquiz_record_claim
  },

  popquiz_record_claim__deps: ['$PQStore'],
  popquiz_record_claim: function() {
    try {
      if (window.BroadcastChannel) PQStore.channel = new BroadcastChannel(PQStore.lockName);
    } catch (e) {
      // Firefox with cookies blocked, for one.
      console.warn('Pop Quiz: this browser will not let its tabs talk (' + e + '); a tab taking the record waits a moment instead');
    }
    PQStore.held = function() { _popquiz_record_held(); };
    PQStore.claim(PQStore.held, false);
  },

  popquiz_store_load__deps: ['$PQStore', 'malloc'],
  popquiz_store_load: function() {
    var text = '';
    PQStore.record = {};
    try {
      var ls = window.localStorage;
      for (var i = 0; i < ls.length; i++) {
        var key = ls.key(i);
        if (!key || key.indexOf(PQStore.prefix) !== 0) continue;
        var name = key.slice(PQStore.prefix.length), value = PQStore.digits(ls.getItem(key));
        if (!/^[A-Za-z0-9_]+$/.test(name) || value === null) continue;
        PQStore.record[name] = Number(value);
        text += name + '=' + value + '\n';
      }
    } catch (e) {
      PQStore.tell(e);
    }
    var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  // "key=value" lines, written together: 1 written, 0 refused (and nothing
  // of them kept), -1 not this tab's to write.
  popquiz_store_write__deps: ['$PQStore'],
  popquiz_store_write: function(lines) {
    if (!PQStore.owner) return -1;
    var sets = UTF8ToString(lines).split('\n').filter(Boolean).map(function(line) {
      var eq = line.indexOf('=');
      PQStore.record[line.slice(0, eq)] = Number(line.slice(eq + 1));
      return [PQStore.prefix + line.slice(0, eq), line.slice(eq + 1)];
    });
    var ls = null, before = [];
    try {
      ls = window.localStorage;
      sets.forEach(function(s) {
        before.push([s[0], ls.getItem(s[0])]);
        ls.setItem(s[0], s[1]);
      });
      return 1;
    } catch (e) {
      for (var i = before.length - 1; ls && i >= 0; i--) {
        try {
          if (before[i][1] === null) ls.removeItem(before[i][0]);
          else ls.setItem(before[i][0], before[i][1]);
        } catch (ignored) {
          // what was there before fitted, so it fits again
        }
      }
      PQStore.tell(e);
      return 0;
    }
  },
});
