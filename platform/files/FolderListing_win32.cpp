/*
 * Lists a Windows folder by searching "<folder>\*" with FindFirstFileW and FindNextFileW. Each
 * entry that is not marked directory, hidden or system is kept, converted to UTF-8.
 */
#include "platform/files/FolderListing.h"

#include "platform/text/WideText_win32.h"

#include <windows.h>

namespace talvern {

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((wide(folder) + L"\\*").c_str(), &found);
    // A folder that cannot be searched gives an empty list.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    const DWORD excluded = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        if (!(found.dwFileAttributes & excluded))
            names.push_back(utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

} // namespace talvern
