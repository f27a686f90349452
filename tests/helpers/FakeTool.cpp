#include "FakeTool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

FakeTool::FakeTool() {
    char path[] = "/tmp/talvern-fake-tool-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("no record file");
    ::close(fd);
    recordPath_ = path;
    forget();
    ::setenv("FAKE_TOOL_RECORD", recordPath_.c_str(), 1);
    ::unsetenv("FAKE_TOOL_EXIT");
    ::unsetenv("FAKE_TOOL_SIGNAL");
}

FakeTool::~FakeTool() {
    ::unsetenv("FAKE_TOOL_RECORD");
    ::unsetenv("FAKE_TOOL_EXIT");
    ::unsetenv("FAKE_TOOL_SIGNAL");
    std::remove(recordPath_.c_str());
}

void FakeTool::placeIn(const std::string& folder) const {
    const std::string target = folder + "/dl_kx_pc.exe";
    std::ifstream in(FAKE_TOOL, std::ios::binary);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    ::chmod(target.c_str(), 0755);
}

void FakeTool::exitWith(int code) const { ::setenv("FAKE_TOOL_EXIT", std::to_string(code).c_str(), 1); }

void FakeTool::dieBy(int signal) const {
    ::setenv("FAKE_TOOL_SIGNAL", std::to_string(signal).c_str(), 1);
}

void FakeTool::forget() const { std::remove(recordPath_.c_str()); }

std::vector<std::string> FakeTool::record() const {
    std::vector<std::string> lines;
    std::ifstream in(recordPath_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool FakeTool::ran() const { return !record().empty(); }

std::string FakeTool::folder() const {
    const auto lines = record();
    return lines.empty() ? std::string() : lines[0];
}

std::vector<std::string> FakeTool::words() const {
    const auto lines = record();
    return lines.size() < 2 ? std::vector<std::string>() : std::vector<std::string>(lines.begin() + 2, lines.end());
}
