// SPDX-License-Identifier: MIT
// The game-services server from the page: where it is (config.json beside
// the page), requests with fetch, the account kept in localStorage, and a
// real text field for a name the player types.
//  - config.json holds {"server": ADDRESS}; an address relative to the
//    page ("/", "api/") is on the page's own origin. No file, no server
//    entry, or no answer in a few seconds: the game uses its stand-in.
//  - Requests never go through the service worker's cache, never carry the
//    page's cookies, never follow a redirect; the secret travels only in
//    the Authorization header.
//  - The account is written only by the tab that holds the record.
mergeInto(LibraryManager.library, {
  $PQNet__deps: ['$PQStore', 'malloc'],
  $PQNet: {
    key: 'popquiz-online',
    configSeconds: 3,
    timeoutSeconds: 15,
    mostBytes: 65536,
    text: function(s) {
      var size = lengthBytesUTF8(s) + 1, out = _malloc(size);
      stringToUTF8(s, out, size);
      return out;
    },
    // fetch with a time limit; the promise fails as a lost network would.
    fetch: function(url, options, seconds) {
      var ctl = window.AbortController ? new AbortController() : null;
      var timer = ctl ? setTimeout(function() { ctl.abort(); }, seconds * 1000) : 0;
      if (ctl) options.signal = ctl.signal;
      return fetch(url, options).finally(function() { clearTimeout(timer); });
    },
    form: null,
  },

  // Finds the server and then runs popquiz_net_configured (the entry
  // point's) with its absolute address, or with none.
  popquiz_net_configure__deps: ['$PQNet'],
  popquiz_net_configure: function() {
    var give = function(address) {
      var p = address ? PQNet.text(address) : 0;
      _popquiz_net_configured(p);
      if (p) _free(p);
    };
    // As the service worker asks for it too, so that the browser's cache
    // answers its second asking with a "not modified".
    PQNet.fetch('config.json', {}, PQNet.configSeconds)
      .then(function(r) { return r.ok ? r.json() : {}; })
      .then(function(c) {
        var server = c && typeof c.server === 'string' && c.server.length < 2048 ? c.server : '';
        give(server ? new URL(server, location.href).href : '');
      })
      .catch(function(e) {
        console.warn('Pop Quiz: config.json cannot be read (' + e + '); the leaderboard stays on this device');
        give('');
      });
  },

  // One request; popquiz_http_done (the transport's) gets its answer.
  popquiz_http_send__deps: ['$PQNet'],
  popquiz_http_send: function(id, method, url, body, bearer) {
    var headers = {'Accept': 'application/json'};
    var b = UTF8ToString(body), s = UTF8ToString(bearer);
    if (b) headers['Content-Type'] = 'application/json';
    if (s) headers['Authorization'] = 'Bearer ' + s;
    var done = function(status, text, retryAfter, error) {
      var pt = PQNet.text(text), pr = PQNet.text(retryAfter || ''), pe = PQNet.text(error || '');
      _popquiz_http_done(id, status, pt, pr, pe);
      _free(pt);
      _free(pr);
      _free(pe);
    };
    PQNet.fetch(UTF8ToString(url), {method: UTF8ToString(method), headers: headers, body: b || undefined,
      cache: 'no-store', credentials: 'omit', redirect: 'error', referrerPolicy: 'no-referrer'}, PQNet.timeoutSeconds)
      .then(function(r) {
        return r.text().then(function(text) {
          if (text.length > PQNet.mostBytes) return done(0, '', '', 'the answer is too long');
          done(r.status, text, r.headers.get('Retry-After'), '');
        });
      })
      .catch(function(e) { done(0, '', '', String((e && e.name) || e)); });
  },

  popquiz_online_load__deps: ['$PQNet'],
  popquiz_online_load: function() {
    var text = '';
    try {
      text = window.localStorage.getItem(PQNet.key) || '';
    } catch (e) {
      // Storage turned off: the record's own notice says so.
    }
    return PQNet.text(text);
  },

  // 1 written, 0 refused, -1 not this tab's to write.
  popquiz_online_save__deps: ['$PQNet'],
  popquiz_online_save: function(text) {
    if (!PQStore.owner) return -1;
    try {
      window.localStorage.setItem(PQNet.key, UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // A name typed in a real text field over the game; popquiz_name_entered
  // (the entry point's) gets it, or nothing when the player gives up.
  popquiz_name_ask__deps: ['$PQNet', '$PQScreen'],
  popquiz_name_ask: function(current, prompt, ok, cancel, language) {
    if (PQNet.form) PQNet.form.remove();
    PQScreen.start();
    var css = document.getElementById('pq-name-style');
    if (!css) {
      css = document.createElement('style');
      css.id = 'pq-name-style';
      css.textContent = [
        '.pq-name { position: fixed; left: 50%; top: 38%; transform: translate(-50%, -50%); z-index: 4;',
        '  box-sizing: border-box; width: min(92vw, 420px); padding: 20px; border-radius: 20px;',
        '  background: linear-gradient(#372e7a, #241e5c); border: 2px solid rgba(255, 255, 255, 0.25);',
        '  color: #fff; font: 20px/1.3 "DejaVu Sans", sans-serif; display: flex; flex-direction: column; gap: 14px; }',
        '.pq-name input { display: block; box-sizing: border-box; width: 100%; margin-top: 8px; font: inherit;',
        '  padding: 10px 12px; border-radius: 12px; border: 2px solid #ffc93c;',
        '  background: #120e33; color: #fff; user-select: text; -webkit-user-select: text; }',
        '.pq-name div { display: flex; gap: 12px; justify-content: flex-end; }',
        '.pq-name button { font: inherit; color: #fff; min-height: 48px; padding: 0 20px; border: 0;',
        '  border-radius: 14px; background: linear-gradient(#0a7a8f, #08577a); cursor: pointer; }',
      ].join('\n');
      document.head.appendChild(css);
    }
    var form = document.createElement('form');
    form.className = 'pq-name';
    form.id = 'popquiz-name';
    form.setAttribute('role', 'dialog');
    form.lang = UTF8ToString(language) || document.documentElement.lang;
    var label = document.createElement('label');
    label.textContent = UTF8ToString(prompt);
    var input = document.createElement('input');
    input.type = 'text';
    input.name = 'name';
    input.maxLength = 40;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.value = UTF8ToString(current);
    label.appendChild(input);
    var row = document.createElement('div');
    var no = document.createElement('button');
    no.type = 'button';
    no.textContent = UTF8ToString(cancel);
    var yes = document.createElement('button');
    yes.type = 'submit';
    yes.textContent = UTF8ToString(ok);
    row.appendChild(no);
    row.appendChild(yes);
    form.appendChild(label);
    form.appendChild(row);
    var close = function() {
      form.remove();
      if (PQNet.form === form) PQNet.form = null;
    };
    form.addEventListener('submit', function(e) {
      e.preventDefault();
      var p = PQNet.text(input.value);
      close();
      _popquiz_name_entered(p);
      _free(p);
    });
    no.addEventListener('click', close);
    // What is typed here is the name's: the game's keys (Escape for back,
    // letters for answers, M for the sound) and its guards stay out of it.
    form.addEventListener('keydown', function(e) {
      e.stopPropagation();
      if (e.key === 'Escape') close();
    });
    ['selectstart', 'contextmenu', 'dblclick'].forEach(function(type) {
      form.addEventListener(type, function(e) { e.stopPropagation(); });
    });
    document.body.appendChild(form);
    PQNet.form = form;
    input.focus();
    input.select();
  },
});
