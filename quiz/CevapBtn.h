// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Component.h"
#include "quiz/HangiBtn.h"

class QuizRun;

// Turns a tap on an answer button into its answer, in either quiz mode.
class CevapBtn : public pf::Component, public pf::PointerClickHandler {
 public:
  QuizRun* run = nullptr;
  HangiBtn hangiButon = HangiBtn::A;
  void OnPointerClick() override;
};
