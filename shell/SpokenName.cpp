// SPDX-License-Identifier: MIT
#include "shell/SpokenName.h"

#include "platform/Context.h"
#include "platform/Object.h"
#include "rules/Rules.h"

void SpokenName::Start() { object().accessibleName = name.In(ctx().store.Get(kayit::kDil)); }
