// The tool on Windows: CreateProcessA from the current folder, and a wait
// without time-out.
#include "platform/process/ToolProcess.h"
#include "platform/process/ToolReport.h"
#include "platform/text/WideText_win32.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>
#include <windows.h>

namespace talvern {

namespace {

// The C runtime's error for a failed CreateProcessA, whose text the run
// reports (toolreport::startErrorText): three system errors have their own,
// every other one is "Exec format error".
int createError(DWORD error) {
    switch (error) {
    case ERROR_INVALID_FUNCTION:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
        return ENOMEM;
    case ERROR_NO_PROC_SLOTS:
        return EAGAIN;
    default:
        return ENOEXEC;
    }
}

// The program's texts are UTF-8; the "A" functions take the ANSI code page.
std::string toAnsi(const std::string& utf8) {
    const std::wstring text = wide(utf8);
    const int narrow =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(narrow > 0 ? narrow : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), narrow, nullptr, nullptr);
    ansi.resize(std::strlen(ansi.c_str()));
    return ansi;
}

} // namespace

std::int32_t runTool(const std::string& image, const std::string& parameterText,
                     std::string& errorText) {
    // The current folder only: a name without a folder.
    if (GetFileAttributesA(kToolName) == INVALID_FILE_ATTRIBUTES) {
        errorText = toolreport::startErrorText(ENOENT);
        return -1;
    }
    char shortName[MAX_PATH];
    const DWORD shortLength = GetShortPathNameA(kToolName, shortName, MAX_PATH);
    const std::string firstWord =
        shortLength > 0 && shortLength < MAX_PATH ? std::string(shortName) : kToolName;

    std::vector<char> commandLine;
    try {
        const std::string text = firstWord + ' ' + toAnsi(commandText(image, parameterText));
        commandLine.assign(text.begin(), text.end());
        commandLine.push_back('\0');
    } catch (const std::bad_alloc&) {
        errorText = toolreport::startErrorText(ENOMEM);
        return -1;
    }

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(kToolName, commandLine.data(), &inheritable, &inheritable, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        errorText = toolreport::startErrorText(createError(GetLastError()));
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    const auto result = static_cast<std::int32_t>(code);
    if (result == -1) // a tool that ends with -1 looks like a failed start
        errorText = std::strerror(errno);
    return result;
}

} // namespace talvern
