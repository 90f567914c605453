// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "progress/GoldLabel.h"
#include "rules/Rules.h"
#include "scenes/Parts.h"
#include "scenes/Scenes.h"
#include "services/Odullu.h"
#include "shell/Announcer.h"
#include "shell/MenuKontrol.h"
#include "shell/Notice.h"

// Lays out the balance card, the hint and the advert button, then wires one Odullu to both the
// button and the advert notices. The returned parts give the caller the same objects that were
// wired here, not a second set.
MarketParts MarketScene(const Kit& k) {
  Assets& v = k.assets;
  ScreenParts screen = parts::Screen(k, "Market", true);
  auto& kok = screen.root;
  parts::TextLabel(k, kok, "Baslik", {190, 60, 700, 150}, 90, texts::kMarket);

  auto& kart = kok.AddChild("Kasa", {140, 360, 800, 420});
  kart.Add<pf::Image>(colour::kWhite, &v.panel);
  parts::TextLabel(k, kart, "AltinBaslik", {0, 30, 800, 90}, 56, texts::kMarketYourGold, colour::kFaded);
  kart.AddChild("Sikke", {170, 170, 160, 160}).Add<pf::Image>(colour::kWhite, &v.coin).raycastTarget = false;
  auto& altin = kart.AddChild("Altin", {350, 150, 400, 200});
  // The component needs both the player, as the source of the balance, and the label beside it on
  // this object. "0" is just the text the label is created with.
  auto& gold = altin.Add<GoldLabel>();
  gold.player = &k.player;
  gold.label = &altin.Add<pf::Label>("0", 130.f, colour::kGold, pf::Label::Align::Left);

  auto& servis = kok.AddChild("Servisler");
  auto& odullu = servis.Add<Odullu>();
  odullu.player = &k.player;
  odullu._ses = &servis.Add<pf::AudioSource>(&v.sounds.click);
  // The reward in the text comes from the same rule constant the other screens use, so changing
  // the rule changes the wording too.
  ButtonParts reklam = parts::TextButton(k, kok, "Reklam", {170, 1180, 740, 220}, v.mainButton,
                                         WithNumbers(texts::kMarketWatchAdvert, {rules::kAdvertReward}), 64);
  reklam.button.bind(odullu, &Odullu::ReklamGoster);
  parts::TextLabel(k, kok, "Ipucu", {120, 860, 840, 200}, 48,
                   WithNumbers(texts::kMarketHint, {rules::kSkipPrice, rules::kFiftyFiftyPrice}), colour::kFaded);

  // Right under the gold card, over the whole of the hint: the button
  // stays in reach.
  parts::NoticePlace(k, {90, 860, 900, 200});
  // Two boxes come back, one for notices and one for the reward; each has to be watched separately
  // below to be announced.
  AdvertNoticeParts advert = parts::AdvertNotices(k, kok, odullu);
  Announcer& speaker = parts::Speaker(kok);
  speaker.Watch(advert.notice.object());
  speaker.Watch(advert.reward.object());
  return {screen, odullu, gold, advert.notice, advert.reward};
}
