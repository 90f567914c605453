// SPDX-License-Identifier: MIT
#include "shell/MenuKontrol.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "rules/Rules.h"

// Turns buttons, the back key and a launch without a language into scene loads. The screen buttons
// share Go, which requests the scene and then plays the click; the redirect and the back key make
// no sound.
void MenuKontrol::Start() {
  if (!firstLaunchRedirect || !player || player->hasLanguage()) return;
  player->GrantWelcomeGold();
  ctx().scenes.Load(scene::kLanguages);
}

void MenuKontrol::Update() {
  if (!ctx().world.BackKeyDown()) return;
  const int parent = scene::ParentOf(ctx().scenes.Active());
  // A screen without a parent ignores the back key.
  if (parent != scene::kNone) ctx().scenes.Load(parent);
}

void MenuKontrol::Go(int number) {
  ctx().scenes.Load(number);
  Click();
}

void MenuKontrol::Click() {
  if (_ses) _ses->Play();
}

void MenuKontrol::Menü() { Go(scene::kMainMenu); }
void MenuKontrol::OyunModu() { Go(scene::kGameMode); }
void MenuKontrol::Leveller() { Go(scene::kLevelSelect); }
// Loading the active scene again starts it afresh.
void MenuKontrol::Tekrar() { Go(ctx().scenes.Active()); }
void MenuKontrol::Survival() { Go(scene::kSurvival); }
void MenuKontrol::Market() { Go(scene::kMarket); }
void MenuKontrol::Diller() { Go(scene::kLanguages); }

void MenuKontrol::LevelYukle(int level) {
  // The level is stored before the load, so the run can read it from the player.
  if (player) player->ChooseLevel(level);
  Go(scene::kLevelRun);
}

void MenuKontrol::MoreGames() {
  ctx().app.OpenLink(moreGamesLink);
  Click();
}

void MenuKontrol::Quit() {
  ctx().app.Quit();
  Click();
}
