#include "platform/Accessible.h"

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

bool InsideControl(const Object* o) {
  for (o = o->parent(); o; o = o->parent())
    if (o->Get<Button>()) return true;
  return false;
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
  // What a reader reaches: controls, readable texts, and what catches taps
  // over them (a panel); what lies under every one of them cannot hide any.
  Hash all, which;
  all.Number(std::uint64_t(engine.scenes().Active()));
  bool reached = false;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Object* o = objects[i];
    if (o->doomed()) continue;
    const Parts& p = PartsAt(i, *o);
    const bool text = p.label && Readable(p.label->text());
    if (!p.button && !text && !(reached && CatchesTaps(p.button, p.image))) continue;
    reached = reached || p.button || text;
    which.Number(o->id());
    all.Number(o->id());
    all.Place(o->ScreenRect());
    if (p.button) all.Number(p.button->interactable);
    if (text) all.Bytes(p.label->text().data(), p.label->text().size());
  }
  if (looked_ && all.h == hash_) return false;
  objectsChanged_ = !looked_ || which.h != objects_;
  looked_ = true;
  hash_ = all.h;
  objects_ = which.h;
  Describe(objects);
  return true;
}

void AccessibleScreen::Describe(const std::vector<Object*>& objects) {
  items_.clear();
  std::vector<std::size_t> catchers;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->doomed()) continue;
    const Parts& p = PartsAt(i, *objects[i]);
    if (CatchesTaps(p.button, p.image)) catchers.push_back(i);
  }
  // Hidden when something drawn later, and not part of it, takes the tap
  // at its middle.
  auto hidden = [&](std::size_t i, const Rect& r) {
    for (std::size_t j : catchers)
      if (j > i && !Below(objects[j], objects[i]) && objects[j]->ScreenRect().Contains(r.x + r.w / 2, r.y + r.h / 2))
        return true;
    return false;
  };
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Object* o = objects[i];
    if (o->doomed()) continue;
    const Parts& p = PartsAt(i, *o);
    AccessibleItem item;
    if (p.button) {
      item.kind = AccessibleItem::Kind::Control;
      item.interactable = p.button->interactable;
      // The readable labels of the control and of what it holds, in the
      // order they are drawn.
      for (std::size_t j = i; j < objects.size() && (j == i || Below(objects[j], o)); ++j) {
        const Label* l = PartsAt(j, *objects[j]).label;
        if (!l || !Readable(l->text())) continue;
        if (!item.text.empty()) item.text += ' ';
        item.text += l->text();
      }
    } else if (p.label && Readable(p.label->text()) && !InsideControl(o)) {
      item.text = p.label->text();
    } else {
      continue;
    }
    item.rect = o->ScreenRect();
    if (hidden(i, item.rect)) continue;
    item.id = o->id();
    item.index = i;
    item.object = o->name();
    items_.push_back(std::move(item));
  }
}

}  // namespace pf
