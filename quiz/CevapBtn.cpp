#include "quiz/CevapBtn.h"

#include "platform/Button.h"
#include "platform/Object.h"
#include "quiz/SoruKontrol.h"

void CevapBtn::OnPointerClick() {
  // A removed option is blank and disabled: a tap on it is no answer.
  if (auto* b = object().Get<pf::Button>(); b && !b->interactable) return;
  if (!sk) return;
  switch (hangiButon) {
    case HangiBtn::A: sk->CevapKontrol("A"); break;
    case HangiBtn::B: sk->CevapKontrol("B"); break;
    case HangiBtn::C: sk->CevapKontrol("C"); break;
    case HangiBtn::D: sk->CevapKontrol("D"); break;
  }
}
