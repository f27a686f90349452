#pragma once

#include <string>

// Where the programs that a run starts are found on POSIX: the desktop's
// display, the PATH as a shell searches it, and the helpers that ship beside
// the program.
namespace talvern::programs {

// Whether there is a display to show a window on (X11 or Wayland).
bool haveDisplay();

// A program on the PATH, as the shell would find it; empty when there is none.
std::string onPath(const std::string& name);

// One of our helpers: beside the program, or where the package puts them
// (../libexec/talvern-download); empty when there is none.
std::string helper(const std::string& name);

} // namespace talvern::programs
