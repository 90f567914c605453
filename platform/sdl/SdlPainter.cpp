// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "platform/Damage.h"
#include "platform/sdl/SdlInternal.h"

namespace pf::sdl {

namespace {

// Turns draw-list commands into SDL renderer calls at the letterbox's scale. Begin sets the box
// and frame number that the frame's later calls read, so it comes first. Draw sends text to
// SdlText's cached textures and sorts the rest with FormOf into nothing, a flat fill, a gradient
// or a cached shape texture. Covers and Touch sort with FormOf too, so their answers agree with
// what Draw does. EndFrame sweeps both caches and belongs after the frame's draws and touches.
int Round(float v) { return int(std::lround(v)); }

// Mods stay on a texture, and one cached texture can serve commands of different colours, so both
// are set before each copy.
void SetTint(SDL_Texture* tex, const Color& c) {
  SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

}  // namespace

// The textures belong to the borrowed renderer, so a Painter must be destroyed before it.
Painter::~Painter() { shapes_.Clear(); }

void Painter::Begin(const Letterbox& box, std::uint64_t frame) {
  box_ = box;
  frame_ = frame;
}

void Painter::DropTextures() {
  shapes_.Clear();
  text_.DropTextures();
}

void Painter::EndFrame() {
  shapes_.Sweep(frame_);
  text_.EndFrame(frame_);
}

// Fills `dst` in output pixels; `key` is complete only when the answer is Shape.
Painter::Form Painter::FormOf(const DrawCmd& c, SDL_FRect& dst, ShapeKey& key) const {
  const float s = box_.scale;
  dst = {box_.x + c.rect.x * s, box_.y + c.rect.y * s, c.rect.w * s, c.rect.h * s};
  // Written as negated comparisons so that NaN sizes also end up as Nothing.
  if (!(dst.w > 0 && dst.h > 0) || !(c.color.a > 0)) return Form::Nothing;
  // A sliver 0.3 pixels wide rounds to 0 but still needs a texture one pixel wide; `dst` keeps the
  // exact size.
  key.w = std::max(1, Round(dst.w));
  key.h = std::max(1, Round(dst.h));
  if (const Sprite* sp = c.sprite) {
    // A plain gradient is two triangles with coloured corners: nothing to
    // rasterise, which matters for the full-screen sky of every scene.
    if (sp->shape == Sprite::Shape::RoundRect && sp->radius * s < 0.5f && !(sp->borderWidth > 0 && sp->border.a > 0))
      return Form::Gradient;
    key.shape = int(sp->shape);
    key.top = PackRgba(sp->top);
    key.bottom = PackRgba(sp->bottom);
    // Circles ignore the radius and rings the border; leaving them out lets such sprites share textures.
    if (sp->shape != Sprite::Shape::Circle) key.radiusQ = Round(sp->radius * s * 4);
    if (sp->shape != Sprite::Shape::Ring && sp->borderWidth > 0 && sp->border.a > 0) {
      // Quarter pixels: a width of 2.1 at scale 1.5 is 3.15 pixels, stored as 13.
      key.borderQ = Round(sp->borderWidth * s * 4);
      key.border = PackRgba(sp->border);
    }
  } else if (c.radius * s >= 0.5f) {
    key.shape = int(Sprite::Shape::RoundRect);
    key.radiusQ = Round(c.radius * s * 4);
    // White, so the tint alone gives the colour and equal shapes of different colours share a
    // texture.
    key.top = key.bottom = 0xffffffffu;
  } else {
    return Form::Flat;
  }
  // A shape larger than any texture is far off screen or a bug; rasterising it would stall the frame.
  return key.w > maxTexture_ || key.h > maxTexture_ ? Form::Nothing : Form::Shape;
}

// Compares unrounded edges and refuses shape textures, whose corners may be see-through. A wrong
// yes would make DrawArea skip commands that still show; a needless no only costs extra drawing.
bool Painter::Covers(const DrawCmd& c, const SDL_Rect& area) const {
  if (!Opaque(c)) return false;
  SDL_FRect d;
  ShapeKey key;
  const Form form = FormOf(c, d, key);
  if (form != Form::Flat && form != Form::Gradient) return false;
  return d.x <= float(area.x) && d.y <= float(area.y) && d.x + d.w >= float(area.x + area.w) &&
         d.y + d.h >= float(area.y + area.h);
}

void Painter::Draw(const DrawCmd& c) {
  if (c.kind == DrawCmd::Kind::Text) return DrawText(c);
  SDL_FRect dst;
  ShapeKey key;
  // Blending an opaque colour gives the colour itself, without reading what is below.
  const SDL_BlendMode blend = Opaque(c) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  switch (FormOf(c, dst, key)) {
    case Form::Nothing: return;
    case Form::Gradient: return DrawGradient(dst, c.sprite->top, c.sprite->bottom, c.color, blend);
    case Form::Flat:
      SDL_SetRenderDrawBlendMode(renderer_, blend);
      SDL_SetRenderDrawColor(renderer_, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    case Form::Shape:
      if (SDL_Texture* tex = ShapeTexture(key)) {
        SetTint(tex, c.color);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
      }
      return;
  }
}

void Painter::Touch(const DrawCmd& c) {
  if (c.kind == DrawCmd::Kind::Text) {
    // Rounds the size just as DrawText does; otherwise the key would miss the cached texture.
    if (const int pt = Round(c.size * box_.scale); pt >= 1 && !c.text.empty()) text_.Touch(c.text, pt, frame_);
    return;
  }
  SDL_FRect dst;
  ShapeKey key;
  // Find is called for its side effect of marking the entry as used in this frame.
  if (FormOf(c, dst, key) == Form::Shape) shapes_.Find(key, frame_);
}

// A failed entry is renewed by each lookup as well, so a shape drawn every frame is not tried
// again until the cache is cleared.
SDL_Texture* Painter::ShapeTexture(const ShapeKey& key) {
  if (auto* hit = shapes_.Find(key, frame_)) return hit->tex;
  TextureCache<ShapeKey, ShapeKeyHash>::Entry e;
  e.used = frame_;
  e.w = key.w;
  e.h = key.h;
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    // SDL's pitch counts bytes, RasteriseShape's counts four-byte pixels.
    RasteriseShape(key, static_cast<std::uint32_t*>(s->pixels), s->pitch / 4);
    e.tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (e.tex) {
      SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      // Linear filtering smooths the fit of a whole-pixel texture to a fractional `dst`.
      SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    }
  }
  return shapes_.Put(key, e)->tex;
}

void Painter::DrawGradient(const SDL_FRect& d, const Color& top, const Color& bottom, const Color& tint,
                           SDL_BlendMode blend) {
  auto vertex = [&](float x, float y, const Color& c) {
    SDL_Vertex v{};
    v.position = {x, y};
    // No texture carries the tint here, so it is multiplied into each corner: 0.5 times 0.5 gives
    // 0.25, byte 64.
    v.color = {Byte(c.r * tint.r), Byte(c.g * tint.g), Byte(c.b * tint.b), Byte(c.a * tint.a)};
    return v;
  };
  const SDL_Vertex v[4] = {vertex(d.x, d.y, top), vertex(d.x + d.w, d.y, top), vertex(d.x + d.w, d.y + d.h, bottom),
                           vertex(d.x, d.y + d.h, bottom)};
  // Corners run clockwise from the top left; the two triangles share the diagonal from 0 to 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, order, 6);
}

void Painter::DrawText(const DrawCmd& c) {
  if (c.text.empty() || !(c.size > 0) || !(c.color.a > 0)) return;
  const float s = box_.scale;
  const int pt = Round(c.size * s);
  if (pt < 1) return;
  const auto* e = text_.Texture(renderer_, c.text, pt, frame_);
  if (!e || !e->tex) return;
  // Text is centred vertically in its box: 20 units at scale 1.5 make 30 pixels, so a texture 24
  // high starts 3 pixels down.
  const float lineBox = c.rect.h > 0 ? c.rect.h : text_.LineHeight(c.size);
  // Whole output pixels keep the glyphs as crisp as FreeType made them.
  const SDL_Rect dst{Round(box_.x + c.rect.x * s), Round(box_.y + c.rect.y * s + (lineBox * s - float(e->h)) * 0.5f),
                     e->w, e->h};
  SetTint(e->tex, c.color);
  SDL_RenderCopy(renderer_, e->tex, nullptr, &dst);
}

}  // namespace pf::sdl
