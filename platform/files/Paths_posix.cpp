#include "platform/files/Paths.h"

namespace talvern {
// Only "/" divides a POSIX path: a backslash or colon is part of a file name.
const char* const kPathSeparators = "/";
const bool kFileNamesIgnoreCase = false;
} // namespace talvern
