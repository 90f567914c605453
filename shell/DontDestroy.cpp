// SPDX-License-Identifier: MIT
#include "shell/DontDestroy.h"

#include "platform/Engine.h"

void KaliciNesne::Awake() {
  if (ctx().FindWithTag(tag_).size() > 1) object().Destroy();
  object().KeepAcrossLoads();
}
