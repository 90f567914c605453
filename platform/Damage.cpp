// SPDX-License-Identifier: MIT
#include "platform/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf {

namespace {

// More changed commands than this in one frame is a new screen, not a few
// moving things; counting them out would cost more than it saves.
constexpr std::size_t kMaxRaw = 64;

float Area(const Rect& r) { return r.w * r.h; }

Rect Intersection(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float w = std::min(a.x + a.w, b.x + b.w) - x, h = std::min(a.y + a.h, b.y + b.h) - y;
  return w > 0 && h > 0 ? Rect{x, y, w, h} : Rect{};
}

Rect Union(const Rect& a, const Rect& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

bool SameLook(const Sprite* a, const Sprite* b) {
  if (!a || !b) return a == b;
  return a->shape == b->shape && a->top == b->top && a->bottom == b->bottom && a->border == b->border &&
         a->borderWidth == b->borderWidth && a->radius == b->radius;
}

}  // namespace

bool Opaque(const DrawCmd& c) {
  if (c.kind != DrawCmd::Kind::Rect || !(c.color.a >= 1)) return false;
  const Sprite* sp = c.sprite;
  if (!sp) return !(c.radius > 0);
  return sp->shape == Sprite::Shape::RoundRect && !(sp->radius > 0) && !(sp->borderWidth > 0 && sp->border.a > 0) &&
         sp->top.a >= 1 && sp->bottom.a >= 1;
}

bool Damage::SameButPlace(const DrawCmd& a, const DrawCmd& b) {
  return a.kind == b.kind && a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.color == b.color &&
         a.radius == b.radius && a.size == b.size && a.text == b.text && SameLook(a.sprite, b.sprite);
}

bool Damage::Same(const DrawCmd& a, const DrawCmd& b) {
  return SameButPlace(a, b) && a.rect.x == b.rect.x && a.rect.y == b.rect.y;
}

Rect Damage::Bounds(const DrawCmd& c) const {
  Rect r = c.rect;
  float mx = margin_, my = margin_;
  if (c.kind == DrawCmd::Kind::Text) {
    if (!(r.h > 0)) r.h = c.size * 1.25f;
    // Glyphs are measured at one size and drawn at another: a few per cent of a long line.
    mx += def_.textMargin * c.size + 0.04f * std::max(r.w, 0.f);
    my += def_.textMargin * c.size;
  }
  return {r.x - mx, r.y - my, r.w + 2 * mx, r.h + 2 * my};
}

int Damage::Pieces(const DrawCmd& c, Rect out[4]) const {
  if (!(c.color.a > 0)) return 0;  // drew nothing
  if (c.kind == DrawCmd::Kind::Rect ? !(c.rect.w > 0 && c.rect.h > 0) : c.text.empty() || !(c.size > 0)) return 0;
  const Rect b = Bounds(c);
  out[0] = b;
  if (!def_.ringBands || !c.sprite || c.sprite->shape != Sprite::Shape::Ring) return 1;
  // A ring leaves the square inside its hole alone: four bands round it, so
  // a moving film reel does not redraw what shows through its middle.
  const float disc = std::min(c.rect.w, c.rect.h) / 2;
  const float inner = disc - std::clamp(c.sprite->radius, 1.f, disc);
  const float half = inner / std::sqrt(2.f) - margin_;
  if (half < 4 * margin_) return 1;
  const float cx = c.rect.x + c.rect.w / 2, cy = c.rect.y + c.rect.h / 2;
  const float right = b.x + b.w, bottom = b.y + b.h;
  out[0] = {b.x, b.y, b.w, cy - half - b.y};
  out[1] = {b.x, cy + half, b.w, bottom - cy - half};
  out[2] = {b.x, cy - half, cx - half - b.x, 2 * half};
  out[3] = {cx + half, cy - half, right - cx - half, 2 * half};
  return 4;
}

void Damage::Push(const Rect& b) {
  const float x0 = std::max(b.x, viewX0_), y0 = std::max(b.y, 0.f);
  const float x1 = std::min(b.x + b.w, kCanvasW - viewX0_), y1 = std::min(b.y + b.h, kCanvasH);
  if (x1 > x0 && y1 > y0) rects_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void Damage::Add(const DrawCmd& c) {
  Rect p[4];
  for (int k = 0, n = Pieces(c, p); k < n; ++k) Push(p[k]);
}

// A command drawn again elsewhere: where it was and where it is, piece by
// piece as one rectangle when they overlap (something that moved a little).
void Damage::AddChange(const DrawCmd& before, const DrawCmd& after) {
  Rect a[4], b[4];
  const int n = Pieces(before, a), m = Pieces(after, b);
  if (n != m) {
    for (int k = 0; k < n; ++k) Push(a[k]);
    for (int k = 0; k < m; ++k) Push(b[k]);
    return;
  }
  for (int k = 0; k < n; ++k) {
    if (Overlap(a[k], b[k])) {
      Push(Union(a[k], b[k]));
    } else {
      Push(a[k]);
      Push(b[k]);
    }
  }
}

// False when a full redraw is the better deal.
bool Damage::Merge() {
  if (rects_.size() > kMaxRaw) return false;
  const float slackSide = def_.mergeSlackPixels * margin_ / def_.marginPixels;
  const float slack = slackSide * slackSide;
  // Two rectangles are drawn as one when that adds little area: each costs a
  // pass over the commands below it. Overlapping ones may stay apart, as
  // the bands round a ring do: their shared part is simply drawn twice.
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      for (std::size_t j = i + 1; j < rects_.size();) {
        const Rect u = Union(rects_[i], rects_[j]);
        if (Area(u) <= Area(rects_[i]) + Area(rects_[j]) - Area(Intersection(rects_[i], rects_[j])) + slack) {
          rects_[i] = u;
          rects_.erase(rects_.begin() + std::ptrdiff_t(j));
          again = true;
        } else {
          ++j;
        }
      }
    }
  }
  while (rects_.size() > def_.maxRects) {
    std::size_t bi = 0, bj = 1;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i)
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        const float growth = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]) +
                             Area(Intersection(rects_[i], rects_[j]));
        if (growth < best) best = growth, bi = i, bj = j;
      }
    rects_[bi] = Union(rects_[bi], rects_[bj]);
    rects_.erase(rects_.begin() + std::ptrdiff_t(bj));
  }
  float total = 0;
  for (const Rect& r : rects_) total += Area(r);
  return total <= def_.fullShare * (kCanvasW - 2 * viewX0_) * kCanvasH;
}

