#pragma once

#include <string>

namespace talvern {

// Characters that end a folder part of a path on this platform.
extern const char* const kPathSeparators;

// Whether the file system tells file names apart by case: Windows does not,
// so "a.dat" and "A.DAT" are one file there; on POSIX they are two.
extern const bool kFileNamesIgnoreCase;

// The part of a path after its last separator; the whole path when it has none.
std::string bareFileName(const std::string& path);

} // namespace talvern
