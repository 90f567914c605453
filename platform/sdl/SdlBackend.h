// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace pf {

struct SdlBackendDef {
  int width = 450;
  int height = 800;
  std::string title;  // the window's, given by the program
  bool vsync = true;
  // Redraw and show only what changed, where the system keeps the back
  // buffer between frames (OpenGL under X11); false swaps whole frames.
  bool partialFrames = true;
  // The window's class (X11's WM_CLASS, Wayland's app id), which a dock
  // matches to the menu entry's StartupWMClass; empty: SDL's choice, the
  // program's file name. SDL_VIDEO_X11_WMCLASS in the environment wins.
  std::string windowClass;
  // The window's icon: iconSize × iconSize RGBA pixels, rows from the top;
  // empty: the desktop's default.
  int iconSize = 0;
  std::vector<std::uint8_t> iconRgba;
  // Trouble the player should hear of that still leaves a game to play (no
  // sound), one line each; unset: standard error.
  std::function<void(const std::string&)> say;
  // What SDL and the libraries below it say that is no trouble of the
  // player's (ALSA's own complaints, the reason behind a silent game), for
  // whoever asked to see it; may be called from SDL's audio thread. Unset:
  // not written anywhere.
  std::function<void(const std::string&)> detail;
};

// Desktop window, DejaVu Sans text and SDL2_mixer sound. SDL stays out of this
// header so the rest of the game builds without SDL's include paths.
class SdlBackend : public Backend {
 public:
  // Returns nullptr and a one-line reason (with what to do about it) when the
  // window, renderer or font cannot be had. A missing audio device is not an
  // error: the game then runs silent.
  static std::unique_ptr<SdlBackend> Create(const SdlBackendDef& def, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  std::vector<InputEvent> PollEvents() override;
  void Present(const DrawList& list) override;
  TextMetrics& Metrics() override;
  AudioOut& Audio() override;
  double Now() override;
  void WaitForInput(double maxSeconds) override;

  float CanvasAspectOfWindow() const;  // window width / height
  // Writes the last presented frame, bars included; false (and no file) when
  // nothing was presented yet or the file cannot be written.
  bool SaveScreenshot(const std::string& bmpPath);

 private:
  struct Impl;
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pf
