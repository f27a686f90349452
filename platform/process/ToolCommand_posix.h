#pragma once

#include "platform/process/PrivateFolder_posix.h"

#include <string>
#include <vector>

// What is started for one run of the tool on POSIX: the tool itself, or, for
// a Windows program, Wine with our runner.
namespace talvern::toolcommand {

struct Command {
    std::string program;            // the file to run
    std::vector<std::string> words; // its words, its own name first
    std::string runFolder;          // the Windows-side runner's (RunnerWatch); empty without it
    bool windowOfItsOwn = false;    // wineconsole: makes its own window, no terminal wanted
};

// The command for ./dl_kx_pc.exe with this image and parameter text. Every
// word is an argument of its own: the image's name, whatever it holds, is one
// of them, followed by the numbers of the parameter text. A Windows tool runs
// through our runner, which works in privateFolder.
Command commandFor(const std::string& tool, const std::string& image,
                   const std::string& parameterText, PrivateFolder& privateFolder);

} // namespace talvern::toolcommand
