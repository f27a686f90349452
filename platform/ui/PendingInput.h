#pragma once

// Input that reached the program's windows while the user-interface thread
// was blocked (the download tool's run) would take effect once the thread
// goes on: two clicks on "Start Download" during a run would start two more.
// This drops it.
namespace talvern {

// Throws away the mouse and keyboard input that is waiting for the program's
// windows; nothing else that is waiting is lost.
void discardPendingInput();

} // namespace talvern
