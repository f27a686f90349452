#pragma once

#include <cstdint>
#include <string>

// What the main window needs to know of a listed file when it is clicked:
// whether it is (still) a plain file, and its size. A name in the list may
// have become a pipe, a device or a folder since the list was read; opening
// such a thing could block the program for good, so nothing here ever waits.
namespace talvern {

enum class FileKind {
    Plain,      // a plain file, opened for reading: its size is known
    Missing,    // gone, or no plain file (folder, pipe, device, socket)
    Unreadable, // a plain file that cannot be opened for reading
};

struct FileProbe {
    FileKind kind;
    std::int64_t size; // bytes, for a plain file
};

// Looks at a file by its name (UTF-8; relative to the current folder).
FileProbe probeFile(const std::string& name);

} // namespace talvern
