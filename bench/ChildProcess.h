#pragma once

#include <string>
#include <vector>

// What a start-up benchmark needs of the system, on POSIX and on Windows.
namespace bench {

// The benchmark's own program file.
std::string selfPath();

// Starts the program with one argument and reads what it prints, a line at a
// time; each line comes with the seconds from the start to its arrival.
struct Line {
    std::string text;
    double seconds;
};
std::vector<Line> runAndRead(const std::string& program, const std::string& argument);

// The most memory the process has held at once, in kibibytes.
long peakKilobytes();

// A fresh folder to work in, made the current one; and its removal.
std::string enterScratchFolder();
void removeFolder(const std::string& folder);

} // namespace bench
