// SPDX-License-Identifier: MIT
#include "platform/Accessible.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace pf {

namespace {

// The next code point of UTF-8 `s` from `i`, moving `i` past it; a broken
// sequence gives 0 for its first byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
  const std::size_t start = i;
  for (; more > 0; --more, ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      i = start;
      return 0;
    }
    cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  return cp;
}

// Letters and digits of the scripts a player reads; punctuation, arrows,
// technical and musical signs, dingbats, private glyphs and emoji are not.
bool Speaks(char32_t cp) {
  if (cp < 0x80) return (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
  if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) return false;
  if (cp >= 0x2000 && cp < 0x2C00) return false;
  if (cp >= 0xE000 && cp < 0xF900) return false;
  return cp < 0x1F000 || cp >= 0x1FB00;
}

// FNV-1a over bytes, a word at a time over numbers: enough to tell one
// screen from the next.
struct Hash {
  std::uint64_t h = 1469598103934665603ULL;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  }
  void Number(std::uint64_t v) { h = (h ^ v) * 1099511628211ULL ^ (h >> 29); }
  // Whole canvas pixels: a place that moves by less is the same place.
  void Place(const Rect& r) {
    for (float v : {r.x, r.y, r.w, r.h}) Number(std::uint64_t(std::llround(v)));
  }
};

// What takes a tap, as the engine hit-tests it.
bool CatchesTaps(const Button* button, const Image* image) { return button || (image && image->raycastTarget); }

bool Below(const Object* o, const Object* ancestor) {
  for (o = o->parent(); o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Whether a tap on `o` that hits `hit` (o itself or below it) goes to a
// control inside o rather than to o.
bool TakenInside(const Object* hit, const Object* o) {
  for (; hit && hit != o; hit = hit->parent())
    if (hit->Get<Button>()) return true;
  return false;
}

// The nearest object above `o` that is a control or has a spoken name: what
// speaks for it.
bool SpokenFor(const Object* o) {
  for (o = o->parent(); o; o = o->parent())
    if (o->Get<Button>() || !o->accessibleName.empty()) return true;
  return false;
}

void Join(std::string& out, std::string_view words) {
  if (!out.empty()) out += ' ';
  out += words;
}

}  // namespace

bool Readable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (Speaks(NextCodePoint(text, i))) return true;
  return false;
}

const AccessibleScreen::Parts& AccessibleScreen::PartsAt(std::size_t i, const Object& o) {
  Known& k = known_[i];
  if (k.id == o.id() && k.components == o.components().size()) return k.parts;
  k = {o.id(), o.components().size(), {}};
  for (auto& c : o.components()) {
    if (!k.parts.button && (k.parts.button = dynamic_cast<Button*>(c.get()))) continue;
    if (!k.parts.label && (k.parts.label = dynamic_cast<Label*>(c.get()))) continue;
    if (!k.parts.image) k.parts.image = dynamic_cast<Image*>(c.get());
  }
  return k.parts;
}

bool AccessibleScreen::Look(Engine& engine) {
  const std::vector<Object*> objects = engine.ActiveObjects();
  known_.resize(objects.size());
  // What a reader reaches: controls, texts, spoken names, and what catches
  // taps over them (a panel); what lies under every one of them cannot
  // hide any.
  Hash h;
  h.Number(std::uint64_t(engine.scenes().Active()));
  bool reached = false;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Object* o = objects[i];
    if (o->doomed()) continue;
    const Parts& p = PartsAt(i, *o);
    const bool text = p.label && Readable(p.label->text());
    const bool named = !o->accessibleName.empty();
    if (!p.button && !text && !named && !(reached && CatchesTaps(p.button, p.image))) continue;
    reached = reached || p.button || text || named;
    h.Number(o->id());
    h.Place(o->ScreenRect());
    if (p.button) h.Number(p.button->interactable);
    if (text) h.Bytes(p.label->text().data(), p.label->text().size());
    h.Bytes(o->accessibleName.data(), o->accessibleName.size());
    h.Number(o->accessibleFocus);
  }
  if (looked_ && h.h == hash_) return false;
  looked_ = true;
  hash_ = h.h;
  Describe(objects);
  return true;
}

