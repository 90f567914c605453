// The page around the game: its canvas, where the 1080x1920 picture sits in
// it, and the input that becomes taps and the back key.
mergeInto(LibraryManager.library, {
  $PQ: {
    W: 1080,
    H: 1920,
    canvas: null,
    events: [],
    // Where the picture sits in a box of w x h (any unit): scale and offsets.
    fit: function(w, h) {
      var s = Math.min(w / PQ.W, h / PQ.H);
      return {s: s, x: (w - PQ.W * s) / 2, y: (h - PQ.H * s) / 2};
    },
    // A point of the page to the canvas, or null in the bars.
    toCanvas: function(clientX, clientY) {
      var r = PQ.canvas.getBoundingClientRect();
      var b = PQ.fit(r.width, r.height);
      if (!(b.s > 0)) return null;
      var x = (clientX - r.left - b.x) / b.s, y = (clientY - r.top - b.y) / b.s;
      return x >= 0 && y >= 0 && x < PQ.W && y < PQ.H ? [x, y] : null;
    },
    tap: function(clientX, clientY) {
      var p = PQ.toCanvas(clientX, clientY);
      if (p) PQ.events.push([0, p[0], p[1]]);
    },
    back: function() { PQ.events.push([1, 0, 0]); },
    // Sound may only start from a gesture; each hook that counts as one
    // asks for it (set by sound.js).
    gesture: function() {},
  },

  popquiz_page_start__deps: ['$PQ', '$PQScreen'],
  popquiz_page_start: function() {
    var c = Module['canvas'] || document.getElementById('canvas');
    PQ.canvas = c;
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
    window.addEventListener('keydown', function(e) {
      if (e.repeat) return;
      if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        e.preventDefault();
        PQ.back();
      }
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
    var c = PQ.canvas;
    return c && c.clientHeight > 0 ? c.clientWidth / c.clientHeight : 9 / 16;
  },
});
