// SPDX-License-Identifier: MIT
#pragma once

namespace pf {
class Automation;
}

namespace pf::net {

class ServerGameServices;

// The driver's "services" verb for the server's client:
//   services                 the client's state (never the secret)
//   services wait [SECONDS]  waits, in real time, for the requests in flight
//                            and runs the frames their answers reach
//   services rename NAME     asks for NAME, as a typed name would
void AddServerCommands(Automation& driver, ServerGameServices& services);

}  // namespace pf::net
