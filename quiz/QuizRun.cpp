// SPDX-License-Identifier: MIT
#include "quiz/QuizRun.h"

#include "platform/Object.h"
#include "progress/Player.h"
#include "quiz/BankChoice.h"
#include "quiz/SplitOptions.h"
#include "rules/Rules.h"

// Connects the bank of the player's language to the question label and the answer buttons.
// LoadBank must have returned true before a question is shown or judged, because the other methods
// dereference its column pointers. ShowQuestion sets kacinciSoru, and RightLetter and OptionText
// look up that same entry, so judging follows the question on screen.
bool QuizRun::LoadBank() {
  auto banka = BankFor(player ? player->language() : 0);
  if (!banka) return false;
  sorular = banka->Sorular;
  cevaplar = banka->Cevaplar;
  dogruCevaplar = banka->DogruCevaplar;
  return true;
}

void QuizRun::ShowQuestion(int indeks) {
  kacinciSoru = indeks;
  if (soruText) soruText->SetText(std::string((*sorular)[std::size_t(indeks)]));
  auto parcalar = SplitOptions((*cevaplar)[std::size_t(indeks)]);
  // With fewer parts than buttons, the remaining labels keep the previous question's text.
  for (std::size_t i = 0; i < cevapButonlari.size() && i < parcalar.size(); ++i)
    if (cevapButonlari[i].label) cevapButonlari[i].label->SetText(parcalar[i]);
}

void QuizRun::NormaleDondur() {
  for (const AnswerButton& b : cevapButonlari) {
    if (b.button) {
      b.button->interactable = true;
      b.button->object().accessibleName.clear();  // its option names it again
    }
    if (b.image) {
      b.image->color = normalRenk;
      b.image->sprite = butonBg;
    }
    ShowMark(b, nullptr);
  }
}

// A null `f` fails both tests and so hides both marks, which is how NormaleDondur clears them.
void QuizRun::ShowMark(const AnswerButton& b, const Feedback* f) {
  if (b.right) b.right->SetActive(f && *f == Feedback::Correct);
  if (b.wrong) b.wrong->SetActive(f && *f == Feedback::Wrong);
}

int QuizRun::Paint(HangiBtn cevap, Feedback f) {
  int n = 0;
  for (const AnswerButton& b : cevapButonlari) {
    // Found by object name, not position; 0 is returned if no button bears the letter.
    if (!b.button || b.button->object().name() != Letter(cevap)) continue;
    if (b.image) {
      b.image->sprite = nullptr;
      b.image->color = ColourOf(f);
    }
    ShowMark(b, &f);
    ++n;
  }
  return n;
}

std::string_view QuizRun::RightLetter() const { return (*dogruCevaplar)[std::size_t(kacinciSoru)]; }

bool QuizRun::IsRight(HangiBtn cevap) const { return Letter(cevap) == RightLetter(); }

std::string QuizRun::OptionText(HangiBtn cevap) const {
  auto parcalar = SplitOptions((*cevaplar)[std::size_t(kacinciSoru)]);
  // An entry with too few parts yields an empty text instead of reading past the end.
  return Index(cevap) < parcalar.size() ? parcalar[Index(cevap)] : std::string();
}
