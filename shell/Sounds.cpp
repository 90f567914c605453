// SPDX-License-Identifier: MIT
#include "shell/Sounds.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One period of a sine, read with linear interpolation: the music loop has
// millions of samples and std::sin for each would slow the game's start.
struct SineTable {
  static constexpr int kBoy = 4096;
  float t[kBoy + 1];
  SineTable() {
    for (int i = 0; i <= kBoy; ++i) t[i] = float(std::sin(2 * kPi * i / kBoy));
  }
  float operator()(double faz) const {  // faz in [0, 1)
    double x = faz * kBoy;
    int i = int(x);
    float f = float(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
  }
};

// Adds a note into a float buffer, wrapping at the end so a loop joins up.
// The envelope decays by a constant factor a sample instead of calling exp.
void Note(std::vector<float>& buf, double start, double length, double hz, double amp, double attack, double decay,
          int shape) {
  static const SineTable sinus;
  auto n = std::size_t(length * kRate);
  auto s0 = std::size_t(start * kRate);
  const double adim = hz / kRate;
  const double sonum = std::exp(-1.0 / (decay * kRate));
  const double atak = 1.0 / std::max(attack * kRate, 1.0);
  const std::size_t kuyruk = std::size_t(0.01 * kRate);
  double faz = 0, zarf = 1, yukselis = 0;
  for (std::size_t i = 0; i < n; ++i) {
    yukselis = std::min(1.0, yukselis + atak);
    double tail = i + kuyruk > n ? double(n - i) / double(kuyruk) : 1.0;  // no click at the note's end
    double v = shape == 0 ? sinus(faz) : shape == 1 ? 4 * std::abs(faz - 0.5) - 1 : 0;
    buf[(s0 + i) % buf.size()] += float(v * yukselis * zarf * tail * amp);
    zarf *= sonum;
    faz += adim;
    if (faz >= 1.0) faz -= 1.0;
  }
}

pf::Clip Finish(const char* name, const std::vector<float>& buf, float gain) {
  pf::Clip c;
  c.name = name;
  c.rate = kRate;
  c.samples.reserve(buf.size());
  for (float v : buf) c.samples.push_back(short(std::clamp(v * gain, -1.f, 1.f) * 32000));
  return c;
}

pf::Clip Click() {
  std::vector<float> b(std::size_t(0.05 * kRate));
  Note(b, 0, 0.05, 1760, 0.6, 0.001, 0.012, 0);
  Note(b, 0, 0.05, 880, 0.4, 0.001, 0.02, 1);
  return Finish("tik", b, 0.8f);
}

pf::Clip Chime() {
  std::vector<float> b(std::size_t(0.6 * kRate));
  Note(b, 0.00, 0.45, Hz(76), 0.5, 0.005, 0.18, 0);
  Note(b, 0.09, 0.50, Hz(81), 0.5, 0.005, 0.22, 0);
  Note(b, 0.09, 0.50, Hz(88), 0.2, 0.005, 0.22, 0);
  return Finish("dogru", b, 0.8f);
}

// Eight bars at 112 beats a minute over C, Am, F, G: a soft pad, a plucked
// arpeggio, a bass on the strong beats and a light shaker.
pf::Clip Music() {
  const double beat = 60.0 / 112.0;
  const double bar = 4 * beat;
  std::vector<float> b(std::size_t(8 * bar * kRate));
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-1.f, 1.f);
  for (int m = 0; m < 8; ++m) {
    const int* c = chords[m % 4];
    double t0 = m * bar;
    for (int k = 0; k < 3; ++k) Note(b, t0, bar + 0.3, Hz(c[k]), 0.05, 0.4, 3.0, 0);
    Note(b, t0, beat * 1.8, Hz(c[0] - 24), 0.22, 0.01, 0.6, 0);
    Note(b, t0 + 2 * beat, beat * 1.8, Hz(c[0] - 24), 0.18, 0.01, 0.6, 0);
    const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      int midi = c[order[e]] + 12 + (e == 4 ? 12 : 0);
      Note(b, t0 + e * beat / 2, beat, Hz(midi), 0.09, 0.003, 0.18, 1);
    }
    for (int e = 1; e < 8; e += 2) {
      auto s0 = std::size_t((t0 + e * beat / 2) * kRate);
      for (std::size_t i = 0; i < std::size_t(0.04 * kRate); ++i)
        b[(s0 + i) % b.size()] += noise(rng) * 0.03f * float(std::exp(-double(i) / (0.008 * kRate)));
    }
  }
  return Finish("muzik", b, 0.9f);
}

}  // namespace

Sounds::Sounds() : click(Click()), chime(Chime()) { music.name = "muzik"; }

const pf::Clip& Sounds::PrepareMusic() {
  if (music.samples.empty()) music = Music();
  return music;
}
