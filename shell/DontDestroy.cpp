// SPDX-License-Identifier: MIT
#include "shell/DontDestroy.h"

#include "platform/Context.h"
#include "platform/Object.h"

// An object that wakes while its tag has another bearer destroys itself.
void KeepFirstOfTag::Awake() {
  if (ctx().world.FindWithTag(tag_).size() > 1) object().Destroy();
  object().KeepAcrossLoads();
}
