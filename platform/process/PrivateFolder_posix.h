#pragma once

#include <string>

namespace talvern {

// A folder of the program's own for one run of the tool (the socket of the
// terminal helper, the Windows runner's status file), readable by nobody
// else, removed with everything in it when the run ends. Its path holds only
// letters, digits and "/._-", so that it passes any terminal's parsing as it
// is. Folders of earlier runs whose program has died are cleared at the
// first run.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Made when first asked for; empty when none could be made.
    const std::string& path();

    // Folders like ours in the temporary folder whose program no longer runs.
    static void clearAbandoned();

private:
    bool made_ = false;
    std::string path_;
};

} // namespace talvern
