// Runs a Windows download tool under Wine as the Windows program runs it
// (ToolProcess: CreateProcessA from the current folder, a wait without
// time-out), and keeps its whole 32-bit exit code, which Wine would cut to 8
// bits on its way out to Linux:
//
//     talvern-wine-runner.exe <status file> <image> <parameter text>
//
// The status file (a Linux path) receives the status line of
// platform/process/ToolReport.h. The runner ends with the same code. It shares its
// console window with the tool: closing that window ends the tool (exit code
// 0xC000013A, as on Windows). The runner then waits a little for the tool's
// own end to be written down; where the tool has not ended by then, it writes
// the console's closing itself, so that no closed window passes for success.
#include "platform/process/ToolProcess.h"
#include "platform/process/ToolReport.h"
#include "platform/text/WideText_win32.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Wine's own way from a Linux path to a Windows one; the path as it is where
// that is missing (not under Wine).
std::wstring windowsPath(const char* linuxPath) {
    using Convert = wchar_t* (*)(const char*);
    const auto convert = reinterpret_cast<Convert>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name"));
    if (wchar_t* path = convert ? convert(linuxPath) : nullptr) {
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

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: talvern-wine-runner.exe <status file> <image> <parameters>\n");
        return -1;
    }
    statusPath = windowsPath(talvern::utf8(argv[1]).c_str());
    const std::string image = talvern::utf8(argv[2]);
    const std::string parameters = talvern::utf8(argv[3]);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    SetConsoleTitleW(
        talvern::wide(talvern::toolreport::safeTitle("dl_kx_pc.exe " + image)).c_str());
    std::string error;
    const std::int32_t code = talvern::runTool(image, parameters, error);
    writeStatus(code, error);
    SetEvent(toolEnded);
    return code;
}
