// SPDX-License-Identifier: MIT
// The page around the game: its canvas, where the 1080x1920 picture sits in
// it, and the input that becomes taps and the back key.
mergeInto(LibraryManager.library, {
  $PQ__deps: ['$PQScreen'],
  $PQ: {
    W: 1080,
    H: 1920,
    aspect: 1080 / 1920,  // of the picture: the main camera's, sent with every frame
    canvas: null,
    // The canvas's box in CSS pixels, kept by a resize observer: reading it
    // from the element every frame costs a layout check each time.
    boxW: 0,
    boxH: 0,
    events: [],
    // Where the picture sits in a box of w x h (any unit), as
    // platform/Letterbox.cpp places it: the picture's rectangle (px, py, pw,
    // ph), and the canvas's scale and origin inside it.
    fit: function(w, h) {
      var a = PQ.aspect > 0 ? PQ.aspect : PQ.W / PQ.H;
      var pw = Math.min(w, h * a), ph = pw / a, px = (w - pw) / 2, py = (h - ph) / 2, s = ph / PQ.H;
      return {s: s, x: px + (pw - PQ.W * s) / 2, y: py, px: px, py: py, pw: pw, ph: ph};
    },
    // A point of the page to the canvas, or null in the bars.
    toCanvas: function(clientX, clientY) {
      var r = PQ.canvas.getBoundingClientRect();
      var b = PQ.fit(r.width, r.height);
      if (!(b.s > 0)) return null;
      var ox = clientX - r.left, oy = clientY - r.top;
      if (ox < b.px || oy < b.py || ox >= b.px + b.pw || oy >= b.py + b.ph) return null;
      var x = (ox - b.x) / b.s, y = (oy - b.y) / b.s;
      return x >= 0 && y >= 0 && x < PQ.W && y < PQ.H ? [x, y] : null;
    },
    // Input for the game. Under a screen of the page the game is not seen,
    // so nothing reaches it: what is made there is dropped, never kept for
    // when the screen goes.
    input: function(kind, x, y) {
      if (!PQScreen.covered()) PQ.events.push([kind, x, y]);
    },
    // Drops what is queued but the page's being hidden or shown.
    dropInput: function() {
      PQ.events = PQ.events.filter(function(e) { return e[0] >= 3; });
    },
    tap: function(clientX, clientY) {
      var p = PQ.toCanvas(clientX, clientY);
      if (p) PQ.input(0, p[0], p[1]);
    },
    back: function() { PQ.input(1, 0, 0); },
    // Sound may only start from a gesture; each hook that counts as one
    // asks for it (set by sound.js).
    gesture: function() {},
  },

  popquiz_page_start__deps: ['$PQ', '$PQScreen'],
  popquiz_page_start: function() {
    var c = Module['canvas'] || document.getElementById('canvas');
    PQ.canvas = c;
    var measure = function() {
      PQ.boxW = c.clientWidth;
      PQ.boxH = c.clientHeight;
    };
    measure();
    if (window.ResizeObserver) new ResizeObserver(measure).observe(c);
    else window.addEventListener('resize', measure);
    PQScreen.start();
    var gesture = function() { PQ.gesture(); };
    // A press is the tap, as on the desktop; a touch's press is not yet a
    // gesture for the browser's sound rules, its release is.
    if (window.PointerEvent) {
      c.addEventListener('pointerdown', function(e) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        e.preventDefault();
        PQ.tap(e.clientX, e.clientY);
        gesture();
      });
    } else {
      c.addEventListener('touchstart', function(e) {
        e.preventDefault();
        for (var i = 0; i < e.changedTouches.length; i++) PQ.tap(e.changedTouches[i].clientX, e.changedTouches[i].clientY);
      }, {passive: false});
      c.addEventListener('mousedown', function(e) {
        if (e.button === 0) PQ.tap(e.clientX, e.clientY);
        gesture();
      });
    }
    // The game's keys, numbered as pf::Key: 1-4, A-D, Enter, Space, M.
    // Digits by where they sit (a French keyboard's 1 says "&"), letters by
    // what they say.
    var places = {Digit1: 0, Digit2: 1, Digit3: 2, Digit4: 3, Numpad1: 0, Numpad2: 1, Numpad3: 2, Numpad4: 3,
                  Enter: 8, NumpadEnter: 8, Space: 9};
    var labels = {a: 4, b: 5, c: 6, d: 7, m: 10};
    window.addEventListener('keydown', function(e) {
      if (e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        e.preventDefault();
        PQ.back();
        return;
      }
      var k = places[e.code];
      if (k === undefined && e.key && e.key.length === 1) k = labels[e.key.toLowerCase()];
      if (k === undefined) return;
      // Enter and Space on a focused button of the page press that button.
      if ((k === 8 || k === 9) && e.target && e.target.closest && e.target.closest('button, a[href]')) return;
      e.preventDefault();
      PQ.input(2, k, 0);
    });
    // A hidden page is a game nobody sees: its clock stops until it is back.
    document.addEventListener('visibilitychange', function() {
      PQ.events.push([document.visibilityState === 'hidden' ? 3 : 4, 0, 0]);
    });
    // The back gesture walks the page's history: an entry of our own is
    // always there to be walked back over, so the page is never left.
    var guard = function() { history.pushState({popquiz: true}, ''); };
    guard();
    window.addEventListener('popstate', function() {
      PQ.back();
      guard();
    });
    // Browsers skip, on their back button, entries a page added before the
    // player touched it; one more added after the first real gesture keeps
    // the first one in play.
    var touched = false;
    ['pointerup', 'touchend', 'click', 'keydown'].forEach(function(type) {
      window.addEventListener(type, function() {
        var active = !navigator.userActivation || navigator.userActivation.isActive;
        if (!touched && active) {
          touched = true;
          guard();
        }
        gesture();
      }, true);
    });
    ['contextmenu', 'dblclick', 'gesturestart', 'selectstart'].forEach(function(type) {
      document.addEventListener(type, function(e) { e.preventDefault(); }, {passive: false});
    });
  },

  popquiz_input_next__deps: ['$PQ'],
  popquiz_input_next: function(xy) {
    var e = PQ.events.shift();
    if (!e) return -1;
    HEAPF32[xy >> 2] = e[1];
    HEAPF32[(xy >> 2) + 1] = e[2];
    return e[0];
  },

  popquiz_canvas_aspect__deps: ['$PQ'],
  popquiz_canvas_aspect: function() {
    return PQ.boxH > 0 ? PQ.boxW / PQ.boxH : 9 / 16;
  },
});
