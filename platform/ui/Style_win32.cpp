#include "platform/ui/Style.h"

namespace talvern {

void useWindowsLook() {
    // Windows' own look: Qt's style for it is the platform's default.
}

} // namespace talvern
