// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/Damage.h"
#include "platform/sdl/SdlInternal.h"

namespace pf {

namespace {

constexpr SDL_Color kBars{14, 14, 20, 255};
constexpr SDL_Color kCanvasBackground{0, 0, 0, 255};

int Round(float v) { return int(std::lround(v)); }

class WindowClassForSdl {
 public:
  explicit WindowClassForSdl(const std::string& name) {
    if (name.empty()) return;
    for (const char* var : kVars)
      if (!std::getenv(var)) {
        setenv(var, name.c_str(), 0);
        set_.push_back(var);
      }
  }
  ~WindowClassForSdl() {
    for (const char* var : set_) unsetenv(var);
  }
  WindowClassForSdl(const WindowClassForSdl&) = delete;
  WindowClassForSdl& operator=(const WindowClassForSdl&) = delete;

 private:
  static constexpr const char* kVars[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};
  std::vector<const char*> set_;
};

void SayOnStderr(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void SetIcon(SDL_Window* window, const SdlBackendDef& def) {
  const int n = def.iconSize;
  if (n <= 0 || def.iconRgba.size() != std::size_t(n) * std::size_t(n) * 4) return;
  // SDL copies the pixels into the window's property; the surface only lends them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(def.iconRgba.data()), n, n, 32,
                                                         n * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// Moving things on whole output pixels: a slow one, a fraction of a pixel a
// frame, is then drawn again only when it has gone a pixel further.
DamageDef PartsDef() {
  DamageDef d;
  d.snapPixels = 1;
  return d;
}

}  // namespace

struct SdlBackend::Impl {
  bool sdl = false, ttf = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int maxTexture = 4096;
  std::unique_ptr<sdl::SdlText> text;
  std::unique_ptr<sdl::Painter> painter;
  sdl::SdlAudio audio;
  // Where the back buffer stays put between frames, a frame redraws and
  // shows only what changed; elsewhere every changed frame is drawn whole and
  // swapped in, and a frame that changed nothing is not drawn at all.
  sdl::SubBufferCopy subBuffer;
  Damage damage{PartsDef()};
  std::vector<SDL_Rect> shown;  // output pixels redrawn this frame
  std::vector<Rect> bounds;     // of this frame's commands
  bool presented = false;
  // The driver gives a resized window its new buffers at a swap, so the
  // frame after a resize is swapped whole, and the one after it redrawn.
  bool resized = false;
  bool vsync = true;
  double period = 1.0 / 60;  // of the display, for frames that are not swapped
  double nextFrame = 0;
  int outW = 0, outH = 0;
  Letterbox box;
  float aspect = kCanvasW / kCanvasH;  // of the last frame's picture
  std::uint64_t frame = 0;
  Uint64 start = 0;
  double ticksPerSecond = 1;

  ~Impl() {
    painter.reset();
    if (text) text->CloseFonts();
    if (ttf) TTF_Quit();
    audio.Close();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdl) SDL_Quit();
  }

  double Now() const { return double(SDL_GetPerformanceCounter() - start) / ticksPerSecond; }

  void Layout() {
    const int w = outW, h = outH;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) SDL_GetWindowSize(window, &outW, &outH);
    box = Letterbox::Fit(float(outW), float(outH), aspect);
    if (outW != w || outH != h) {
      damage.Invalidate();
      resized = true;
    }
  }

  void DropTextures() {
    painter->DropTextures();
    damage.Invalidate();
  }

  void Tap(float outX, float outY, std::vector<InputEvent>& out) const {
    InputEvent e;
    if (box.ToCanvas(outX, outY, e.x, e.y)) out.push_back(e);
  }

  SDL_Rect View() const {
    const Rect& p = box.picture;
    const int left = Round(p.x), topEdge = Round(p.y);
    return {left, topEdge, Round(p.x + p.w) - left, Round(p.y + p.h) - topEdge};
  }

