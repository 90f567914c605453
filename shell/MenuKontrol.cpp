// SPDX-License-Identifier: MIT
#include "shell/MenuKontrol.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"

void MenuKontrol::Start() {
  if (!ilkAcilisYonlendirmesi || !player || player->hasLanguage()) return;
  player->GrantWelcomeGold();
  ctx().scenes.Load(scene::kLanguages);
}

void MenuKontrol::Update() {
  if (!ctx().world.BackKeyDown()) return;
  const int parent = scene::ParentOf(ctx().scenes.Active());
  if (parent != scene::kNone) ctx().scenes.Load(parent);
}

void MenuKontrol::Yukle(int sahne) {
  ctx().scenes.Load(sahne);
  Ses();
}

void MenuKontrol::Ses() {
  if (_ses) _ses->Play();
}

void MenuKontrol::Menü() { Yukle(scene::kMainMenu); }
void MenuKontrol::OyunModu() { Yukle(scene::kGameMode); }
void MenuKontrol::Leveller() { Yukle(scene::kLevelSelect); }
void MenuKontrol::Tekrar() { Yukle(ctx().scenes.Active()); }
void MenuKontrol::Survival() { Yukle(scene::kSurvival); }
void MenuKontrol::Market() { Yukle(scene::kMarket); }
void MenuKontrol::Diller() { Yukle(scene::kLanguages); }

void MenuKontrol::LevelYukle(int level) {
  if (player) player->ChooseLevel(level);
  Yukle(scene::kLevelRun);
}

void MenuKontrol::MoreGames() {
  ctx().app.OpenLink(moreGamesLink);
  Ses();
}

void MenuKontrol::Quit() {
  ctx().app.Quit();
  Ses();
}
