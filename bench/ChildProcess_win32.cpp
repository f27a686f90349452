/*
 * Implements the same helpers on Windows with an anonymous pipe and CreateProcessA. runAndRead
 * closes its own copy of the write end after the start, so ReadFile fails or returns nothing once
 * the child has ended, and the loop stops. The scratch folder is named after this process's id;
 * create_directories also accepts one that already exists.
 */
#include "ChildProcess.h"

#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace bench {

std::string selfPath() {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return self;
}

std::vector<Line> runAndRead(const std::string& program, const std::string& argument) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inheritable, 0))
        std::exit(2);
    // The child inherits only the write end; the read end stays with this process.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // The program path is quoted so that spaces in it keep it one token; the argument goes in as
    // it is.
    std::string commandLine = "\"" + program + "\" " + argument;
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        std::exit(2);
    CloseHandle(write);
    std::vector<Line> lines;
    std::string pending;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        pending.append(buffer, got);
        // Reads come in pieces of any size, so bytes wait in pending until a newline completes a
        // line. A read of "a\nb" gives one entry "a\n" and keeps "b" for the next read. Text after
        // the last newline is dropped.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lines.push_back(
                {pending.substr(0, end + 1),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
            pending.erase(0, end + 1);
        }
    }
    CloseHandle(read);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return lines;
}

long peakKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // The peak working set comes in bytes; divided by 1024 it is in kibibytes, as on POSIX.
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

std::string enterScratchFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("talvern-bench-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return folder.string();
}

void removeFolder(const std::string& folder) {
    // The folder is left first, since Windows does not remove a folder that a process has as its
    // current one.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}

} // namespace bench