  // Draws the commands that can show in `area` (output pixels, the clip
  // already set), from the last one that covers it.
  void DrawArea(const DrawList& list, const SDL_Rect& area, const Rect* changed) {
    std::size_t from = 0;
    bool covered = false;
    for (std::size_t i = list.cmds.size(); i-- > 0 && !covered;)
      if (painter->Covers(list.cmds[i], area)) from = i, covered = true;
    if (!covered) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, kCanvasBackground.r, kCanvasBackground.g, kCanvasBackground.b,
                             kCanvasBackground.a);
      SDL_RenderFillRect(renderer, &area);
    }
    for (std::size_t i = from; i < list.cmds.size(); ++i)
      if (!changed || Damage::Overlap(bounds[i], *changed)) painter->Draw(list.cmds[i]);
  }

  void DrawAll(const DrawList& list) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(renderer);
    const SDL_Rect view = View();
    SDL_RenderSetClipRect(renderer, &view);  // nothing the game draws may spill into the bars
    DrawArea(list, view, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
  }

  // Each changed rectangle is cleared and every command crossing it drawn
  // again inside it, in order: the same pixels a whole frame would give.
  void DrawChanges(const DrawList& list) {
    shown.clear();
    bounds.clear();
    for (const DrawCmd& c : list.cmds) bounds.push_back(damage.Bounds(c));
    const SDL_Rect view = View();
    const float s = box.scale;
    for (const Rect& d : damage.rects()) {
      const int x0 = int(std::floor(box.x + d.x * s)), y0 = int(std::floor(box.y + d.y * s));
      const int x1 = int(std::ceil(box.x + (d.x + d.w) * s)), y1 = int(std::ceil(box.y + (d.y + d.h) * s));
      const SDL_Rect wanted{x0, y0, x1 - x0, y1 - y0};
      SDL_Rect area;
      if (!SDL_IntersectRect(&wanted, &view, &area)) continue;
      SDL_RenderSetClipRect(renderer, &area);
      DrawArea(list, area, &d);
      shown.push_back(area);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // Textures of what stayed on screen but was not drawn must outlive the sweep.
    if (painter->SweepsThisFrame())
      for (const DrawCmd& c : list.cmds) painter->Touch(c);
  }

  // Frames that are not swapped keep the display's rate themselves.
  void Pace(bool swapped) {
    const double now = Now();
    if (swapped || !vsync) {
      nextFrame = now + period;
      return;
    }
    if (nextFrame > now)
      SDL_Delay(Uint32((nextFrame - now) * 1000.0));
    else if (now - nextFrame > period)
      nextFrame = now;  // more than a frame late: count again from here
    nextFrame += period;
  }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendDef& def, std::string& error) {
  auto m = std::make_unique<Impl>();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A touch already arrives as a finger event; its mouse twin is skipped in PollEvents.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads the class from the environment when video starts and the
  // window is made; the player's own setting stays, and programs the game
  // starts later (a browser for More games) do not inherit ours.
  WindowClassForSdl windowClass(def.windowClass);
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
  SetIcon(m->window, def);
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

  m->painter = std::make_unique<sdl::Painter>(m->renderer, *m->text, m->maxTexture);
  if (def.partialFrames) m->subBuffer.Open(m->window, m->renderer);
  m->vsync = def.vsync;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(m->window)), &mode) == 0 && mode.refresh_rate > 0)
    m->period = 1.0 / mode.refresh_rate;

  m->audio.Open(def.say ? def.say : sdl::SdlAudio::Lines(SayOnStderr), def.detail);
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
      {SDL_SCANCODE_1, Key::Num1},     {SDL_SCANCODE_2, Key::Num2},       {SDL_SCANCODE_3, Key::Num3},
      {SDL_SCANCODE_4, Key::Num4},     {SDL_SCANCODE_5, Key::Num5},       {SDL_SCANCODE_6, Key::Num6},
      {SDL_SCANCODE_7, Key::Num7},     {SDL_SCANCODE_8, Key::Num8},       {SDL_SCANCODE_KP_1, Key::Num1},
      {SDL_SCANCODE_KP_2, Key::Num2},  {SDL_SCANCODE_KP_3, Key::Num3},    {SDL_SCANCODE_KP_4, Key::Num4},
      {SDL_SCANCODE_KP_5, Key::Num5},  {SDL_SCANCODE_KP_6, Key::Num6},    {SDL_SCANCODE_KP_7, Key::Num7},
      {SDL_SCANCODE_KP_8, Key::Num8},  {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
      {SDL_SCANCODE_SPACE, Key::Space}};
  static const std::pair<SDL_Keycode, Key> kByLabel[] = {{SDLK_a, Key::A}, {SDLK_b, Key::B}, {SDLK_c, Key::C},
                                                         {SDLK_d, Key::D}, {SDLK_l, Key::L}, {SDLK_s, Key::S},
                                                         {SDLK_m, Key::M}};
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
          // The window lost what it showed (it was covered, or newly mapped).
          case SDL_WINDOWEVENT_EXPOSED: m.damage.Invalidate(); break;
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
  ++m.frame;
  m.aspect = list.aspect;
  m.Layout();
  m.painter->Begin(m.box, m.frame);
  m.damage.Update(list, m.box.scale);
  bool swapped = false;
  if (m.subBuffer.available() && !m.resized) {
    if (m.damage.full()) {
      m.DrawAll(m.damage.last());
      m.shown.assign(1, SDL_Rect{0, 0, m.outW, m.outH});
    } else if (!m.damage.none()) {
      m.DrawChanges(m.damage.last());
    }
    if (!m.damage.none()) {
      SDL_RenderFlush(m.renderer);  // SDL batches; the copy must see the drawing
      for (const SDL_Rect& area : m.shown) m.subBuffer.Copy(area, m.outH);
    }
  } else if (!m.damage.none() || m.resized) {
    m.DrawAll(m.damage.last());
    SDL_RenderPresent(m.renderer);
    swapped = true;
    if (std::exchange(m.resized, false) && m.subBuffer.available()) m.damage.Invalidate();
  }
  m.presented = true;
  m.painter->EndFrame();
  m.Pace(swapped);
}

TextMetrics& SdlBackend::Metrics() { return *impl_->text; }

AudioOut& SdlBackend::Audio() { return impl_->audio; }

double SdlBackend::Now() { return impl_->Now(); }

float SdlBackend::CanvasAspectOfWindow() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h > 0 ? float(w) / float(h) : 0.f;
}

bool SdlBackend::SaveScreenshot(const std::string& bmpPath) {
  Impl& m = *impl_;
  if (!m.presented) return false;
  // A swap leaves the back buffer undefined: the last frame is drawn again
  // (and not shown). Copied frames left it holding the picture.
  if (!m.subBuffer.available()) m.DrawAll(m.damage.last());
  // No alpha channel, so the file is a plain 24-bit BMP every viewer reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m.outW, m.outH, 32, SDL_PIXELFORMAT_RGB888);
  if (!s) return false;
  const bool read = SDL_RenderReadPixels(m.renderer, nullptr, s->format->format, s->pixels, s->pitch) == 0;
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
