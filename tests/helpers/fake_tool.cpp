// Stands in for the download tool in tests. Records its current folder and
// its arguments, one a line, in the file FAKE_TOOL_RECORD names; then exits
// with the code FAKE_TOOL_EXIT names, or dies by the signal FAKE_TOOL_SIGNAL names.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (const char* record = std::getenv("FAKE_TOOL_RECORD")) {
        if (FILE* f = std::fopen(record, "w")) {
            char folder[4096] = "";
            if (::getcwd(folder, sizeof folder))
                std::fprintf(f, "%s\n", folder);
            for (int i = 0; i < argc; ++i)
                std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
        }
    }
    if (const char* sig = std::getenv("FAKE_TOOL_SIGNAL")) {
        std::signal(std::atoi(sig), SIG_DFL);
        std::raise(std::atoi(sig));
    }
    const char* code = std::getenv("FAKE_TOOL_EXIT");
    return code ? std::atoi(code) : 0;
}
