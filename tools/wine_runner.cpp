// Runs a Windows download tool under Wine as the Windows program runs it
// (ToolProcess: CreateProcessA from the current folder, a wait without
// time-out), and keeps its whole 32-bit exit code, which Wine would cut to 8
// bits on its way out to Linux:
//
//     talvern-wine-runner.exe <status file> <image> <parameter text>
//
// The status file (a Linux path) receives "<exit code>", or "-1 <error text>"
// when the tool could not be started. The runner ends with the same code.
// It shares its console window with the tool: closing that window ends the
// tool (exit code 0xC000013A, as on Windows), and the runner waits until it
// has written that code down.
#include "platform/ToolProcess.h"
#include "platform/WideText_win32.h"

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

HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr);

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_CLOSE_EVENT)
        return TRUE; // ESC and Ctrl+C are the tool's
    // Windows ends the runner when this returns: first let it write.
    WaitForSingleObject(written, 4000);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: talvern-wine-runner.exe <status file> <image> <parameters>\n");
        return -1;
    }
    const std::string args[3] = {talvern::utf8(argv[1]), talvern::utf8(argv[2]),
                                 talvern::utf8(argv[3])};
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    SetConsoleTitleW((std::wstring(L"dl_kx_pc.exe ") + argv[2]).c_str());
    std::string error;
    const std::int32_t code = talvern::runTool(args[1], args[2], error);
    if (FILE* status = _wfopen(windowsPath(args[0].c_str()).c_str(), L"w")) {
        if (code == -1)
            std::fprintf(status, "-1 %s\n", error.c_str());
        else
            std::fprintf(status, "%d\n", static_cast<int>(code));
        std::fclose(status);
    }
    SetEvent(written);
    return code;
}
