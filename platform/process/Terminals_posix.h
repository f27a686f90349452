#pragma once

#include <string>
#include <vector>

// The terminal windows the tool may run in on POSIX, the counterpart of the
// console window that Windows gives a console program: which ones are tried,
// in what order, how each is called, and why so.
//
// Tried: the desktop's own terminal (Debian's x-terminal-emulator), then
// xterm where that is another program. Every terminal Debian ships as
// x-terminal-emulator takes "-e <program> <word>", and nothing else is
// given it. What the terminals do beyond that decides the rest; the
// stand-ins of tests/terminals/ imitate each way, by the name in quotes:
//
//   xterm, xfce4-terminal, lxterminal, terminator, rxvt-unicode, kitty,
//   mlterm, stterm run the words after -e as they are ("faithful").
//   tilix and gnome-terminal join them and parse them again as a shell
//   would ("reparsing"): so the two words are plain paths ([A-Za-z0-9/._-]),
//   and all else travels over the helper's socket.
//   qterminal and sakura refuse -T ("refuses-T"): so no title option; the
//   helper sets the title by an escape sequence.
//   gnome-terminal without D-Bus fails at once ("fails"): the next is tried.
//   A terminal that returns at once and never shows a window ("returns"),
//   or opens a shell instead of the command ("ignores-e"): each try has a
//   deadline from its launch.
//   A terminal slow to start, that runs the command after its deadline
//   ("late"): its socket is gone by then, so the helper runs nothing.
//   konsole kills what runs in it when its window closes ("kills-helper"):
//   the run still ends only with the tool itself.
//   A held xterm, and konsole, tilix, qterminal, sakura or kitty with their
//   close prompt cancelled, keep their window open after the tool
//   ("stays-open"): the result does not wait for the window.
//   konsole names its window "<folder> : <program>" (each stand-in records
//   the name it was given): the helper's link is named after the tool.
namespace talvern::terminals {

// The terminals to try, in order; none without a display.
std::vector<std::string> toTry();

// The words that start a terminal with a program and its one word in it.
std::vector<std::string> commandLine(const std::string& terminal, const std::string& program,
                                     const std::string& word);

} // namespace talvern::terminals
