// SPDX-License-Identifier: MIT
#include "Texts.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "progress/GoldLabel.h"
#include "rules/Rules.h"
#include "scenes/Ortak.h"
#include "scenes/Sahneler.h"
#include "services/Odullu.h"
#include "shell/Announcer.h"
#include "shell/MenuKontrol.h"
#include "shell/Notice.h"

// One Odullu serves the whole screen: the button starts the advert through it, and its failure
// callbacks write to the notice box. The player's gold is shown by the GoldLabel on the card.
void MarketSahnesi(const Kit& k) {
  Varliklar& v = k.assets;
  ScreenParts ekran = ortak::Ekran(k, "Market", true);
  auto& kok = ekran.root;
  ortak::Yazi(k, kok, "Baslik", {190, 60, 700, 150}, 90, texts::kMarket);

  auto& kart = kok.AddChild("Kasa", {140, 360, 800, 420});
  kart.Add<pf::Image>(renk::kBeyaz, &v.panel);
  ortak::Yazi(k, kart, "AltinBaslik", {0, 30, 800, 90}, 56, texts::kMarketYourGold, renk::kSoluk);
  kart.AddChild("Sikke", {170, 170, 160, 160}).Add<pf::Image>(renk::kBeyaz, &v.altin).raycastTarget = false;
  // GoldLabel and the text it writes to share this object. The coin ends at 330 and the number
  // starts at 350, left aligned, so a longer balance grows away from the coin.
  auto& altin = kart.AddChild("Altin", {350, 150, 400, 200});
  auto& gold = altin.Add<GoldLabel>();
  gold.player = &k.player;
  gold.label = &altin.Add<pf::Label>("0", 130.f, renk::kAltin, pf::Label::Align::Left);

  auto& servis = kok.AddChild("Servisler");
  auto& odullu = servis.Add<Odullu>();
  odullu.player = &k.player;
  odullu._ses = &servis.Add<pf::AudioSource>(&v.ses.tik);
  ButtonParts reklam = ortak::Dugme(k, kok, "Reklam", {170, 1180, 740, 220}, v.anaButon,
                                    WithNumbers(texts::kMarketWatchAdvert, {rules::kAdvertReward}), 64);
  reklam.button.bind(odullu, &Odullu::ReklamGoster);
  // The button ends at 1400 and the box starts at 1440, so a notice never covers the button.
  Notice& notice = ortak::NoticeBox(k, kok, "Bildirim", {140, 1440, 800, 170});
  ortak::AdvertNotices(odullu, notice);
  ortak::Speaker(kok).Watch(notice.object());

  // Fills the gap between the card, which ends at 780, and the button at 1180.
  ortak::Yazi(k, kok, "Ipucu", {120, 860, 840, 220}, 48,
              WithNumbers(texts::kMarketHint, {rules::kSkipPrice, rules::kFiftyFiftyPrice}), renk::kSoluk);
}
