// SPDX-License-Identifier: MIT
#pragma once

namespace pf {

// A hang-up (the terminal was closed), a quit key, an interrupt and a
// termination all ask the game to end as closing its window does: the
// frame loop stops, the record gets its bounded last flush, and the process
// exits. A driver blocked on its standard input is woken and finds it at
// its end. A second signal of the same kind ends the process at once, as
// the player then asks. A write to a reader that went away fails instead
// of ending the game.
void CatchQuitSignals();
bool QuitSignalled();

}  // namespace pf
