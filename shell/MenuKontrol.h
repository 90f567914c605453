// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/AudioSource.h"

class Player;

// Moves the player between the seven screens, handles the back key and
// sends a player without a language to the language screen.
class MenuKontrol : public pf::Component {
 public:
  Player* player = nullptr;
  pf::AudioSource* _ses = nullptr;
  std::string moreGamesLink;
  // Off on the language screen itself, which would otherwise load itself
  // again at every start.
  bool firstLaunchRedirect = true;

  void Start() override;
  void Update() override;

  void Menü();
  void OyunModu();
  void Leveller();
  void Tekrar();
  void LevelYukle(int level);
  void Survival();
  void Market();
  void Diller();
  void MoreGames();
  void Quit();

 private:
  void Go(int number);
  void Click();
};
