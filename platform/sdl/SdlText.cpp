// SPDX-License-Identifier: MIT
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/SdlInternal.h"

namespace pf::sdl {

namespace {

constexpr const char* kFamily = "DejaVu Sans";
constexpr std::size_t kMaxFonts = 24;     // an animated size opens a font per step
constexpr std::size_t kMaxWidths = 8192;  // measurements are cheap to redo; memory is not free

bool HasFamily(FcPattern* p, const char* family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (std::strcmp(reinterpret_cast<const char*>(value), family) == 0) return true;
  return false;
}

// fontconfig always answers with some font; only DejaVu Sans itself will do,
// because the layout estimates and the look of the game assume it.
std::string MatchFile(FcConfig* config) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (HasFamily(match, kFamily) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  return file;
}

}  // namespace

bool FindFonts(FontFiles& out, std::string& error) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    error = "fontconfig could not load its configuration; install fontconfig and fonts-dejavu-core";
    return false;
  }
  out.regular = MatchFile(config);
  FcConfigDestroy(config);
  if (out.regular.empty()) {
    error = "font \"DejaVu Sans\" not found; install it with: apt-get install fonts-dejavu-core";
    return false;
  }
  return true;
}

std::size_t TextKeyHash::operator()(const TextKey& k) const {
  return HashMix(std::hash<std::string>{}(k.text), std::size_t(k.pt));
}

SdlText::~SdlText() { CloseFonts(); }

void SdlText::CloseFonts() {
  textures_.Clear();
  for (auto& [pt, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

TTF_Font* SdlText::Font(int pt) {
  ++tick_;
  if (auto it = fonts_.find(pt); it != fonts_.end()) {
    it->second.used = tick_;
    return it->second.font;
  }
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  TTF_Font* font = TTF_OpenFont(files_.regular.c_str(), pt);
  if (!font) return nullptr;
  // Light hinting keeps advances close to the outline, so widths scale evenly across sizes.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[pt] = OpenFont{font, tick_};
  return font;
}

bool SdlText::Probe(std::string& error) {
  if (Font(32)) return true;
  error = "cannot open font " + files_.regular + " (" + TTF_GetError() + "); reinstall fonts-dejavu-core";
  return false;
}

float SdlText::Width(std::string_view utf8, float px) {
  if (utf8.empty() || !(px > 0)) return 0;
  // Measured once at one size and scaled: light hinting keeps advances close
  // to the outline, and shrink-to-fit asks for many sizes of the same text,
  // each of which would otherwise open a font of its own.
  constexpr int kMeasurePt = 100;
  std::string key(utf8);
  auto it = widths_.find(key);
  if (it == widths_.end()) {
    TTF_Font* font = Font(kMeasurePt);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, key.c_str(), &w, &h) != 0) return fallback_.Width(utf8, px);
    if (widths_.size() >= kMaxWidths) widths_.clear();
    it = widths_.emplace(std::move(key), float(w)).first;
  }
  return it->second * px / float(kMeasurePt);
}

const TextureCache<TextKey, TextKeyHash>::Entry* SdlText::Texture(SDL_Renderer* r, std::string_view utf8, int pt,
                                                                  std::uint64_t frame) {
  TextKey key{std::string(utf8), pt};
  if (auto* hit = textures_.Find(key, frame)) return hit;
  TextureCache<TextKey, TextKeyHash>::Entry e;
  e.used = frame;
  if (TTF_Font* font = Font(pt)) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255})) {
      e.tex = SDL_CreateTextureFromSurface(r, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    }
  }
  return textures_.Put(std::move(key), e);
}

void SdlText::Touch(std::string_view utf8, int pt, std::uint64_t frame) {
  textures_.Find(TextKey{std::string(utf8), pt}, frame);
}

void SdlText::EndFrame(std::uint64_t frame) { textures_.Sweep(frame); }

}  // namespace pf::sdl
