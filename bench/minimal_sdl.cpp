// SPDX-License-Identifier: MIT
// The floor for the game's start-up: the least an SDL2 program does to show
// a text, with the game's window and renderer flags and its font lookup.
// Prints "first-frame-ms N" after the first present and exits.
// With --idle SECONDS [WARMUP_SECONDS] it is instead the floor for an idle
// frame: it clears, draws the text and presents at the display's rate (the
// game's vsync flag) and reports its CPU as bench/idle_desktop does.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/IdleWindow.h"
#include "platform/ProcessAge.h"

namespace {

std::string DejaVuSans() {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

int Fail(const char* what, const char* why) {
  std::fprintf(stderr, "minimal_sdl: %s: %s\n", what, why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool idle = argc >= 3 && std::strcmp(argv[1], "--idle") == 0;
  if (argc != 1 && !idle) {
    std::fprintf(stderr, "usage: minimal_sdl [--idle SECONDS [WARMUP_SECONDS]]\n");
    return 2;
  }
  IdleWindow stretch(idle && argc > 3 ? std::atof(argv[3]) : 1.0, idle ? std::atof(argv[2]) : 0.0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL_Init", SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("window", SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("renderer", SDL_GetError());
  if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
  const std::string file = DejaVuSans();
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), 32);
  if (!font) return Fail("DejaVu Sans", file.empty() ? "not found by fontconfig" : TTF_GetError());

  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Pop Quiz", SDL_Color{255, 255, 255, 255});
  if (!text) return Fail("text", TTF_GetError());
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, text);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect dst{(450 - text->w) / 2, (800 - text->h) / 2, text->w, text->h};
  SDL_RenderCopy(renderer, tex, nullptr, &dst);
  SDL_RenderPresent(renderer);
  std::printf("first-frame-ms %.1f\n", ProcessAgeMs());
  std::fflush(stdout);
  if (idle) {
    for (bool running = true; running;) {
      for (SDL_Event e; SDL_PollEvent(&e);)
        if (e.type == SDL_QUIT) running = false;
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, tex, nullptr, &dst);
      SDL_RenderPresent(renderer);
      running = running && stretch.Frame();
    }
    stretch.Report("bare");
  }

  SDL_DestroyTexture(tex);
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
