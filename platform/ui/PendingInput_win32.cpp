// Windows keeps the input for a thread's windows in the thread's message
// queue: taking it out there, before anything dispatches it, drops it.
#include "platform/ui/PendingInput.h"

#include <windows.h>

namespace talvern {

void discardPendingInput() {
    const UINT ranges[][2] = {
        {WM_KEYFIRST, WM_KEYLAST},
        {WM_MOUSEFIRST, WM_MOUSELAST},
        {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}, // the caption's buttons, the system menu
    };
    MSG message;
    for (const auto& range : ranges)
        while (PeekMessageW(&message, nullptr, range[0], range[1], PM_REMOVE | PM_NOYIELD)) {
        }
}

} // namespace talvern
