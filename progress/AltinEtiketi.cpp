// SPDX-License-Identifier: MIT
#include "progress/AltinEtiketi.h"

#include "platform/Context.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "rules/Rules.h"

void AltinEtiketi::Yaz() {
  int altin = ctx().store.Get(kayit::kAltin);
  // ilk_ forces the first write even if the stored gold equals the initial -1; later calls write
  // only a change.
  if (!ilk_ && altin == gosterilen_) return;
  ilk_ = false;
  gosterilen_ = altin;
  if (auto* l = object().Get<pf::Label>()) l->SetText(std::to_string(altin));
}
