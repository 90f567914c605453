// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "quiz/BankColumn.h"
#include "quiz/HangiBtn.h"

// The rules' feedback codes: "d" right, "y" wrong.
enum class Feedback { Correct, Wrong };
// The rules' answer-gate codes: "a" opens the gate, "k" closes it.
enum class Gate { Open, Close };

// Drawn beside every feedback colour, so that right and wrong never rest on
// colour alone: on the pressed button (its children named after them) and
// in the progress cell.
inline constexpr std::string_view kRightMark = "\u2713";  // ✓
inline constexpr std::string_view kWrongMark = "\u2717";  // ✗
inline constexpr std::string_view kRightMarkName = "Dogru";
inline constexpr std::string_view kWrongMarkName = "Yanlis";
inline std::string_view Mark(Feedback f) { return f == Feedback::Correct ? kRightMark : kWrongMark; }

class Player;

// The parts of one answer button, as the scene made them.
struct AnswerButton {
  pf::Button* button = nullptr;
  pf::Image* image = nullptr;
  pf::Label* label = nullptr;   // the option's text
  pf::Object* right = nullptr;  // the marks beside the feedback colour
  pf::Object* wrong = nullptr;
};

// What both quiz modes share: the bank of the stored language, the question
// label, the four answer buttons and the look of the feedback on them. Each
// mode adds only its own rules of drawing, judging and finishing.
class QuizRun : public pf::Component {
 public:
  // Wired in the scene.
  Player* player = nullptr;
  std::vector<AnswerButton> cevapButonlari;  // position i shows letter i
  pf::Label* soruText = nullptr;
  pf::Color dogruRenk, yanlisRenk, normalRenk;
  const pf::Sprite* butonBg = nullptr;

  // Takes one answer; the CevapBtn of every answer button calls it.
  virtual void CevapKontrol(HangiBtn cevap) = 0;

  // The run as it stands, for tests and tools.
  int kacinciSoru = 0;  // bank index of the question on screen
  int kacSoruSorduk = 0;
  int skor = 0;

 protected:
  // Keeps the bank of the stored language; false when its code selects none.
  bool LoadBank();
  // Puts bank entry `indeks` on screen: the question and, on button i, part
  // i of its options.
  void ShowQuestion(int indeks);
  // Every answer button interactable, in the idle colour and picture and
  // named by its option; the labels are left to the next question.
  void NormaleDondur();
  // The flat feedback colour on every button named by `cevap`; returns how
  // many there were.
  int Paint(HangiBtn cevap, Feedback f);
  pf::Color ColourOf(Feedback f) const { return f == Feedback::Correct ? dogruRenk : yanlisRenk; }
  // Judged by the letter, exactly as the bank spells it.
  bool IsRight(HangiBtn cevap) const;
  std::string_view RightLetter() const;
  // The text of one option of the question on screen, as its button shows it.
  std::string OptionText(HangiBtn cevap) const;
  // Shows the mark of `f` on the button and hides the other; none for idle.
  static void ShowMark(const AnswerButton& b, const Feedback* f);

 private:
  const BankColumn* sorular = nullptr;
  const BankColumn* cevaplar = nullptr;
  const BankColumn* dogruCevaplar = nullptr;
};
