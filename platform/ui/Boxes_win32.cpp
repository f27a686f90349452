// The message box on Windows: Windows' own. Task-modal, so that the
// program's other windows take no input while it is open, and brought to the
// foreground, since some boxes come before any window of the program is shown.
#include "platform/ui/Boxes.h"

#include <windows.h>

namespace talvern {

namespace {

UINT iconStyle(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return MB_ICONINFORMATION;
    case BoxIcon::Stop:
        return MB_ICONSTOP;
    case BoxIcon::None:
        break;
    }
    return 0;
}

} // namespace

BoxAnswer messageBox(const QString& text, const QString& caption, BoxIcon icon,
                     BoxButtons buttons) {
    const UINT style = iconStyle(icon) | (buttons == BoxButtons::OkCancel ? MB_OKCANCEL : MB_OK) |
                       MB_TASKMODAL | MB_SETFOREGROUND;
    const int answer = MessageBoxW(
        nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
        caption.isNull() ? nullptr : reinterpret_cast<const wchar_t*>(caption.utf16()), style);
    return answer == IDOK ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

} // namespace talvern
