// SPDX-License-Identifier: MIT
// Canvas 2D drawing of one packed frame (layout in WebBackend.cpp). Shapes
// are paths and gradients, drawn for the canvas's own device pixels, so they
// stay sharp at any size; still ones are kept as bitmaps of those pixels.
mergeInto(LibraryManager.library, {
  $PQDraw__deps: ['$PQ'],
  $PQDraw: {
    ctx: null,
    measure: null,
    measuredPx: 0,
    texts: [],
    colors: null,  // made in start(): library objects are copied as plain data
    size: 0,
    fillStyle: null,  // what the context has, while a part is drawn
    gradients: null,
    keep: null,  // kept bitmaps of still shapes, by x
    glides: null,  // bitmaps of moving shapes, by width
    fonts: null,  // font strings by size: making one costs a number's text
    keptPixels: 0,
    frame: 0,
    lost: false,
    family: 'px DejaVu Sans, sans-serif',
    ascent: 0.928,  // DejaVu Sans, for browsers that cannot tell
    descent: 0.236,
    bars: '#0e0e14',
    start: function() {
      PQDraw.ctx = PQ.canvas.getContext('2d', {alpha: false});
      PQDraw.colors = new Map();
      PQDraw.gradients = new Map();
      PQDraw.keep = new Map();
      PQDraw.glides = new Map();
      PQDraw.fonts = new Map();
      PQDraw.measure = document.createElement('canvas').getContext('2d');
      PQDraw.measure.font = '100' + PQDraw.family;
      var m = PQDraw.measure.measureText('Hg');
      if (m.fontBoundingBoxAscent > 0) {
        PQDraw.ascent = m.fontBoundingBoxAscent / 100;
        PQDraw.descent = m.fontBoundingBoxDescent / 100;
      }
      PQDraw.measuredPx = 100;
      // A 2D canvas the browser dropped comes back blank.
      PQ.canvas.addEventListener('contextrestored', function() { PQDraw.lost = true; });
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
    // rectangle, as the desktop's rasteriser does. Gradients are kept: the
    // same shapes are drawn every frame, often in several parts.
    fill: function(ctx, y, h, top, bottom) {
      if (top === bottom) return PQDraw.rgba(top);
      // Looked up by number: building a text key costs more than the gradient.
      var row = PQDraw.gradients.get(y);
      if (row === undefined) {
        if (PQDraw.gradients.size > 512) PQDraw.gradients.clear();
        row = [];
        PQDraw.gradients.set(y, row);
      }
      for (var k = 0; k < row.length; k++) {
        var e = row[k];
        if (e.h === h && e.top === top && e.bottom === bottom) return e.g;
      }
      var g = ctx.createLinearGradient(0, y, 0, y + h);
      g.addColorStop(0, PQDraw.rgba(top));
      g.addColorStop(1, PQDraw.rgba(bottom));
      if (row.length > 8) row.length = 0;
      row.push({h: h, top: top, bottom: bottom, g: g});
      return g;
    },
    // Setting the same fill again still costs the browser a parse or a check.
    style: function(ctx, f) {
      if (PQDraw.fillStyle !== f) {
        ctx.fillStyle = f;
        PQDraw.fillStyle = f;
      }
    },
    // One shape's outline: a rounded rectangle, or the circle in the box.
    outline: function(ctx, round, x, y, w, h, radius) {
      if (round) PQDraw.roundRect(ctx, x, y, w, h, radius);
      else ctx.arc(x + w / 2, y + h / 2, Math.min(w, h) / 2, 0, 2 * Math.PI);
    },
    // Whether rect() draws the shape as a plain rectangle, with no curve.
    plain: function(scale, shape, border, bw, radius) {
      if (shape === 0) return radius * scale < 0.5;
      return shape === 1 && radius * scale < 0.5 && !((border & 255) > 0 && bw > 0);
    },
    // A still shape is drawn once into a bitmap of its own, on the same
    // device pixels, and copied from there: a copy on whole pixels is the
    // same whether or not part of it is clipped (a clip changes how curves
    // are antialiased) and costs less than the outline or the gradient.
    kept: function(b, x, y, w, h, shape, top, bottom, border, bw, radius) {
      var row = PQDraw.keep.get(x), e, k;
      if (row !== undefined) {
        for (k = 0; k < row.length; k++) {
          e = row[k];
          if (e.y === y && e.w === w && e.h === h && e.shape === shape && e.top === top && e.bottom === bottom &&
              e.border === border && e.bw === bw && e.radius === radius) {
            e.used = PQDraw.frame;
            return e;
          }
        }
      } else {
        row = [];
        PQDraw.keep.set(x, row);
      }
      // On the canvas's 8-pixel grid, where the dither of gradients repeats.
      var x0 = Math.floor(b.x + x * b.s) - 1, y0 = Math.floor(b.y + y * b.s) - 1;
      x0 -= (x0 % 8 + 8) % 8;
      y0 -= (y0 % 8 + 8) % 8;
      var x1 = Math.ceil(b.x + (x + w) * b.s) + 1, y1 = Math.ceil(b.y + (y + h) * b.s) + 1;
      e = PQDraw.bitmap(b.s, b.x - x0, b.y - y0, x1 - x0, y1 - y0, x, y, w, h, shape, top, bottom, border, bw, radius);
      e.x0 = x0;
      e.y0 = y0;
      row.push(e);
      return e;
    },
    // A moving shape: one bitmap for each quarter-pixel offset of its size
    // and colours, so things moving alike share them and a glide through a
    // pixel is four bitmaps. Its place is rounded to the quarter pixel.
    glide: function(b, x, y, w, h, shape, top, bottom, border, bw, radius) {
      var qx = Math.round((b.x + x * b.s) * 4) / 4, qy = Math.round((b.y + y * b.s) * 4) / 4;
      var ix = Math.floor(qx), iy = Math.floor(qy), fx = qx - ix, fy = qy - iy;
      var row = PQDraw.glides.get(w), e, k;
      if (row === undefined) {
        row = [];
        PQDraw.glides.set(w, row);
      }
      for (k = 0; k < row.length; k++) {
        e = row[k];
        if (e.fx === fx && e.fy === fy && e.h === h && e.shape === shape && e.top === top && e.bottom === bottom &&
            e.border === border && e.bw === bw && e.radius === radius)
          break;
      }
      if (k === row.length) {
        e = PQDraw.bitmap(b.s, fx + 1 - x * b.s, fy + 1 - y * b.s, Math.ceil(w * b.s + fx) + 3,
                          Math.ceil(h * b.s + fy) + 3, x, y, w, h, shape, top, bottom, border, bw, radius);
        e.fx = fx;
        e.fy = fy;
        row.push(e);
      }
      e.used = PQDraw.frame;
      e.x0 = ix - 1;
      e.y0 = iy - 1;
      return e;
    },
    // The shape drawn into a bitmap of its own, with the given offset in it.
    bitmap: function(scale, dx, dy, bw0, bh0, x, y, w, h, shape, top, bottom, border, bw, radius) {
      var canvas = new OffscreenCanvas(bw0, bh0), c = canvas.getContext('2d');
      c.setTransform(scale, 0, 0, scale, dx, dy);
      var style = PQDraw.fillStyle;
      PQDraw.fillStyle = null;
      PQDraw.rect(c, scale, x, y, w, h, shape, top, bottom, border, bw, radius);
      PQDraw.fillStyle = style;
      PQDraw.keptPixels += bw0 * bh0;
      return {y: y, w: w, h: h, shape: shape, top: top, bottom: bottom, border: border, bw: bw, radius: radius,
              image: canvas.transferToImageBitmap(), used: PQDraw.frame};
    },
    // Bitmaps not drawn for a few seconds go, and all of them when too many pile up.
    sweep: function(all) {
      var old = PQDraw.frame - 180, left = 0;
      [PQDraw.keep, PQDraw.glides].forEach(function(map) {
        map.forEach(function(row, key) {
          for (var k = row.length - 1; k >= 0; k--) {
            var e = row[k];
            if (all || e.used < old) {
              e.image.close();
              row.splice(k, 1);
            } else {
              left += e.image.width * e.image.height;
            }
          }
          if (row.length === 0) map.delete(key);
        });
      });
      PQDraw.keptPixels = left;
    },
    rect: function(ctx, scale, x, y, w, h, shape, top, bottom, border, bw, radius) {
      bw = (border & 255) > 0 && bw > 0 ? bw : 0;
      if (shape === 0 || (shape === 1 && radius * scale < 0.5 && bw === 0)) {
        // Square corners: a plain rectangle, whatever its fill.
        PQDraw.style(ctx, PQDraw.fill(ctx, y, h, top, bottom));
        if (shape === 0 && radius * scale >= 0.5) {
          ctx.beginPath();
          PQDraw.roundRect(ctx, x, y, w, h, radius);
          ctx.fill();
        } else {
          ctx.fillRect(x, y, w, h);
        }
        return;
      }
      var fill = PQDraw.fill(ctx, y, h, top, bottom);
      var disc = Math.min(w, h) / 2;
      if (shape === 3) {  // ring
        var cx = x + w / 2, cy = y + h / 2, t = Math.max(1, Math.min(radius, disc));
        ctx.beginPath();
        ctx.arc(cx, cy, disc, 0, 2 * Math.PI);
        if (disc - t > 0) ctx.arc(cx, cy, disc - t, 0, 2 * Math.PI);
        PQDraw.style(ctx, fill);
        ctx.fill('evenodd');
        return;
      }
      var round = shape === 1;
      var inset = Math.min(bw, disc);
      var ir = Math.min(radius, disc) - inset;
      if (bw > 0) {
        ctx.beginPath();
        PQDraw.outline(ctx, round, x, y, w, h, radius);
        if (inset < disc) PQDraw.outline(ctx, round, x + inset, y + inset, w - 2 * inset, h - 2 * inset, ir);
        PQDraw.style(ctx, PQDraw.rgba(border));
        ctx.fill('evenodd');
        if (inset >= disc) return;
      }
      ctx.beginPath();
      if (bw > 0) PQDraw.outline(ctx, round, x + inset, y + inset, w - 2 * inset, h - 2 * inset, ir);
      else PQDraw.outline(ctx, round, x, y, w, h, radius);
      PQDraw.style(ctx, fill);
      ctx.fill();
    },
    // The font's box centred in the line box, as the desktop places its
    // rendered lines.
    text: function(ctx, x, y, lineBox, size, color, id) {
      var s = PQDraw.texts[id];
      if (s === undefined) return;
      if (PQDraw.size !== size) {
        var font = PQDraw.fonts.get(size);
        if (font === undefined) {
          font = size + PQDraw.family;
          if (PQDraw.fonts.size > 256) PQDraw.fonts.clear();
          PQDraw.fonts.set(size, font);
        }
        ctx.font = font;
        PQDraw.size = size;
      }
      PQDraw.style(ctx, PQDraw.rgba(color));
      ctx.fillText(s, x, y + (lineBox - (PQDraw.ascent + PQDraw.descent) * size) / 2 + PQDraw.ascent * size);
    },
  },

  popquiz_canvas_begin__deps: ['$PQ', '$PQDraw'],
  popquiz_canvas_begin: function(aspect) {
    if (!PQDraw.ctx) PQDraw.start();
    PQ.aspect = aspect;
    var c = PQ.canvas, dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(PQ.boxW * dpr)), h = Math.max(1, Math.round(PQ.boxH * dpr));
    var lost = PQDraw.lost;
    PQDraw.lost = false;
    if (c.width !== w || c.height !== h) {
      c.width = w;  // which clears it
      c.height = h;
      lost = true;
    }
    if (lost) PQDraw.sweep(true);  // made for other device pixels
    var s = PQ.fit(w, h).s;
    return lost ? -s : s;
  },

  popquiz_draw__deps: ['$PQ', '$PQDraw'],
  popquiz_draw: function(words, count) {
    var c = PQ.canvas, ctx = PQDraw.ctx;
    var w = c.width, h = c.height, b = PQ.fit(w, h);
    // One part of the picture: its device pixels cleared and drawn the way a
    // whole frame draws them, inside a clip on whole pixels so nothing
    // outside changes.
    // Between parts the context is back at the identity transform; `unit`
    // tells whether it still is, as copies of kept bitmaps want it.
    var open = false, unit = true;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    var scaled = function() {
      if (unit) ctx.setTransform(b.s, 0, 0, b.s, b.x, b.y);
      unit = false;
    };
    var begin = function(x0, y0, x1, y1, covered) {
      if (open) ctx.restore();
      open = true;
      unit = true;
      ctx.save();
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
      if (!covered) {
        ctx.fillStyle = PQDraw.bars;
        ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
        ctx.fillStyle = '#000';
        ctx.fillRect(b.px, b.py, b.pw, b.ph);
      }
      // Nothing the game draws may spill into the bars; an area on whole
      // pixels of the picture needs no second clip.
      if (!(x0 >= Math.ceil(b.px) && y0 >= Math.ceil(b.py) && x1 <= Math.floor(b.px + b.pw) && y1 <= Math.floor(b.py + b.ph))) {
        ctx.beginPath();
        ctx.rect(b.px, b.py, b.pw, b.ph);
        ctx.clip();
      }
      PQDraw.size = 0;  // the font and the fill went with the restore
      PQDraw.fillStyle = null;
    };
    var keeps = typeof OffscreenCanvas !== 'undefined';
    var u = HEAPU32, f = HEAPF32, i = words >> 2, end = i + count;
    while (i < end) {
      if (u[i] === 1) {
        var shape = u[i + 5] & 255;
        // Still shapes with curves and still gradients are copied from
        // bitmaps kept of them (a gradient is dithered and costs per pixel; a
        // copy costs next to nothing), moving ones from bitmaps shared by
        // their size and quarter-pixel offset.
        if (keeps && u[i + 5] & 768 && (u[i + 6] !== u[i + 7] || !PQDraw.plain(b.s, shape, u[i + 8], f[i + 9], f[i + 10]))) {
          var e = (u[i + 5] & 256 ? PQDraw.kept : PQDraw.glide)(
              b, f[i + 1], f[i + 2], f[i + 3], f[i + 4], shape, u[i + 6], u[i + 7], u[i + 8], f[i + 9], f[i + 10]);
          if (!unit) ctx.setTransform(1, 0, 0, 1, 0, 0);
          unit = true;
          ctx.drawImage(e.image, e.x0, e.y0);
        } else {
          scaled();
          PQDraw.rect(ctx, b.s, f[i + 1], f[i + 2], f[i + 3], f[i + 4], shape, u[i + 6], u[i + 7], u[i + 8], f[i + 9], f[i + 10]);
        }
        i += 11;
      } else if (u[i] === 2) {
        scaled();
        PQDraw.text(ctx, f[i + 1], f[i + 2], f[i + 4], f[i + 5], u[i + 6], u[i + 7]);
        i += 8;
      } else if (u[i] === 3) {
        begin(0, 0, w, h, false);
        i += 1;
      } else if (u[i] === 4) {
        var x0 = Math.max(0, Math.floor(b.x + f[i + 1] * b.s)), y0 = Math.max(0, Math.floor(b.y + f[i + 2] * b.s));
        var x1 = Math.min(w, Math.ceil(b.x + (f[i + 1] + f[i + 3]) * b.s));
        var y1 = Math.min(h, Math.ceil(b.y + (f[i + 2] + f[i + 4]) * b.s));
        begin(x0, y0, x1, y1, u[i + 5] === 1);
        i += 6;
      } else {
        break;
      }
    }
    if (open) ctx.restore();
    if (++PQDraw.frame % 60 === 0 || PQDraw.keptPixels > 8e6) PQDraw.sweep(PQDraw.keptPixels > 8e6);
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
