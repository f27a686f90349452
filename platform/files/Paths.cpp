/*
 * Cuts a path after its last platform separator; on Windows "C:x.dat" gives "x.dat".
 */
#include "platform/files/Paths.h"

namespace talvern {

std::string bareFileName(const std::string& path) {
    const auto cut = path.find_last_of(kPathSeparators);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace talvern
