#include "platform/Fonts.h"

namespace talvern {

bool loadDesignedFont() {
    return true; // one of Windows' own faces
}

} // namespace talvern