// The words of the object at `i` and of all it holds, in drawing order: a
// spoken name stands for its object and all below it, and a control inside
// speaks for itself.
std::string AccessibleScreen::Words(const std::vector<Object*>& objects, std::size_t i) {
  const Object* o = objects[i];
  if (!o->accessibleName.empty()) return o->accessibleName;
  std::string out;
  const Object* skip = nullptr;  // whose subtree has spoken already
  for (std::size_t j = i; j < objects.size() && (j == i || Below(objects[j], o)); ++j) {
    const Object* d = objects[j];
    if (skip && Below(d, skip)) continue;
    skip = nullptr;
    if (d->doomed()) continue;
    const Parts& p = PartsAt(j, *d);
    if (j != i && (p.button || !d->accessibleName.empty())) {
      skip = d;
      if (!p.button) Join(out, d->accessibleName);
    } else if (p.label && Readable(p.label->text())) {
      Join(out, p.label->text());
    }
  }
  return out;
}

bool AccessibleScreen::HoldsText(const std::vector<Object*>& objects, std::size_t i) {
  for (std::size_t j = i; j < objects.size() && (j == i || Below(objects[j], objects[i])); ++j) {
    const Label* l = objects[j]->doomed() ? nullptr : PartsAt(j, *objects[j]).label;
    if (l && Readable(l->text())) return true;
  }
  return false;
}

void AccessibleScreen::Describe(const std::vector<Object*>& objects) {
  items_.clear();
  std::vector<std::size_t> catchers;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->doomed()) continue;
    const Parts& p = PartsAt(i, *objects[i]);
    if (CatchesTaps(p.button, p.image)) catchers.push_back(i);
  }
  // Hidden when a tap at its middle would go elsewhere: to something drawn
  // later that is not part of it, or, for a control, to one inside it.
  auto hidden = [&](std::size_t i, bool control) {
    const Rect r = objects[i]->ScreenRect();
    for (std::size_t j : catchers) {
      if (j <= i || !objects[j]->ScreenRect().Contains(r.x + r.w / 2, r.y + r.h / 2)) continue;
      if (!Below(objects[j], objects[i]) || (control && TakenInside(objects[j], objects[i]))) return true;
    }
    return false;
  };
  // Named boxes that hold no words of their own (the frame of a bare
  // number), as places in items_, and those that came to name a text.
  std::vector<std::size_t> boxes, naming;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Object* o = objects[i];
    if (o->doomed()) continue;
    const Parts& p = PartsAt(i, *o);
    const bool control = p.button != nullptr, named = !o->accessibleName.empty();
    if (!control && (SpokenFor(o) || (!named && !(p.label && Readable(p.label->text()))))) continue;
    if (hidden(i, control)) continue;
    AccessibleItem item;
    item.kind = control ? AccessibleItem::Kind::Control : AccessibleItem::Kind::Text;
    item.interactable = !control || p.button->interactable;
    item.focus = o->accessibleFocus;
    item.id = o->id();
    item.object = o->name();
    item.rect = o->ScreenRect();
    item.text = Words(objects, i);
    if (!control && named && !HoldsText(objects, i)) {
      boxes.push_back(items_.size());
    } else if (!control && !named) {
      // The latest named box under the text's middle names it.
      const float cx = item.rect.x + item.rect.w / 2, cy = item.rect.y + item.rect.h / 2;
      for (auto b = boxes.rbegin(); b != boxes.rend(); ++b) {
        if (!items_[*b].rect.Contains(cx, cy) || std::find(naming.begin(), naming.end(), *b) != naming.end()) continue;
        item.text = items_[*b].text + ": " + item.text;
        naming.push_back(*b);
        break;
      }
    }
    items_.push_back(std::move(item));
  }
  std::sort(naming.rbegin(), naming.rend());
  for (std::size_t b : naming) items_.erase(items_.begin() + std::ptrdiff_t(b));
}

}  // namespace pf
