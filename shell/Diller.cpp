// SPDX-License-Identifier: MIT
#include "shell/Diller.h"

#include "platform/Engine.h"
#include "rules/Rules.h"

void Diller::DilSec(int dil) {
  ctx().store().Set(kayit::kDil, dil);
  ctx().log().Write(ctx().store().Get(kayit::kDil));
  ctx().scenes().Load(sahne::kAnaMenu);
  if (_ses) _ses->Play();
}
