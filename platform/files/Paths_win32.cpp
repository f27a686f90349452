#include "platform/files/Paths.h"

namespace talvern {
// A drive prefix ("C:name") ends at its colon; Windows accepts both slashes.
const char* const kPathSeparators = "\\/:";
const bool kFileNamesIgnoreCase = true;
} // namespace talvern
