// SPDX-License-Identifier: MIT
#pragma once

namespace pf {

class Automation;
class SimAdClient;
class SimGameServices;

// Adds the driver's "ads" and "services" commands. Either client may be
// null; its command then answers with an error that says so.
void AddSimCommands(Automation& driver, SimAdClient* ads, SimGameServices* services);

}  // namespace pf
