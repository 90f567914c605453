// SPDX-License-Identifier: MIT
#include "shell/MenuKontrol.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"

void MenuKontrol::Start() {
  if (!ilkAcilisYonlendirmesi || !player || player->hasLanguage()) return;
  player->GrantWelcomeGold();
  ctx().scenes.Load(sahne::kDilSecimi);
}

void MenuKontrol::Update() {
  if (!ctx().world.BackKeyDown()) return;
  auto& scenes = ctx().scenes;
  // Every test reads the active scene anew; the load happens after the frame,
  // so they all see the same number and the last request wins.
  if (scenes.Active() != sahne::kAnaMenu) scenes.Load(scenes.Active() - 1);
  if (scenes.Active() == sahne::kMarket) scenes.Load(sahne::kAnaMenu);
  if (scenes.Active() == sahne::kDilSecimi) scenes.Load(sahne::kAnaMenu);
  if (scenes.Active() == sahne::kSurvival) scenes.Load(sahne::kOyunModu);
}

void MenuKontrol::Yukle(int sahne) {
  ctx().scenes.Load(sahne);
  Ses();
}

void MenuKontrol::Ses() {
  if (_ses) _ses->Play();
}

void MenuKontrol::Menü() { Yukle(sahne::kAnaMenu); }
void MenuKontrol::OyunModu() { Yukle(sahne::kOyunModu); }
void MenuKontrol::Leveller() { Yukle(sahne::kLevelSecimi); }
void MenuKontrol::Tekrar() { Yukle(ctx().scenes.Active()); }
void MenuKontrol::Survival() { Yukle(sahne::kSurvival); }
void MenuKontrol::Market() { Yukle(sahne::kMarket); }
void MenuKontrol::Diller() { Yukle(sahne::kDilSecimi); }

void MenuKontrol::LevelYukle(int level) {
  if (player) player->ChooseLevel(level);
  Yukle(sahne::kLevelOyunu);
}

void MenuKontrol::MoreGames() {
  ctx().app.OpenLink(moreGamesLink);
  Ses();
}

void MenuKontrol::Quit() {
  ctx().app.Quit();
  Ses();
}
