#include "platform/process/ToolCommand_posix.h"

#include "platform/process/Programs_posix.h"
#include "platform/process/ToolProcess.h"

#include <fstream>
#include <sstream>

namespace talvern::toolcommand {

namespace {

bool isWindowsProgram(const std::string& path) {
    char magic[2] = {};
    std::ifstream(path, std::ios::binary).read(magic, 2);
    return magic[0] == 'M' && magic[1] == 'Z';
}

} // namespace

Command commandFor(const std::string& tool, const std::string& image,
                   const std::string& parameterText, PrivateFolder& privateFolder) {
    std::vector<std::string> words{image};
    std::istringstream numbers(parameterText);
    for (std::string number; numbers >> number;)
        words.push_back(number);
    if (isWindowsProgram(tool)) {
        // wineconsole gives the tool a Windows console window; where there is
        // no display, Wine runs it without one. Our runner (a Windows program)
        // keeps the whole exit code, which Wine alone cuts to 8 bits.
        const bool window = programs::haveDisplay() && !programs::onPath("wineconsole").empty();
        const std::string wine = programs::onPath(window ? "wineconsole" : "wine");
        const std::string runner = programs::helper("talvern-wine-runner.exe");
        if (!wine.empty() && !runner.empty() && !privateFolder.path().empty()) {
            const std::string& folder = privateFolder.path();
            return {wine, {"wine", runner, folder, image, parameterText}, folder, window};
        }
        if (!wine.empty()) {
            words.insert(words.begin(), {"wine", tool});
            return {wine, words, {}, window};
        }
    }
    words.insert(words.begin(), kToolName);
    return {tool, words, {}};
}

} // namespace talvern::toolcommand
