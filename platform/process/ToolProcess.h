#pragma once

#include <cstdint>
#include <string>

// The external download tool: started from the current folder only, handed
// the image's name and the parameter text, and awaited without time-out.
namespace talvern {

extern const char* const kToolName; // "dl_kx_pc.exe"

// The command text: the image's name, one blank, the parameter text. A name
// that holds blanks, tabs or quotes is quoted by the C runtime's rules, so
// that it reaches the tool as one word and cannot shift the settings after it.
std::string commandText(const std::string& image, const std::string& parameterText);

// Runs the tool and waits for it. Answers its exit code, or -1 with the error
// text when it could not be started ("No such file or directory" when there is
// no dl_kx_pc.exe in the current folder). A tool ended by a signal (POSIX)
// answers -(128 + signal number), never -1.
std::int32_t runTool(const std::string& image, const std::string& parameterText,
                     std::string& errorText);

} // namespace talvern
