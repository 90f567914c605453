#pragma once

#include <cstdint>

#include "platform/Component.h"

class SoruKontrol;

enum class HangiBtn : std::int32_t { A = 0, B = 1, C = 2, D = 3 };

// Turns a tap on an answer button into its letter.
class CevapBtn : public pf::Component, public pf::PointerClickHandler {
 public:
  SoruKontrol* sk = nullptr;
  HangiBtn hangiButon = HangiBtn::A;
  void OnPointerClick() override;
};
