#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <cstring>

#include "platform/web/WebBridge.h"

namespace pf {

namespace {

// The frame goes to the page as one run of 32-bit words, so drawing costs a
// single call into JavaScript. Floats travel as their bits. js/draw.js reads
// the same layout:
//   rect: 1 x y w h shape top bottom border borderWidth radius
//   text: 2 x y w h size color textId
// shape 0 is a flat rectangle (radius = its corners), else Sprite::Shape + 1.
// Colours are RGBA bytes with the tint already applied, as SDL's colour and
// alpha mods apply it to the desktop's sprite textures.
constexpr std::uint32_t kRect = 1, kText = 2;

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
        if (xy[0] < 0 || xy[0] > float(Key::M)) continue;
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

void WebBackend::Present(const DrawList& list) {
  text_.Trim();
  words_.clear();
  for (const DrawCmd& c : list.cmds) {
    if (!(c.color.a > 0)) continue;
    if (c.kind == DrawCmd::Kind::Text) {
      if (c.text.empty() || !(c.size > 0)) continue;
      const float lineBox = c.rect.h > 0 ? c.rect.h : text_.LineHeight(c.size);
      words_.insert(words_.end(), {kText, Bits(c.rect.x), Bits(c.rect.y), Bits(c.rect.w), Bits(lineBox), Bits(c.size),
                                   Pack(c.color), std::uint32_t(text_.Id(c.text))});
      continue;
    }
    if (!(c.rect.w > 0) || !(c.rect.h > 0)) continue;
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
    words_.insert(words_.end(), {kRect, Bits(c.rect.x), Bits(c.rect.y), Bits(c.rect.w), Bits(c.rect.h), shape, top,
                                 bottom, border, Bits(borderWidth), Bits(radius)});
  }
  popquiz_draw(words_.data(), int(words_.size()), list.aspect);
}

double WebBackend::Now() { return emscripten_get_now() / 1000.0; }

float WebBackend::CanvasAspectOfPage() const { return popquiz_canvas_aspect(); }

bool WebBackend::PageCovered() const { return popquiz_page_covered() != 0; }

}  // namespace pf
