// SPDX-License-Identifier: MIT
// What the page itself shows the player, in their language: covers that
// stand in for the whole game (a phone held on its side, where the 9:16
// picture would be a strip too small to use), and short notices at the
// bottom. While a cover is up the game waits: its clock stands still and it
// draws nothing.
mergeInto(LibraryManager.library, {
  $PQScreen__deps: ['$PQStore', '$PQTexts', '$PQ'],
  $PQScreen: {
    // A phone on its side: too short for the 9:16 picture to be played. A
    // desktop window is taller, and keeps the letterboxed game.
    sideways: '(orientation: landscape) and (max-height: 500px)',
    root: null,
    covers: {},  // name -> element
    notice: null,
    noticeTimer: 0,
    // The chosen language, else the browser's, else English.
    language: function() {
      var dil = PQStore.record.dil;
      if (dil === undefined) dil = Number(PQStore.peek('dil'));
      if (dil >= 1 && dil <= 4) return dil;
      var guess = {tr: 1, en: 2, es: 3, fr: 4}[String(navigator.language || '').slice(0, 2).toLowerCase()];
      return guess || 2;
    },
    // The page's texts come from the game's catalogue (texts/*.po).
    say: function(key) { return PQTexts[key][PQScreen.language() - 1]; },
    style: [
      '.pq-cover { position: fixed; inset: 0; z-index: 2; display: flex; flex-direction: column;',
      '  align-items: center; justify-content: center; gap: 28px; padding: 24px; box-sizing: border-box;',
      '  background: linear-gradient(#2a1d72, #0f2456); color: #fff; text-align: center;',
      '  font: 24px/1.3 "DejaVu Sans", sans-serif; }',
      '.pq-cover p { margin: 0; max-width: 22em; }',
      '.pq-cover button { font: inherit; font-size: 22px; color: #fff; min-height: 56px; min-width: 200px;',
      '  padding: 0 28px; border: 0; border-radius: 16px; background: linear-gradient(#ff9a3c, #f4505e);',
      '  box-shadow: 0 3px 0 #9c2f3c; cursor: pointer; touch-action: manipulation; }',
      '.pq-phone { width: 40px; height: 70px; border: 4px solid #ffc93c; border-radius: 10px;',
      '  animation: pq-upright 2.4s ease-in-out infinite; }',
      '@keyframes pq-upright { 0%, 25% { transform: rotate(-90deg); } 60%, 100% { transform: rotate(0); } }',
      '.pq-notice { position: fixed; left: 50%; bottom: 16px; transform: translateX(-50%); z-index: 3;',
      '  box-sizing: border-box; width: max-content; max-width: calc(100% - 24px); padding: 12px 18px;',
      '  border-radius: 14px; background: rgba(14, 14, 20, 0.94); border: 1px solid rgba(255, 255, 255, 0.25);',
      '  color: #fff; font: 17px/1.35 "DejaVu Sans", sans-serif; text-align: center; }',
    ].join('\n'),
    start: function() {
      if (PQScreen.root) return;
      var css = document.createElement('style');
      css.textContent = PQScreen.style;
      document.head.appendChild(css);
      PQScreen.root = document.body;
      var query = window.matchMedia && window.matchMedia(PQScreen.sideways);
      if (!query) return;
      var turn = function() {
        if (query.matches) {
          var phone = document.createElement('div');
          phone.className = 'pq-phone';
          PQScreen.cover('upright', [phone, PQScreen.say('upright')]);
        } else {
          PQScreen.uncover('upright');
        }
      };
      if (query.addEventListener) query.addEventListener('change', turn);
      else query.addListener(turn);
      turn();
    },
    // A cover of texts (paragraphs) and elements, named so it can go again.
    // Input the game has not yet taken goes with what it was made for.
    cover: function(name, parts) {
      PQScreen.start();
      PQScreen.uncover(name);
      PQ.dropInput();
      var el = document.createElement('div');
      el.className = 'pq-cover';
      el.id = 'popquiz-' + name;
      el.setAttribute('role', 'alert');
      parts.forEach(function(part) {
        if (typeof part === 'string') {
          var p = document.createElement('p');
          p.textContent = part;
          part = p;
        }
        el.appendChild(part);
      });
      PQScreen.root.appendChild(el);
      PQScreen.covers[name] = el;
    },
    uncover: function(name) {
      var el = PQScreen.covers[name];
      if (!el) return;
      el.remove();
      delete PQScreen.covers[name];
    },
    covered: function() { return Object.keys(PQScreen.covers).length > 0; },
    // One line at the bottom, over the bars, for a few seconds or until tapped.
    notify: function(text) {
      PQScreen.start();
      if (PQScreen.notice) PQScreen.notice.remove();
      var el = document.createElement('div');
      el.className = 'pq-notice';
      el.id = 'popquiz-notice';
      el.setAttribute('role', 'status');
      el.textContent = text;
      el.addEventListener('click', function() { el.remove(); });
      PQScreen.root.appendChild(el);
      PQScreen.notice = el;
      clearTimeout(PQScreen.noticeTimer);
      PQScreen.noticeTimer = setTimeout(function() { el.remove(); }, 8000);
    },
  },

  popquiz_page_covered__deps: ['$PQScreen'],
  popquiz_page_covered: function() { return PQScreen.covered() ? 1 : 0; },
});
