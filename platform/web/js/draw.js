// Canvas 2D drawing of one packed frame (layout in WebBackend.cpp). Shapes
// are paths and gradients, never bitmaps, so they stay sharp at any size.
mergeInto(LibraryManager.library, {
  $PQDraw__deps: ['$PQ'],
  $PQDraw: {
    ctx: null,
    measure: null,
    measuredPx: 0,
    texts: [],
    colors: null,  // made in start(): library objects are copied as plain data
    size: 0,
    family: 'px DejaVu Sans, sans-serif',
    ascent: 0.928,  // DejaVu Sans, for browsers that cannot tell
    descent: 0.236,
    bars: '#0e0e14',
    start: function() {
      PQDraw.ctx = PQ.canvas.getContext('2d', {alpha: false});
      PQDraw.colors = new Map();
      PQDraw.measure = document.createElement('canvas').getContext('2d');
      PQDraw.measure.font = '100' + PQDraw.family;
      var m = PQDraw.measure.measureText('Hg');
      if (m.fontBoundingBoxAscent > 0) {
        PQDraw.ascent = m.fontBoundingBoxAscent / 100;
        PQDraw.descent = m.fontBoundingBoxDescent / 100;
      }
      PQDraw.measuredPx = 100;
    },
    rgba: function(u) {
      var s = PQDraw.colors.get(u);
      if (s === undefined) {
        s = 'rgba(' + (u >>> 24) + ',' + ((u >>> 16) & 255) + ',' + ((u >>> 8) & 255) + ',' + (u & 255) / 255 + ')';
        if (PQDraw.colors.size > 4096) PQDraw.colors.clear();
        PQDraw.colors.set(u, s);
      }
      return s;
    },
    roundRect: function(ctx, x, y, w, h, r) {
      r = Math.max(0, Math.min(r, w / 2, h / 2));
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
    },
    // The fill runs from the top colour to the bottom one over the whole
    // rectangle, as the desktop's rasteriser does.
    fill: function(ctx, y, h, top, bottom) {
      if (top === bottom) return PQDraw.rgba(top);
      var g = ctx.createLinearGradient(0, y, 0, y + h);
      g.addColorStop(0, PQDraw.rgba(top));
      g.addColorStop(1, PQDraw.rgba(bottom));
      return g;
    },
    rect: function(ctx, scale, x, y, w, h, shape, top, bottom, border, bw, radius) {
      if (shape === 0) {
        ctx.fillStyle = PQDraw.rgba(top);
        if (radius * scale >= 0.5) {
          ctx.beginPath();
          PQDraw.roundRect(ctx, x, y, w, h, radius);
          ctx.fill();
        } else {
          ctx.fillRect(x, y, w, h);
        }
        return;
      }
      var fill = PQDraw.fill(ctx, y, h, top, bottom);
      var cx = x + w / 2, cy = y + h / 2, disc = Math.min(w, h) / 2;
      if (shape === 3) {  // ring
        var t = Math.max(1, Math.min(radius, disc));
        ctx.beginPath();
        ctx.arc(cx, cy, disc, 0, 2 * Math.PI);
        if (disc - t > 0) ctx.arc(cx, cy, disc - t, 0, 2 * Math.PI);
        ctx.fillStyle = fill;
        ctx.fill('evenodd');
        return;
      }
      var round = shape === 1;
      var outer = function() {
        if (round) PQDraw.roundRect(ctx, x, y, w, h, radius);
        else ctx.arc(cx, cy, disc, 0, 2 * Math.PI);
      };
      bw = (border & 255) > 0 && bw > 0 ? bw : 0;
      var inset = Math.min(bw, disc);
      var inner = function() {
        if (round) PQDraw.roundRect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, Math.min(radius, disc) - inset);
        else ctx.arc(cx, cy, disc - inset, 0, 2 * Math.PI);
      };
      if (bw > 0) {
        ctx.beginPath();
        outer();
        if (inset < disc) inner();
        ctx.fillStyle = PQDraw.rgba(border);
        ctx.fill('evenodd');
        if (inset >= disc) return;
      }
      ctx.beginPath();
      if (bw > 0) inner(); else outer();
      ctx.fillStyle = fill;
      ctx.fill();
    },
    // The font's box centred in the line box, as the desktop places its
    // rendered lines.
    text: function(ctx, x, y, lineBox, size, color, id) {
      var s = PQDraw.texts[id];
      if (s === undefined) return;
      if (PQDraw.size !== size) {
        ctx.font = size + PQDraw.family;
        PQDraw.size = size;
      }
      ctx.fillStyle = PQDraw.rgba(color);
      ctx.fillText(s, x, y + (lineBox - (PQDraw.ascent + PQDraw.descent) * size) / 2 + PQDraw.ascent * size);
    },
  },

  popquiz_draw__deps: ['$PQ', '$PQDraw'],
  popquiz_draw: function(words, count, aspect) {
    if (!PQDraw.ctx) PQDraw.start();
    var c = PQ.canvas, ctx = PQDraw.ctx, dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(c.clientWidth * dpr)), h = Math.max(1, Math.round(c.clientHeight * dpr));
    if (c.width !== w || c.height !== h) {
      c.width = w;
      c.height = h;
    }
    PQ.aspect = aspect;
    var b = PQ.fit(w, h);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = PQDraw.bars;
    ctx.fillRect(0, 0, w, h);
    ctx.fillStyle = '#000';
    ctx.fillRect(b.px, b.py, b.pw, b.ph);
    ctx.save();
    ctx.beginPath();
    ctx.rect(b.px, b.py, b.pw, b.ph);
    ctx.clip();  // nothing the game draws may spill into the bars
    ctx.setTransform(b.s, 0, 0, b.s, b.x, b.y);
    PQDraw.size = 0;
    var u = HEAPU32, f = HEAPF32, i = words >> 2, end = i + count;
    while (i < end) {
      if (u[i] === 1) {
        PQDraw.rect(ctx, b.s, f[i + 1], f[i + 2], f[i + 3], f[i + 4], u[i + 5], u[i + 6], u[i + 7], u[i + 8], f[i + 9], f[i + 10]);
        i += 11;
      } else if (u[i] === 2) {
        PQDraw.text(ctx, f[i + 1], f[i + 2], f[i + 4], f[i + 5], u[i + 6], u[i + 7]);
        i += 8;
      } else {
        break;
      }
    }
    ctx.restore();
    // Read by the load-time benchmark and the tests.
    if (!window.popquizFirstFrame) window.popquizFirstFrame = performance.now();
    window.popquizFrames = (window.popquizFrames || 0) + 1;
  },

  popquiz_text_define__deps: ['$PQDraw'],
  popquiz_text_define: function(id, utf8, bytes) {
    PQDraw.texts[id] = UTF8ToString(utf8, bytes);
  },

  popquiz_text_forget_all__deps: ['$PQDraw'],
  popquiz_text_forget_all: function() {
    PQDraw.texts = [];
  },

  popquiz_text_width__deps: ['$PQ', '$PQDraw'],
  popquiz_text_width: function(id, px) {
    if (!PQDraw.ctx) PQDraw.start();
    var s = PQDraw.texts[id];
    if (s === undefined) return 0;
    if (PQDraw.measuredPx !== px) {
      PQDraw.measure.font = px + PQDraw.family;
      PQDraw.measuredPx = px;
    }
    return PQDraw.measure.measureText(s).width;
  },
});
