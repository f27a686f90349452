#include "platform/files/FileProbe.h"

#include "platform/text/WideText_win32.h"

#include <windows.h>

namespace talvern {

FileProbe probeFile(const std::string& name) {
    const std::wstring path = wide(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {FileKind::Missing, 0};
    // A name like "COM1.dat" is the serial port itself on older Windows: only
    // what turns out to be a file on a disk counts. Overlapped, so that no
    // device can hold the open.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {FileKind::Unreadable, 0};
    LARGE_INTEGER size{};
    const bool plain = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size);
    CloseHandle(file);
    return plain ? FileProbe{FileKind::Plain, size.QuadPart} : FileProbe{FileKind::Missing, 0};
}

} // namespace talvern
