// Stands in for the download tool in tests. Records its current folder and
// its arguments as its C runtime split them, one a line (UTF-8; a backslash,
// line feed or carriage return in a word written as \\, \n, \r), in the file
// FAKE_TOOL_RECORD names, and that file with ".done" added when it ends, reads its standard input
// to the end when FAKE_TOOL_READ_INPUT is set (a tool that waits for keys), and adds a line to the
// file FAKE_TOOL_RUNS names, if given, at each run; ignores the hang-up of its window when
// FAKE_TOOL_IGNORE_HUP is set; waits FAKE_TOOL_SLEEP_MS milliseconds, if given; then exits with the
// code FAKE_TOOL_EXIT names, or (POSIX) dies by the signal FAKE_TOOL_SIGNAL names.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string escaped(const std::string& word) {
    std::string out;
    for (char c : word) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

int end(int code) {
    if (const char* path = std::getenv("FAKE_TOOL_RECORD"))
        if (FILE* f = std::fopen((std::string(path) + ".done").c_str(), "wb"))
            std::fclose(f);
    return code;
}

int record(const std::vector<std::string>& words) {
    if (const char* path = std::getenv("FAKE_TOOL_RECORD")) {
        if (FILE* f = std::fopen(path, "wb")) {
            const auto folder = std::filesystem::current_path().u8string();
            std::fprintf(f, "%s\n", reinterpret_cast<const char*>(folder.c_str()));
            for (const std::string& word : words)
                std::fprintf(f, "%s\n", escaped(word).c_str());
            std::fclose(f);
        }
    }
    if (const char* path = std::getenv("FAKE_TOOL_RUNS"))
        if (FILE* f = std::fopen(path, "ab")) {
            std::fputs("ran\n", f);
            std::fclose(f);
        }
#ifdef SIGHUP
    if (std::getenv("FAKE_TOOL_IGNORE_HUP"))
        std::signal(SIGHUP, SIG_IGN);
#endif
    if (std::getenv("FAKE_TOOL_READ_INPUT"))
        while (std::getchar() != EOF) {
        }
    if (const char* sleep = std::getenv("FAKE_TOOL_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
    if (const char* sig = std::getenv("FAKE_TOOL_SIGNAL")) {
        end(0);
        std::signal(std::atoi(sig), SIG_DFL);
        std::raise(std::atoi(sig));
    }
    const char* code = std::getenv("FAKE_TOOL_EXIT");
    return end(code ? std::atoi(code) : 0);
}

} // namespace

#ifdef _WIN32
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string word(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), size, nullptr, nullptr);
        words.push_back(word);
    }
    return record(words);
}
#else
int main(int argc, char** argv) {
    return record(std::vector<std::string>(argv, argv + argc));
}
#endif
