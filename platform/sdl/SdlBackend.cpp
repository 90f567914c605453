#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl/SdlInternal.h"

namespace pf {

namespace {

constexpr SDL_Color kBars{14, 14, 20, 255};
constexpr SDL_Color kCanvasBackground{0, 0, 0, 255};

int Round(float v) { return int(std::lround(v)); }

void SetTint(SDL_Texture* tex, const Color& c) {
  SDL_SetTextureColorMod(tex, sdl::Byte(c.r), sdl::Byte(c.g), sdl::Byte(c.b));
  SDL_SetTextureAlphaMod(tex, sdl::Byte(c.a));
}

}  // namespace

struct SdlBackend::Impl {
  bool sdl = false, ttf = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int maxTexture = 4096;
  std::unique_ptr<sdl::SdlText> text;
  sdl::SdlAudio audio;
  sdl::TextureCache<sdl::ShapeKey, sdl::ShapeKeyHash> shapes;
  // Frames are drawn here first so a screenshot can read back what was shown:
  // the back buffer is undefined once presented.
  SDL_Texture* frameTex = nullptr;
  int frameW = 0, frameH = 0;
  bool presented = false;
  int outW = 0, outH = 0;
  Letterbox box;
  float aspect = kCanvasW / kCanvasH;  // of the last frame's picture
  std::uint64_t frame = 0;
  Uint64 start = 0;
  double ticksPerSecond = 1;

  ~Impl() {
    shapes.Clear();
    if (text) text->CloseFonts();
    if (frameTex) SDL_DestroyTexture(frameTex);
    if (ttf) TTF_Quit();
    audio.Close();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdl) SDL_Quit();
  }

