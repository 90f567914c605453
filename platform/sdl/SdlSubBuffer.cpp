// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlInternal.h"
// After our own header: Xlib's macros (None, Bool, Status…) stay out of it.
#include <SDL_syswm.h>

#include <cstring>

namespace pf::sdl {

namespace {

bool HasWord(const char* list, const char* word) {
  const std::size_t n = std::strlen(word);
  for (const char* p = list; p && (p = std::strstr(p, word)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// GL and GLX entry points come through SDL as object pointers.
template <class Fn>
Fn Proc(const char* name) {
  Fn fn = nullptr;
  void* p = SDL_GL_GetProcAddress(name);
  static_assert(sizeof fn == sizeof p);
  std::memcpy(&fn, &p, sizeof fn);
  return fn;
}

}  // namespace

bool SubBufferCopy::Open(SDL_Window* window, SDL_Renderer* renderer) {
  copy_ = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0) return false;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display) return false;
  auto currentDrawable = Proc<unsigned long (*)()>("glXGetCurrentDrawable");
  auto extensions = Proc<const char* (*)(Display*, int)>("glXQueryExtensionsString");
  auto copy = Proc<void (*)(void*, unsigned long, int, int, int, int)>("glXCopySubBufferMESA");
  // The renderer's context is current on the window only when it drew
  // through GLX (and not EGL); the names would resolve either way.
  if (!currentDrawable || !extensions || !copy || currentDrawable() != wm.info.x11.window) return false;
  Display* display = wm.info.x11.display;
  if (!HasWord(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return false;
  display_ = display;
  drawable_ = wm.info.x11.window;
  copy_ = copy;
  return true;
#else
  (void)window;
  (void)renderer;
  return false;
#endif
}

void SubBufferCopy::Copy(const SDL_Rect& r, int outH) const {
  // GL counts rows from the bottom. The copy flushes GL's queue itself.
  if (copy_ && r.w > 0 && r.h > 0) copy_(display_, drawable_, r.x, outH - r.y - r.h, r.w, r.h);
}

}  // namespace pf::sdl
