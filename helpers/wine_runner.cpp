// Runs a Windows download tool under Wine as the Windows program runs it
// (ToolProcess: CreateProcessA from the current folder, a wait without
// time-out), and keeps its whole 32-bit exit code, which Wine would cut to 8
// bits on its way out to Linux:
//
//     talvern-wine-runner.exe <run folder> <image> <parameter text>
//
// The run folder (a Linux path, the program's own) holds what the program
// and the runner share (platform/process/ToolReport.h): the status file,
// which receives the tool's end; the FIFO "alive", which the runner holds
// open and the tool inherits, so that the program waits for the tool itself
// whatever dies between them; and the FIFO "go", the program's leave to start
// the tool, without which the runner starts nothing.
//
// The runner ends with the tool's code. It shares its console window with the
// tool: closing that window ends the tool (exit code 0xC000013A, as on
// Windows). The runner then waits a little for the tool's own end to be
// written down; where the tool has not ended by then, it writes the console's
// closing itself, so that no closed window passes for success.
#include "platform/process/ToolProcess.h"
#include "platform/process/ToolReport.h"
#include "platform/text/WideText_win32.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Wine's own way from a Linux path to a Windows one; the path as it is where
// that is missing (not under Wine).
std::wstring windowsPath(const std::string& linuxPath) {
    using Convert = wchar_t* (*)(const char*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (wchar_t* path = convert ? convert(linuxPath.c_str()) : nullptr) {
        std::wstring result(path);
        HeapFree(GetProcessHeap(), 0, path);
        return result;
    }
    return talvern::wide(linuxPath);
}

std::wstring statusPath;
volatile LONG statusWritten = 0;

// The first word wins: the tool's end, or the console's closing.
void writeStatus(std::int32_t code, const std::string& error) {
    if (InterlockedExchange(&statusWritten, 1) != 0)
        return;
    if (FILE* status = _wfopen(statusPath.c_str(), L"w")) {
        std::fprintf(status, "%s\n", talvern::toolreport::statusLine(code, error).c_str());
        std::fclose(status);
    }
}

HANDLE toolEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
        return TRUE; // ESC and Ctrl+C are the tool's
    // Windows ends the runner when this returns: first let the tool's end be
    // written, if it comes in time.
    if (WaitForSingleObject(toolEnded, 3000) != WAIT_OBJECT_0)
        writeStatus(talvern::toolreport::kConsoleClosed, {});
    return TRUE;
}

// Opens the watch's end that the tool inherits, then takes the leave to start
// it. False: the program no longer watches, and nothing may start.
bool watchedByTheProgram(const std::string& folder) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // Held until the runner ends; the tool's copy until the tool ends.
    const HANDLE alive =
        CreateFileW(windowsPath(folder + "/" + talvern::toolreport::kRunnerAlive).c_str(),
                    GENERIC_WRITE, share, &inherited, OPEN_EXISTING, 0, nullptr);
    if (alive == INVALID_HANDLE_VALUE)
        return false;
    const HANDLE go =
        CreateFileW(windowsPath(folder + "/" + talvern::toolreport::kRunnerGo).c_str(),
                    GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (go == INVALID_HANDLE_VALUE)
        return false;
    char leave = 0;
    DWORD read = 0;
    const bool given = ReadFile(go, &leave, 1, &read, nullptr) && read == 1;
    CloseHandle(go);
    return given;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: talvern-wine-runner.exe <run folder> <image> <parameters>\n");
        return -1;
    }
    const std::string folder = talvern::utf8(argv[1]);
    statusPath = windowsPath(folder + "/" + talvern::toolreport::kRunnerStatus);
    const std::string image = talvern::utf8(argv[2]);
    const std::string parameters = talvern::utf8(argv[3]);
    if (!watchedByTheProgram(folder))
        return -1;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    SetConsoleTitleW(
        talvern::wide(talvern::toolreport::safeTitle("dl_kx_pc.exe " + image)).c_str());
    std::string error;
    const std::int32_t code = talvern::runTool(image, parameters, error);
    writeStatus(code, error);
    SetEvent(toolEnded);
    return code;
}