  void Layout() {
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) SDL_GetWindowSize(window, &outW, &outH);
    box = Letterbox::Fit(float(outW), float(outH), aspect);
  }

  bool EnsureFrameTexture() {
    if (frameTex && frameW == outW && frameH == outH) return true;
    if (frameTex) SDL_DestroyTexture(frameTex);
    frameTex = nullptr;
    if (!SDL_RenderTargetSupported(renderer) || outW <= 0 || outH <= 0) return false;
    frameTex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW, outH);
    if (!frameTex) return false;
    frameW = outW;
    frameH = outH;
    SDL_SetTextureBlendMode(frameTex, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frameTex, SDL_ScaleModeNearest);
    return true;
  }

  void DropTextures() {
    shapes.Clear();
    text->DropTextures();
    if (frameTex) SDL_DestroyTexture(frameTex);
    frameTex = nullptr;
    presented = false;
  }

  void Tap(float outX, float outY, std::vector<InputEvent>& out) const {
    InputEvent e;
    if (box.ToCanvas(outX, outY, e.x, e.y)) out.push_back(e);
  }

  SDL_Texture* ShapeTexture(const sdl::ShapeKey& key) {
    if (auto* hit = shapes.Find(key, frame)) return hit->tex;
    decltype(shapes)::Entry e;
    e.used = frame;
    e.w = key.w;
    e.h = key.h;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      sdl::RasteriseShape(key, static_cast<std::uint32_t*>(s->pixels), s->pitch / 4);
      e.tex = SDL_CreateTextureFromSurface(renderer, s);
      SDL_FreeSurface(s);
      if (e.tex) {
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
      }
    }
    return shapes.Put(key, e)->tex;
  }

  void DrawRect(const DrawCmd& c) {
    const float s = box.scale;
    const SDL_FRect dst{box.x + c.rect.x * s, box.y + c.rect.y * s, c.rect.w * s, c.rect.h * s};
    if (!(dst.w > 0 && dst.h > 0) || !(c.color.a > 0)) return;
    sdl::ShapeKey key;
    key.w = std::max(1, Round(dst.w));
    key.h = std::max(1, Round(dst.h));
    if (const Sprite* sp = c.sprite; sp && sp->shape == Sprite::Shape::RoundRect && sp->radius * s < 0.5f &&
                                     !(sp->borderWidth > 0 && sp->border.a > 0)) {
      // A plain gradient is two triangles with coloured corners: nothing to
      // rasterise, which matters for the full-screen sky of every scene.
      DrawGradient(dst, sp->top, sp->bottom, c.color);
      return;
    }
    if (const Sprite* sp = c.sprite) {
      key.shape = int(sp->shape);
      key.top = sdl::PackRgba(sp->top);
      key.bottom = sdl::PackRgba(sp->bottom);
      // Circles ignore the radius and rings the border; leaving them out lets such sprites share textures.
      if (sp->shape != Sprite::Shape::Circle) key.radiusQ = Round(sp->radius * s * 4);
      if (sp->shape != Sprite::Shape::Ring && sp->borderWidth > 0 && sp->border.a > 0) {
        key.borderQ = Round(sp->borderWidth * s * 4);
        key.border = sdl::PackRgba(sp->border);
      }
    } else if (c.radius * s >= 0.5f) {
      key.shape = int(Sprite::Shape::RoundRect);
      key.radiusQ = Round(c.radius * s * 4);
      key.top = key.bottom = 0xffffffffu;
    } else {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, sdl::Byte(c.color.r), sdl::Byte(c.color.g), sdl::Byte(c.color.b),
                             sdl::Byte(c.color.a));
      SDL_RenderFillRectF(renderer, &dst);
      return;
    }
    // A shape larger than any texture is far off screen or a bug; rasterising it would stall the frame.
    if (key.w > maxTexture || key.h > maxTexture) return;
    if (SDL_Texture* tex = ShapeTexture(key)) {
      SetTint(tex, c.color);
      SDL_RenderCopyF(renderer, tex, nullptr, &dst);
    }
  }

  void DrawGradient(const SDL_FRect& d, const Color& top, const Color& bottom, const Color& tint) {
    auto vertex = [&](float x, float y, const Color& c) {
      SDL_Vertex v{};
      v.position = {x, y};
      v.color = {sdl::Byte(c.r * tint.r), sdl::Byte(c.g * tint.g), sdl::Byte(c.b * tint.b), sdl::Byte(c.a * tint.a)};
      return v;
    };
    const SDL_Vertex v[4] = {vertex(d.x, d.y, top), vertex(d.x + d.w, d.y, top), vertex(d.x + d.w, d.y + d.h, bottom),
                             vertex(d.x, d.y + d.h, bottom)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v, 4, order, 6);
  }

  void DrawText(const DrawCmd& c) {
    if (c.text.empty() || !(c.size > 0) || !(c.color.a > 0)) return;
    const float s = box.scale;
    const int pt = Round(c.size * s);
    if (pt < 1) return;
    const auto* e = text->Texture(renderer, c.text, pt, frame);
    if (!e || !e->tex) return;
    const float lineBox = c.rect.h > 0 ? c.rect.h : text->LineHeight(c.size);
    // Whole output pixels keep the glyphs as crisp as FreeType made them.
    const SDL_Rect dst{Round(box.x + c.rect.x * s), Round(box.y + c.rect.y * s + (lineBox * s - float(e->h)) * 0.5f),
                       e->w, e->h};
    SetTint(e->tex, c.color);
    SDL_RenderCopy(renderer, e->tex, nullptr, &dst);
  }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendDef& def, std::string& error) {
  auto m = std::make_unique<Impl>();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A touch already arrives as a finger event; its mouse twin is skipped in PollEvents.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Audio is started apart from video so that a broken sound setup leaves the game playable.
  m->sdl = true;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video (") + SDL_GetError() +
            "); run the game in a desktop session, or under xvfb-run";
    return nullptr;
  }
  // With no display SDL quietly falls back to an invisible window; that is only
  // wanted when someone asked for it by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    error = "no display found (SDL fell back to '" + std::string(driver) +
            "'); run the game in a desktop session, or under xvfb-run";
    return nullptr;
  }
  m->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m->window) {
    error = std::string("cannot open a window (") + SDL_GetError() + "); check DISPLAY or run under xvfb-run";
    return nullptr;
  }
  SDL_SetWindowMinimumSize(m->window, 90, 160);
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (def.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
  m->renderer = SDL_CreateRenderer(m->window, -1, accelerated);
  if (!m->renderer) m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_SOFTWARE);
  if (!m->renderer) {
    error = std::string("cannot create a renderer (") + SDL_GetError() + "); check the graphics driver";
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(m->renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    m->maxTexture = std::min(info.max_texture_width, info.max_texture_height);

  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf (") + TTF_GetError() + "); reinstall libsdl2-ttf-2.0-0";
    return nullptr;
  }
  m->ttf = true;
  sdl::FontFiles fonts;
  if (!sdl::FindFonts(fonts, error)) return nullptr;
  m->text = std::make_unique<sdl::SdlText>(std::move(fonts));
  if (!m->text->Probe(error)) return nullptr;

  m->audio.Open();
  m->start = SDL_GetPerformanceCounter();
  m->ticksPerSecond = double(SDL_GetPerformanceFrequency());
  m->Layout();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(m)));
}

