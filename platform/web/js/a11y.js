// SPDX-License-Identifier: MIT
// What a screen reader finds in the page. The canvas is a picture to it, so
// a layer of real elements lies over the canvas: a button for each control
// and a paragraph for each text the game shows, where they are drawn and
// named as they read, brought up to date only when the game says the screen
// changed (platform/web/WebAccess.cpp). Sighted players never meet it: it is
// transparent and lets every pointer through to the canvas. Activating a
// button (a screen reader's double tap, Enter, Space, click()) presses its
// control through the engine. A live region speaks what the game announces.
// What the game asks to take the focus (an advert's title, then its close
// button) takes it as it comes, and the focus goes back where it was once
// all of it has gone.
mergeInto(LibraryManager.library, {
  $PQAccess__deps: ['$PQ', '$PQScreen'],
  $PQAccess: {
    layer: null,
    box: null,  // the 1080x1920 canvas inside the letterbox; items sit in percentages of it
    live: null,
    nodes: null,  // object id -> element
    placed: '',
    next: null,  // the description being handed over
    pressedAt: 0,  // when a press went that the layer has not yet caught up with
    returnTo: null,  // while something holds the focus it took: the id of what had it, 0 for nothing
    spoken: 3,  // lines the live region keeps, the newest last
    updates: 0,
    // Set by the entry point: a press at canvas point (x, y).
    press: function(x, y) {},
    style: [
      '#popquiz-access { position: fixed; inset: 0; z-index: 1; overflow: hidden; pointer-events: none; }',
      '#popquiz-access > div { position: absolute; }',
      // Not painted at all (opacity 0), not merely transparent: over a canvas
      // that changes every frame, painted text costs every frame, a quarter
      // of WebKit's frame rate here. Screen readers read it all the same.
      '.pq-a11y { position: absolute; box-sizing: border-box; margin: 0; padding: 0; border: 0; border-radius: 16px;',
      '  background: transparent; color: transparent; font: 16px/1.2 sans-serif; text-align: left; opacity: 0;',
      '  overflow: hidden; white-space: pre-line; pointer-events: none; outline: none; -webkit-appearance: none;',
      '  appearance: none; box-shadow: none; }',
      // Only a keyboard's focus shows: it tells a sighted keyboard player where Enter lands.
      // The browser's own guess would also show it to a finger whose advert took the focus.
      '.pq-keys .pq-a11y:focus-visible { opacity: 1; outline: 4px solid #ffc93c; outline-offset: 2px; }',
      '#popquiz-live { position: fixed; left: 0; top: 0; width: 1px; height: 1px; overflow: hidden;',
      '  clip-path: inset(50%); white-space: nowrap; pointer-events: none; }',
    ].join('\n'),
    start: function() {
      if (PQAccess.layer) return;
      var css = document.createElement('style');
      css.textContent = PQAccess.style;
      document.head.appendChild(css);
      PQAccess.layer = document.createElement('div');
      PQAccess.layer.id = 'popquiz-access';
      PQAccess.box = document.createElement('div');
      PQAccess.layer.appendChild(PQAccess.box);
      PQAccess.live = document.createElement('div');
      PQAccess.live.id = 'popquiz-live';
      PQAccess.live.setAttribute('role', 'status');
      PQAccess.live.setAttribute('aria-live', 'polite');
      // Each line is spoken as it is added, so one that follows another
      // within a frame (an answer's mark, then the advert it brought) does
      // not take its place.
      PQAccess.live.setAttribute('aria-atomic', 'false');
      document.body.appendChild(PQAccess.layer);
      document.body.appendChild(PQAccess.live);
      PQAccess.nodes = new Map();
      window.addEventListener('resize', PQAccess.place);
      var keys = function(on) { return function() { PQAccess.layer.classList.toggle('pq-keys', on); }; };
      window.addEventListener('keydown', keys(true), true);
      ['pointerdown', 'touchstart', 'mousedown'].forEach(function(type) { window.addEventListener(type, keys(false), true); });
      // A cover of the page stands in for the game: a reader finds that,
      // not what lies under it.
      var covered = function() { PQAccess.layer.style.visibility = PQScreen.covered() ? 'hidden' : ''; };
      new MutationObserver(covered).observe(document.body, {childList: true});
      covered();
    },
    // The box over the picture, as draw.js letterboxes it.
    place: function() {
      var c = PQ.canvas;
      if (!c || !PQAccess.box) return;
      var r = c.getBoundingClientRect(), b = PQ.fit(r.width, r.height);
      var at = [r.left + b.x, r.top + b.y, PQ.W * b.s, PQ.H * b.s].map(function(v) { return v.toFixed(2) + 'px'; });
      var key = at.join(' ');
      if (key === PQAccess.placed) return;
      PQAccess.placed = key;
      var s = PQAccess.box.style;
      s.left = at[0];
      s.top = at[1];
      s.width = at[2];
      s.height = at[3];
    },
    element: function(kind) {
      var el;
      if (kind === 'b') {
        el = document.createElement('button');
        el.type = 'button';
        el.addEventListener('click', function() {
          // A second activation before the layer has caught up with the
          // first would land on whatever the first revealed there.
          var now = performance.now();
          if (PQAccess.pressedAt && now - PQAccess.pressedAt < 300) return;
          var r = el.pqRect;
          if (!r) return;
          PQAccess.pressedAt = now;
          PQAccess.press(r[0] + r[2] / 2, r[1] + r[3] / 2);
        });
      } else {
        el = document.createElement('p');
        el.tabIndex = -1;  // so that focus can be put on it when a screen changes
      }
      el.className = 'pq-a11y';
      return el;
    },
    update: function(msg) {
      PQAccess.start();
      PQAccess.pressedAt = 0;
      PQAccess.place();
      if (msg.lang && document.documentElement.lang !== msg.lang) document.documentElement.lang = msg.lang;
      var items = msg.items;
      var box = PQAccess.box, focused = document.activeElement;
      var hadFocus = focused && focused !== document.body && box.contains(focused);
      // A reader busy elsewhere in the page (its own covers) keeps its place.
      var free = !focused || focused === document.body || hadFocus;
      var kept = new Map(), added = [];
      items.forEach(function(it, n) {
        var el = PQAccess.nodes.get(it.id);
        if (!el || el.localName !== (it.k === 'b' ? 'button' : 'p')) {
          el = PQAccess.element(it.k);
          added.push(el);
        }
        el.pqId = it.id;
        el.pqFocus = it.f;
        var name = it.t || it.o;
        if (el.textContent !== name) el.textContent = name;
        if ((el.getAttribute('lang') || '') !== (it.lang || '')) {
          if (it.lang) el.setAttribute('lang', it.lang);
          else el.removeAttribute('lang');
        }
        if (it.k === 'b') {
          if (it.on === false) el.setAttribute('aria-disabled', 'true');
          else el.removeAttribute('aria-disabled');
        }
        var r = it.r;
        if (String(el.pqRect) !== String(r)) {
          el.pqRect = r;
          el.style.left = (r[0] / PQ.W * 100) + '%';
          el.style.top = (r[1] / PQ.H * 100) + '%';
          el.style.width = (r[2] / PQ.W * 100) + '%';
          el.style.height = (r[3] / PQ.H * 100) + '%';
        }
        if (box.children[n] !== el) box.insertBefore(el, box.children[n] || null);
        kept.set(it.id, el);
      });
      PQAccess.nodes.forEach(function(el, id) {
        if (!kept.has(id)) el.remove();
      });
      PQAccess.nodes = kept;
      var lost = hadFocus && !focused.isConnected;
      var taker = added.filter(function(el) { return el.pqFocus; })[0];
      var holding = false;
      kept.forEach(function(el) { holding = holding || el.pqFocus; });
      if (taker && free) {
        if (PQAccess.returnTo === null) PQAccess.returnTo = hadFocus ? focused.pqId : 0;
        taker.focus();
      } else if (!holding && PQAccess.returnTo !== null) {
        // Back where the reader was, when that is still on screen; nothing
        // had the focus, nothing gets it.
        var back = PQAccess.nodes.get(PQAccess.returnTo);
        var left = PQAccess.returnTo;
        PQAccess.returnTo = null;
        if (lost || document.activeElement === document.body) {
          if (back) back.focus();
          else if (lost && left) PQAccess.onward(added, box);
        }
      } else if (lost) {
        PQAccess.onward(added, box);
      }
      PQAccess.updates++;
      PQAccess.layer.setAttribute('data-updates', String(PQAccess.updates));
    },
    // A reader whose element went with the old screen goes on at the new
    // one's heading (its largest new text: a title, the question), else at
    // its first new control.
    onward: function(added, box) {
      var area = function(el) { return el.pqRect[2] * el.pqRect[3]; };
      var texts = added.filter(function(el) { return el.localName === 'p'; });
      var next = texts.sort(function(a, b) { return area(b) - area(a); })[0] || added[0] || box.firstChild;
      if (next) next.focus();
    },
    // A new node each time, so a reader speaks a line again when it repeats.
    announce: function(text) {
      PQAccess.start();
      var p = document.createElement('p');
      p.textContent = text;
      var live = PQAccess.live;
      live.appendChild(p);
      while (live.childNodes.length > PQAccess.spoken) live.removeChild(live.firstChild);
    },
  },

  popquiz_access_start__deps: ['$PQAccess'],
  popquiz_access_start: function() { PQAccess.start(); },

  // One description of the screen: begin, its items in drawing order, end.
  popquiz_access_begin__deps: ['$PQAccess'],
  popquiz_access_begin: function(language) {
    PQAccess.next = {lang: UTF8ToString(language), items: []};
  },

  popquiz_access_item__deps: ['$PQAccess'],
  popquiz_access_item: function(control, id, object, text, x, y, w, h, interactable, focus, language) {
    PQAccess.next.items.push({
      k: control ? 'b' : 't', id: id, o: UTF8ToString(object), t: UTF8ToString(text), r: [x, y, w, h],
      on: !!interactable, f: !!focus, lang: UTF8ToString(language),
    });
  },

  popquiz_access_end__deps: ['$PQAccess'],
  popquiz_access_end: function() {
    var next = PQAccess.next;
    PQAccess.next = null;
    if (next) PQAccess.update(next);
  },

  popquiz_access_announce__deps: ['$PQAccess'],
  popquiz_access_announce: function(text) { PQAccess.announce(UTF8ToString(text)); },
});
