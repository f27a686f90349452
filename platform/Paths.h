#pragma once

#include <string>

namespace talvern {

// Characters that end a folder part of a path on this platform.
extern const char* const kPathSeparators;

// The part of a path after its last separator; the whole path when it has none.
std::string bareFileName(const std::string& path);

} // namespace talvern
