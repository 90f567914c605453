// SPDX-License-Identifier: MIT
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/web/WebBridge.h"

namespace pf {

namespace {

// The frame goes to the page as one run of 32-bit words, so drawing costs a
// single call into JavaScript. Floats travel as their bits. js/draw.js reads
// the same layout:
//   whole canvas: 3
//   area:         4 x y w h covered
//   rect:         1 x y w h shape top bottom border borderWidth radius
//   text:         2 x y w h size color textId
// Each of the first two starts a part of the picture that is cleared and
// drawn again from the commands after it: the whole canvas, or the device
// pixels round a changed rectangle of the canvas (covered: its first
// command paints all of it opaquely, so clearing is not needed).
// shape 0 is a flat rectangle (radius = its corners), else Sprite::Shape + 1;
// plus kSteady when it is drawn as in the frame before, so the page may keep
// its pixels, or kMoved when only its place changed.
// Colours are RGBA bytes with the tint already applied, as SDL's colour and
// alpha mods apply it to the desktop's sprite textures.
constexpr std::uint32_t kRect = 1, kText = 2, kWhole = 3, kArea = 4;
constexpr std::uint32_t kSteady = 0x100, kMoved = 0x200;

std::uint32_t Bits(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

std::uint32_t Byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return std::uint32_t(v * 255.f + 0.5f);
}

std::uint32_t Pack(const Color& c) { return Byte(c.r) << 24 | Byte(c.g) << 16 | Byte(c.b) << 8 | Byte(c.a); }

Color Tinted(const Color& c, const Color& tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace

WebBackend::WebBackend() { popquiz_page_start(); }

// Every part of a frame costs a round of canvas calls, while copying kept
// pixels costs little: fewer, larger parts than a back-end that pays for
// every pixel. Moving things go on whole device pixels (a third of a CSS
// pixel on a phone), so a slow one is drawn again only a pixel further.
DamageDef WebBackend::PartsDef() {
  DamageDef d;
  d.maxRects = 6;
  d.snapPixels = 1;
  return d;
}

std::vector<InputEvent> WebBackend::PollEvents() {
  std::vector<InputEvent> out;
  float xy[2];
  // Kinds as page.js numbers them: 0 tap, 1 back, 2 key (its Key in x),
  // 3 hidden, 4 shown.
  for (int kind; (kind = popquiz_input_next(xy)) >= 0;) {
    InputEvent e;
    switch (kind) {
      case 0: e = {InputEvent::Kind::Tap, xy[0], xy[1]}; break;
      case 1: e.kind = InputEvent::Kind::Back; break;
      case 2:
        if (xy[0] < 0 || xy[0] > float(kLastKey)) continue;
        e.kind = InputEvent::Kind::Key;
        e.key = static_cast<Key>(int(xy[0]));
        break;
      case 3: e.kind = InputEvent::Kind::Suspend; break;
      case 4: e.kind = InputEvent::Kind::Resume; break;
      default: continue;
    }
    out.push_back(e);
  }
  return out;
}

void WebBackend::Emit(const DrawCmd& c, std::size_t i) {
  if (!(c.color.a > 0)) return;
  if (c.kind == DrawCmd::Kind::Text) {
    if (c.text.empty() || !(c.size > 0)) return;
    const float lineBox = c.rect.h > 0 ? c.rect.h : text_.LineHeight(c.size);
    words_.insert(words_.end(), {kText, Bits(c.rect.x), Bits(c.rect.y), Bits(c.rect.w), Bits(lineBox), Bits(c.size),
                                 Pack(c.color), std::uint32_t(text_.Id(c.text))});
    return;
  }
  if (!(c.rect.w > 0) || !(c.rect.h > 0)) return;
  std::uint32_t shape = 0, top = Pack(c.color), bottom = top, border = 0;
  float borderWidth = 0, radius = c.radius;
  if (const Sprite* sp = c.sprite) {
    shape = std::uint32_t(sp->shape) + 1;
    top = Pack(Tinted(sp->top, c.color));
    bottom = Pack(Tinted(sp->bottom, c.color));
    border = Pack(Tinted(sp->border, c.color));
    borderWidth = sp->borderWidth;
    radius = sp->radius;
  }
  if (damage_.Steady(i)) shape |= kSteady;
  if (damage_.Moved(i)) shape |= kMoved;
  words_.insert(words_.end(), {kRect, Bits(c.rect.x), Bits(c.rect.y), Bits(c.rect.w), Bits(c.rect.h), shape, top,
                               bottom, border, Bits(borderWidth), Bits(radius)});
}

bool WebBackend::Covers(const DrawCmd& c, const Rect& r) {
  return Opaque(c) && c.rect.x <= r.x && c.rect.y <= r.y && c.rect.x + c.rect.w >= r.x + r.w &&
         c.rect.y + c.rect.h >= r.y + r.h;
}

void WebBackend::Present(const DrawList& list) {
  text_.Trim();
  const float scale = popquiz_canvas_begin(list.aspect);
  // A resized canvas starts blank.
  if (scale < 0) damage_.Invalidate();
  const float ppu = std::max(std::fabs(scale), 1e-3f);
  damage_.Update(list, ppu);
  if (damage_.none()) return;  // the canvas keeps showing this very picture
  const DrawList& drawn = damage_.last();
  words_.clear();
  if (damage_.full()) {
    words_.push_back(kWhole);
    for (std::size_t i = 0; i < drawn.cmds.size(); ++i) Emit(drawn.cmds[i], i);
  } else {
    bounds_.clear();
    for (const DrawCmd& c : drawn.cmds) bounds_.push_back(damage_.Bounds(c));
    for (const Rect& d : damage_.rects()) {
      // The area drawn is d rounded out to device pixels: up to one more on each side.
      const float pad = 1 / ppu;
      const Rect reach{d.x - pad, d.y - pad, d.w + 2 * pad, d.h + 2 * pad};
      std::size_t from = 0;
      bool covered = false;
      for (std::size_t i = drawn.cmds.size(); i-- > 0 && !covered;)
        if (Covers(drawn.cmds[i], reach)) from = i, covered = true;
      words_.insert(words_.end(), {kArea, Bits(d.x), Bits(d.y), Bits(d.w), Bits(d.h), covered ? 1u : 0u});
      for (std::size_t i = from; i < drawn.cmds.size(); ++i)
        if (Damage::Overlap(bounds_[i], d)) Emit(drawn.cmds[i], i);
    }
  }
  popquiz_draw(words_.data(), int(words_.size()));
}

double WebBackend::Now() { return emscripten_get_now() / 1000.0; }

float WebBackend::CanvasAspectOfPage() const { return popquiz_canvas_aspect(); }

bool WebBackend::PageCovered() const { return popquiz_page_covered() != 0; }

}  // namespace pf
