// SPDX-License-Identifier: MIT
#pragma once

// Pieces of the SDL back-end shared by its own .cpp files; nothing outside
// platform/sdl includes this.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/Letterbox.h"

namespace pf::sdl {

inline std::uint8_t Byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return std::uint8_t(v * 255.f + 0.5f);
}
inline std::uint32_t PackRgba(const Color& c) {
  return std::uint32_t(Byte(c.r)) << 24 | std::uint32_t(Byte(c.g)) << 16 | std::uint32_t(Byte(c.b)) << 8 | Byte(c.a);
}

inline std::size_t HashMix(std::size_t seed, std::size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Everything that decides a shape's pixels, already in output pixels and
// quantised, so equal keys rasterise to identical textures. Keying on content
// rather than on the Sprite's address survives sprites being rebuilt.
struct ShapeKey {
  int shape = 0;  // Sprite::Shape
  int w = 0, h = 0;
  int radiusQ = 0, borderQ = 0;  // quarter pixels
  std::uint32_t top = 0, bottom = 0, border = 0;
  bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& k) const;
};

// Straight-alpha ARGB8888 pixels of the shape, rows of `pitch` pixels.
void RasteriseShape(const ShapeKey& key, std::uint32_t* pixels, int pitch);

// Textures that drop out once a few seconds' worth of frames pass without a
// use, so animated sizes and changing texts cannot pile up.
template <class Key, class Hash>
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* tex = nullptr;  // null remembers a failure, so it is not retried every frame
    int w = 0, h = 0;
    std::uint64_t used = 0;
  };
  ~TextureCache() { Clear(); }
  Entry* Find(const Key& key, std::uint64_t frame) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    it->second.used = frame;
    return &it->second;
  }
  Entry* Put(Key key, Entry e) { return &map_.insert_or_assign(std::move(key), e).first->second; }
  static constexpr std::uint64_t kSweepEvery = 30;  // frames
  void Sweep(std::uint64_t frame) {
    constexpr std::uint64_t kKeep = 180;
    constexpr std::size_t kMax = 1024;
    if (frame % kSweepEvery != 0 && map_.size() <= kMax) return;
    const std::uint64_t keepFrom = map_.size() > kMax ? frame : (frame > kKeep ? frame - kKeep : 0);
    for (auto it = map_.begin(); it != map_.end();) {
      if (it->second.used < keepFrom) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = map_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void Clear() {
    for (auto& [k, e] : map_)
      if (e.tex) SDL_DestroyTexture(e.tex);
    map_.clear();
  }
  std::size_t Size() const { return map_.size(); }

 private:
  std::unordered_map<Key, Entry, Hash> map_;
};

struct FontFiles {
  std::string regular;
};
// Finds DejaVu Sans through fontconfig; false with a reason naming the package.
bool FindFonts(FontFiles& out, std::string& error);

struct TextKey {
  std::string text;
  int pt = 0;
  bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
  std::size_t operator()(const TextKey& k) const;
};

// One TTF_Font per integer pixel size, shared by measuring and drawing.
class SdlText : public TextMetrics {
 public:
  explicit SdlText(FontFiles files) : files_(std::move(files)) {}
  ~SdlText() override;
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  bool Probe(std::string& error);  // opens one size, so a broken font file fails at start-up
  float Width(std::string_view utf8, float px) override;
  // White text, so colour and fade come from texture mods and never force a new raster.
  const TextureCache<TextKey, TextKeyHash>::Entry* Texture(SDL_Renderer* r, std::string_view utf8, int pt,
                                                           std::uint64_t frame);
  // Marks a text's texture as still on screen though this frame did not draw it.
  void Touch(std::string_view utf8, int pt, std::uint64_t frame);
  void EndFrame(std::uint64_t frame);
  void DropTextures() { textures_.Clear(); }
  void CloseFonts();

 private:
  TTF_Font* Font(int pt);

  struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t used = 0;
  };
  FontFiles files_;
  std::unordered_map<int, OpenFont> fonts_;
  std::unordered_map<std::string, float> widths_;
  TextureCache<TextKey, TextKeyHash> textures_;
  std::uint64_t tick_ = 0;  // ages fonts, counting font requests
  EstimatedMetrics fallback_;
};

// Draws draw-list commands with an SDL renderer at a letterbox's scale;
// shapes and texts become cached textures, plain gradients coloured triangles.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, SdlText& text, int maxTexture)
      : renderer_(renderer), text_(text), maxTexture_(maxTexture) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Begin(const Letterbox& box, std::uint64_t frame);
  void Draw(const DrawCmd& c);
  // True when the command paints every pixel of `area` (output pixels) with
  // an opaque colour: nothing drawn before it there can show.
  bool Covers(const DrawCmd& c, const SDL_Rect& area) const;
  // Keeps the command's texture from being swept, though this frame did not draw it.
  void Touch(const DrawCmd& c);
  void EndFrame();
  void DropTextures();
  bool SweepsThisFrame() const { return frame_ % TextureCache<ShapeKey, ShapeKeyHash>::kSweepEvery == 0; }

 private:
  enum class Form { Nothing, Flat, Gradient, Shape };
  Form FormOf(const DrawCmd& c, SDL_FRect& dst, ShapeKey& key) const;
  SDL_Texture* ShapeTexture(const ShapeKey& key);
  void DrawGradient(const SDL_FRect& d, const Color& top, const Color& bottom, const Color& tint, SDL_BlendMode blend);
  void DrawText(const DrawCmd& c);

  SDL_Renderer* renderer_;
  SdlText& text_;
  int maxTexture_;
  Letterbox box_;
  std::uint64_t frame_ = 0;
  TextureCache<ShapeKey, ShapeKeyHash> shapes_;
};

// Shows rectangles of the back buffer without a swap (GLX_MESA_copy_sub_buffer,
// OpenGL under X11). Unlike a swap it leaves the back buffer as it was, so
// the next frame need only redraw what changed, and only that is sent to the
// window. Not available on other systems; the back-end then swaps.
class SubBufferCopy {
 public:
  bool Open(SDL_Window* window, SDL_Renderer* renderer);
  bool available() const { return copy_ != nullptr; }
  // Output pixels, y downwards; the renderer's work must be flushed first.
  void Copy(const SDL_Rect& r, int outH) const;

 private:
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  void (*copy_)(void*, unsigned long, int, int, int, int) = nullptr;
};

// SDL2_mixer output; silent when no device could be opened.
class SdlAudio : public AudioOut {
 public:
  SdlAudio() = default;
  ~SdlAudio() override { Close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  using Lines = std::function<void(const std::string&)>;
  // A game without sound is still a game: `say` gets one line when no
  // device can be had, `detail` the reason and what the sound libraries
  // said on the way.
  void Open(const Lines& say, const Lines& detail);
  void Close();
  bool Silent() const { return !open_; }
  void Play(const Clip& clip, bool loop) override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;

 private:
  struct Sound {
    std::string name;
    std::size_t samples = 0;
    std::vector<Uint8> pcm;  // device format; the chunk borrows it
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const Clip& clip);

  bool open_ = false;
  bool subsystem_ = false;
  int freq_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  int volume_ = MIX_MAX_VOLUME;
  std::unordered_map<const Clip*, std::unique_ptr<Sound>> sounds_;
};

}  // namespace pf::sdl