// Command `before` of the kept list and `after` of the new one are the same
// thing (nothing was added or removed between them): steady, moved or changed.
void Damage::Pair(std::size_t before, std::size_t after, const DrawCmd& now) {
  DrawCmd was = last_.cmds[before];  // as drawn
  const Rect drawnBefore = was.rect;
  was.rect = placed_[before];  // as it was
  if (Same(was, now)) {
    if (drawnBefore == now.rect) {
      steady_[after] = kSteady;
      return;
    }
    // It stopped where the grid had not put it: drawn where it is at last.
    steady_[after] = kChanged;
  } else if (SameButPlace(was, now)) {
    Rect& r = drawn_[after];
    if (step_ > 0) {
      r.x = std::round(r.x / step_) * step_;
      r.y = std::round(r.y / step_) * step_;
    }
    steady_[after] = kMoved;
    if (r == drawnBefore) return;  // not at the next step yet: nothing to draw
  } else {
    steady_[after] = kChanged;
  }
  DrawCmd from = was, to = now;
  from.rect = drawnBefore;
  to.rect = drawn_[after];
  AddChange(from, to);
}

void Damage::Update(const DrawList& list, float pixelsPerUnit) {
  margin_ = def_.marginPixels / std::max(pixelsPerUnit, 1e-3f);
  step_ = def_.snapPixels / std::max(pixelsPerUnit, 1e-3f);
  // The picture spans the canvas's height; a camera wider than the canvas
  // shows more on each side, a narrower one less.
  viewX0_ = (kCanvasW - kCanvasH * std::max(list.aspect, 1e-3f)) / 2;
  rects_.clear();
  steady_.assign(list.cmds.size(), kChanged);
  drawn_.clear();
  for (const DrawCmd& c : list.cmds) drawn_.push_back(c.rect);
  // Another aspect places the whole picture elsewhere in the window.
  full_ = !valid_ || list.aspect != last_.aspect;
  if (!full_) {
    const auto& a = last_.cmds;
    const auto& b = list.cmds;
    const std::size_t n = a.size(), m = b.size();
    auto same = [&](std::size_t i, std::size_t j) {
      DrawCmd was = a[i];
      was.rect = placed_[i];
      return Same(was, b[j]);
    };
    std::size_t p = 0, s = 0;
    while (p < n && p < m && same(p, p)) ++p;
    while (s < n - p && s < m - p && same(n - 1 - s, m - 1 - s)) ++s;
    for (std::size_t i = 0; i < p; ++i) Pair(i, i, b[i]);
    for (std::size_t k = 0; k < s; ++k) Pair(n - 1 - k, m - 1 - k, b[m - 1 - k]);
    // Between the common head and tail: pairs where nothing was added or
    // removed (things that moved or changed colour), else all of both.
    if (n == m) {
      for (std::size_t i = p; i < n - s; ++i) Pair(i, i, b[i]);
    } else {
      for (std::size_t i = p; i < n - s; ++i) Add(a[i]);
      for (std::size_t i = p; i < m - s; ++i) Add(b[i]);
    }
    full_ = !Merge();
    if (full_) rects_.clear();
  }
  Keep(list);
  valid_ = true;
}

void Damage::Keep(const DrawList& list) {
  const std::size_t n = list.cmds.size();
  last_.cmds.assign(list.cmds.begin(), list.cmds.end());
  last_.aspect = list.aspect;
  placed_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    placed_.push_back(last_.cmds[i].rect);
    last_.cmds[i].rect = drawn_[i];
  }
  texts_.resize(n);
  sprites_.resize(n);
  // Assigning into the kept strings reuses their storage: no allocation in a steady frame.
  for (std::size_t i = 0; i < n; ++i) {
    DrawCmd& c = last_.cmds[i];
    texts_[i].assign(c.text);
    c.text = texts_[i];
    if (c.sprite) {
      sprites_[i] = *c.sprite;
      c.sprite = &sprites_[i];
    }
  }
}

}  // namespace pf
