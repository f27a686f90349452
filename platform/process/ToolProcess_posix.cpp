// The tool on POSIX: ./dl_kx_pc.exe from the current folder, in a terminal
// window of its own where there is a display and a terminal comes up (the
// counterpart of the console window that Windows gives a console program),
// else on its own with nothing to read from. A Windows program (one that
// starts with "MZ") runs through Wine, in a Windows console window of its own
// (wineconsole) where there is a display. The wait has no time-out.
#include "platform/process/ToolProcess.h"

#include "platform/process/PrivateFolder_posix.h"
#include "platform/process/Programs_posix.h"
#include "platform/process/RunnerWatch_posix.h"
#include "platform/process/Spawn_posix.h"
#include "platform/process/TerminalRun_posix.h"
#include "platform/process/Terminals_posix.h"
#include "platform/process/ToolCommand_posix.h"
#include "platform/process/ToolReport_posix.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace talvern {

namespace {

std::string currentFolder() {
    std::string folder(4096, '\0');
    return ::getcwd(folder.data(), folder.size()) ? folder.c_str() : ".";
}

std::int32_t runAlone(const toolcommand::Command& command, std::string& errorText) {
    int error = 0;
    const pid_t pid = spawn::alone(command.program, command.words, command.windowOfItsOwn, error);
    if (pid < 0) {
        errorText = toolreport::startErrorText(error);
        return -1;
    }
    const int status = spawn::waitFor(pid);
    if (status < 0) {
        errorText = toolreport::startErrorText(0);
        return -1;
    }
    return toolreport::resultOf(toolreport::endOfWaitStatus(status), errorText);
}

std::int32_t runInTerminalOrAlone(const toolcommand::Command& command, const std::string& image,
                                  const std::string& privateFolder, std::string& errorText) {
    if (!command.windowOfItsOwn && programs::haveDisplay()) {
        const toolreport::Request request{
            command.program, command.words, currentFolder(),
            toolreport::safeTitle(std::string(kToolName) + " " + image)};
        if (const auto result =
                terminalrun::run(terminals::toTry(), request, privateFolder, errorText))
            return *result;
        // The technician would wait for a window that never comes.
        std::fprintf(stderr,
                     "%s: kein Terminal ließ sich öffnen (x-terminal-emulator, xterm); "
                     "das Programm läuft ohne Fenster\n",
                     kToolName);
    }
    return runAlone(command, errorText);
}

} // namespace

std::int32_t runTool(const std::string& image, const std::string& parameterText,
                     std::string& errorText) {
    // The current folder only: "./" keeps the start from searching anywhere else.
    const std::string tool = std::string("./") + kToolName;
    struct stat st {};
    if (::stat(tool.c_str(), &st) != 0) {
        errorText = toolreport::startErrorText(ENOENT);
        return -1;
    }
    PrivateFolder folder; // made only where a terminal or a Windows tool needs it
    const toolcommand::Command command =
        toolcommand::commandFor(tool, image, parameterText, folder);
    if (command.runFolder.empty())
        return runInTerminalOrAlone(command, image, folder.path(), errorText);
    // A Windows tool: its run ends with the tool itself, not with whichever
    // of Wine's processes before it ends first.
    RunnerWatch watch(command.runFolder);
    if (watch.error() != 0) {
        errorText = toolreport::startErrorText(watch.error());
        return -1;
    }
    const std::int32_t result = runInTerminalOrAlone(command, image, folder.path(), errorText);
    return watch.settle(result, errorText);
}

} // namespace talvern
