// SPDX-License-Identifier: MIT
#include "shell/SpokenName.h"

#include "platform/Engine.h"
#include "rules/Rules.h"

void SpokenName::Start() { object().accessibleName = name.In(ctx().store().Get(kayit::kDil)); }
