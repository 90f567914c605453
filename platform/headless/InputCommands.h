// SPDX-License-Identifier: MIT
#pragma once

namespace pf {

class Automation;
class Engine;

// The driver's raw input verbs: `key NAME`, `tap X Y`, `suspend`, `resume`.
// Each delivers what a back-end would and runs that frame.
void AddInputCommands(Automation& driver, Engine& engine);

}  // namespace pf
