// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace pf {

// Hands a web link to the desktop's opener (xdg-open) as one argument of an
// argument vector: no shell ever sees the address. Returns false with a
// reason when the opener could not be started.
bool OpenLinkWithDesktop(const std::string& url, std::string& why);

}  // namespace pf
