#pragma once

#include <string>
#include <vector>

namespace talvern {

// The names (UTF-8) of the normal and read-only files in a folder: no folders,
// no hidden files (dot-files on POSIX) and no system files (on POSIX: devices,
// sockets, pipes and dangling links). In the order the system gives them.
std::vector<std::string> listFiles(const std::string& folder);

} // namespace talvern
