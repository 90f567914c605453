// SPDX-License-Identifier: MIT
// The two jokers and the reward gold of a level run.
#include "platform/Context.h"
#include "platform/Object.h"
#include "progress/Player.h"
#include "quiz/SoruKontrol.h"
#include "rules/Rules.h"
#include "services/Odullu.h"

// A joker is bought only for a question the player is looking at: not while
// an answer is being shown, not under a panel, not after the last answer.
bool SoruKontrol::JokerAvailable() const {
  return devam && kacSoruSorduk < rules::kQuestionsPerRun && player && sorusistemObje && sorusistemObje->activeSelf();
}

void SoruKontrol::ShowNotEnoughGold() {
  if (onNotEnoughGold) onNotEnoughGold();
  Click();
}

void SoruKontrol::SoruGec() {
  if (!JokerAvailable()) return;
  if (player->gold() < rules::kSkipPrice) {
    ShowNotEnoughGold();
    return;
  }
  ++skor;
  SkorKayit();
  ++kacSoruSorduk;
  AltinKayit(-rules::kSkipPrice);
  AltinKayit(rules::kGoldPerRightAnswer);
  ButonlarıAcKapat(Gate::Close);
  if (auto dogru = FromLetter(RightLetter())) Efektler(Feedback::Correct, *dogru);
  Progress(Feedback::Correct);
  Invoke(correctPanel_, rules::kPanelDelay);
  Click();
}

void SoruKontrol::CevapEle() {
  if (!JokerAvailable()) return;
  if (player->gold() < rules::kFiftyFiftyPrice) {
    ShowNotEnoughGold();
    return;
  }
  AltinKayit(-rules::kFiftyFiftyPrice);
  std::vector<const AnswerButton*> silinenler;
  for (const AnswerButton& b : cevapButonlari) {
    if (!b.button || b.button->object().name() == RightLetter()) continue;
    b.button->interactable = false;
    if (b.label) b.label->SetText("");
    silinenler.push_back(&b);
  }
  if (!silinenler.empty()) {
    // One of the three wrong options stays, each as likely as the others.
    const AnswerButton& kalan =
        *silinenler[std::size_t(ctx().random.Range(0, rules::kOptionCount - 1)) % silinenler.size()];
    kalan.button->interactable = true;
    if (auto harf = FromLetter(kalan.button->object().name()); harf && kalan.label)
      kalan.label->SetText(OptionText(*harf));
    // A blank button would read as its bare letter, as if dimmed for a while.
    const std::string removed = removedSpoken.In(player->language());
    for (const AnswerButton* b : silinenler)
      if (b != &kalan && !removed.empty())
        b->button->object().accessibleName = b->button->object().name() + ", " + removed;
  }
  if (fiftyFiftyButton) fiftyFiftyButton->interactable = false;
  Click();
}

void SoruKontrol::OdulluReklam(RewardedAdvert istek) {
  switch (istek) {
    case RewardedAdvert::Show:
      // The run asked for the advert, so its reward comes back here.
      if (odulluReklam)
        odulluReklam->ShowFor([this, life = lifetime()] {
          if (!life.expired()) OdulluReklam(RewardedAdvert::Grant);
        });
      break;
    case RewardedAdvert::Grant:
      // Not through AltinKayit: a reward is not reported to the leaderboard.
      if (player) player->AddGold(rules::kAdvertReward);
      break;
  }
}
