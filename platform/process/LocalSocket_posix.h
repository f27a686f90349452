#pragma once

#include <optional>
#include <string>

// The Unix socket between the program and its terminal helper: set up, and
// bytes read and written whole (what they say is platform/process/ToolReport's).
// A peer that went away is an answer (nullopt, false), never a signal.
namespace talvern::localsocket {

int listenAt(const std::string& path);  // -1 when it cannot
int connectTo(const std::string& path); // -1 when no one listens there

bool writeAll(int fd, const std::string& bytes);
// One line without its line end; nullopt at the end of the stream, on an
// error, or for a line longer than the limit.
std::optional<std::string> readLine(int fd, std::size_t limit = 4096);
std::optional<std::string> readExactly(int fd, std::size_t count);

} // namespace talvern::localsocket
