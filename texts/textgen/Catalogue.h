// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

// Reads and checks the catalogue of the screens' texts: a gettext template
// (texts/popquiz.pot) that names every text and the labels it must fit,
// and one translation per language. Every fault is reported as
// "file:line: rule", as the question banks' are.
namespace textgen {

// By record code, from 1: Turkish, English, Spanish, French.
inline constexpr std::array<const char*, 4> kLanguages = {"tr", "en", "es", "fr"};

// A label a text is shown in, as the template's "#. label WxH SIZEpx"
// says; "joined" means the four languages are also shown at once, one a line.
struct Box {
  float w = 0, h = 0, size = 0;
  float least = 0;  // the smallest size it may shrink to
  bool joined = false;
  bool title = false;  // one line, shrunk to the least size, before it wraps
};

// A placeholder that takes a text, as the template's "#. {name}: what it
// is, like "Brave Otter"" gives it; the game fills it in by its name.
struct Named {
  std::string name;    // without the braces
  std::string sample;  // what the labels are measured with; empty: a number
};

struct Entry {
  std::string key;
  std::vector<Box> boxes;  // none: spoken to a screen reader, or the page's
  std::vector<Named> named;
  bool page = false;  // shown by the web page around the game
  std::array<std::string, 4> text;
  std::array<int, 4> line{};  // where each translation stands in its file
};

struct File {
  std::string path;
  std::string content;
};

struct Catalogue {
  std::vector<Entry> entries;  // in the template's order
  std::vector<std::string> errors;
};

// A label may shrink its text to fit, but not below this share of its size.
inline constexpr float kLeastShare = 0.8f;

// `po` in the order of kLanguages.
Catalogue Read(const File& pot, const std::array<File, 4>& po);

// What in `text` speaks to the player in the register its language does
// not keep (language 0 Turkish … 3 French, as kLanguages), or nothing.
std::string RegisterFault(const std::string& text, int language);

// "menu.play" -> "kMenuPlay".
std::string Identifier(const std::string& key);

}  // namespace textgen
