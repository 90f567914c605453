#include "shell/UILang.h"

#include "platform/Engine.h"
#include "platform/Label.h"
#include "progress/Kayit.h"

void UILang::Start() {
  auto* label = object().Get<pf::Label>();
  if (!label) return;
  auto& store = ctx().store();
  if (store.Get(kayit::kDil) == 1)
    label->SetText(TR);
  else if (store.Get(kayit::kDil) == 2)
    label->SetText(EN);
  else if (store.Get(kayit::kDil) == 3)
    label->SetText(ES);
  else if (store.Get(kayit::kDil) == 4)
    label->SetText(FR);
}