namespace {

// Letters by what the key says on it, digits by where they sit: a French
// keyboard's top row gives "&" for 1 without shift, and it is still 1.
void KeyDown(const SDL_Keysym& k, std::vector<InputEvent>& out) {
  if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return;
  if (k.scancode == SDL_SCANCODE_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK) {
    out.push_back({InputEvent::Kind::Back});
    return;
  }
  static const std::pair<SDL_Scancode, Key> kByPlace[] = {
      {SDL_SCANCODE_1, Key::Num1},         {SDL_SCANCODE_2, Key::Num2},     {SDL_SCANCODE_3, Key::Num3},
      {SDL_SCANCODE_4, Key::Num4},         {SDL_SCANCODE_KP_1, Key::Num1},  {SDL_SCANCODE_KP_2, Key::Num2},
      {SDL_SCANCODE_KP_3, Key::Num3},      {SDL_SCANCODE_KP_4, Key::Num4},  {SDL_SCANCODE_RETURN, Key::Enter},
      {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_SPACE, Key::Space}};
  static const std::pair<SDL_Keycode, Key> kByLabel[] = {
      {SDLK_a, Key::A}, {SDLK_b, Key::B}, {SDLK_c, Key::C}, {SDLK_d, Key::D}, {SDLK_m, Key::M}};
  auto push = [&out](Key key) {
    InputEvent e{InputEvent::Kind::Key};
    e.key = key;
    out.push_back(e);
  };
  for (auto& [code, key] : kByPlace)
    if (k.scancode == code) return push(key);
  for (auto& [code, key] : kByLabel)
    if (k.sym == code) return push(key);
}

}  // namespace

std::vector<InputEvent> SdlBackend::PollEvents() {
  Impl& m = *impl_;
  std::vector<InputEvent> out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.push_back({InputEvent::Kind::Quit}); break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) KeyDown(e.key.keysym, out);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          // Mouse positions are in window points, which differ from output pixels on high-DPI screens.
          int ww = 0, wh = 0;
          SDL_GetWindowSize(m.window, &ww, &wh);
          if (ww > 0 && wh > 0)
            m.Tap(float(e.button.x) * float(m.outW) / float(ww), float(e.button.y) * float(m.outH) / float(wh), out);
        }
        break;
      case SDL_FINGERDOWN: m.Tap(e.tfinger.x * float(m.outW), e.tfinger.y * float(m.outH), out); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: m.Layout(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: out.push_back({InputEvent::Kind::Suspend}); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: out.push_back({InputEvent::Kind::Resume}); break;
          default: break;
        }
        break;
      case SDL_RENDER_DEVICE_RESET: m.DropTextures(); break;
      default: break;
    }
  }
  return out;
}

void SdlBackend::WaitForInput(double maxSeconds) {
  // The event stays queued for the next poll.
  SDL_WaitEventTimeout(nullptr, int(std::lround(std::clamp(maxSeconds, 0.0, 1.0) * 1000.0)));
}

void SdlBackend::Present(const DrawList& list) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  ++m.frame;
  m.aspect = list.aspect;
  m.Layout();
  const bool offscreen = m.EnsureFrameTexture();
  if (offscreen) SDL_SetRenderTarget(r, m.frameTex);

  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderClear(r);
  const Rect& p = m.box.picture;
  const int left = Round(p.x), topEdge = Round(p.y);
  const SDL_Rect view{left, topEdge, Round(p.x + p.w) - left, Round(p.y + p.h) - topEdge};
  SDL_SetRenderDrawColor(r, kCanvasBackground.r, kCanvasBackground.g, kCanvasBackground.b, kCanvasBackground.a);
  SDL_RenderFillRect(r, &view);
  SDL_RenderSetClipRect(r, &view);  // nothing the game draws may spill into the bars

  for (const DrawCmd& c : list.cmds) {
    if (c.kind == DrawCmd::Kind::Text)
      m.DrawText(c);
    else
      m.DrawRect(c);
  }

  SDL_RenderSetClipRect(r, nullptr);
  if (offscreen) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, m.frameTex, nullptr, nullptr);
  }
  SDL_RenderPresent(r);
  m.presented = true;
  m.shapes.Sweep(m.frame);
  m.text->EndFrame(m.frame);
}

TextMetrics& SdlBackend::Metrics() { return *impl_->text; }

AudioOut& SdlBackend::Audio() { return impl_->audio; }

double SdlBackend::Now() { return double(SDL_GetPerformanceCounter() - impl_->start) / impl_->ticksPerSecond; }

float SdlBackend::CanvasAspectOfWindow() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h > 0 ? float(w) / float(h) : 0.f;
}

bool SdlBackend::SaveScreenshot(const std::string& bmpPath) {
  Impl& m = *impl_;
  if (!m.presented) return false;
  const bool offscreen = m.frameTex != nullptr;
  const int w = offscreen ? m.frameW : m.outW, h = offscreen ? m.frameH : m.outH;
  // No alpha channel, so the file is a plain 24-bit BMP every viewer reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (!s) return false;
  if (offscreen) SDL_SetRenderTarget(m.renderer, m.frameTex);
  const bool read = SDL_RenderReadPixels(m.renderer, nullptr, s->format->format, s->pixels, s->pitch) == 0;
  if (offscreen) SDL_SetRenderTarget(m.renderer, nullptr);
  bool ok = false;
  if (read) {
    if (SDL_RWops* file = SDL_RWFromFile(bmpPath.c_str(), "wb")) {
      ok = SDL_SaveBMP_RW(s, file, 1) == 0;
      if (!ok) std::remove(bmpPath.c_str());  // ours, and half written: worse than none
    }
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace pf
