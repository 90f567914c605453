// SPDX-License-Identifier: MIT
#include "shell/Diller.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "rules/Rules.h"

void Diller::DilSec(int dil) {
  ctx().store.Set(kayit::kDil, dil);
  ctx().log.Write(ctx().store.Get(kayit::kDil));
  ctx().scenes.Load(sahne::kAnaMenu);
  if (_ses) _ses->Play();
}
