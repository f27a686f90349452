#pragma once

#include <string>

namespace talvern {

// The key that keeps the three settings, below HKEY_LOCAL_MACHINE: the
// branch's path joined with the key's own name. The leading "\" makes it
// absolute, relative to the root key.
inline std::string settingsKey() {
    return std::string("\\software\\talvern\\loader\\") + "Loader_Key";
}

} // namespace talvern
