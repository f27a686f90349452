/*
 * Drives the helper executable through environment variables and reads back the file it writes.
 * The constructor picks a per-process, per-instance record path, deletes any file left there,
 * exports FAKE_TOOL_RECORD and clears the other FAKE_TOOL_* settings. Each setter exports one
 * variable, so it only affects runs started after the call. The tool writes its folder on the
 * first line, its own name on the second and one escaped argument per line after that, and it
 * creates the ".done" file when it ends. The readers below parse those lines.
 */
#include "FakeTool.h"

#include "TestSystem.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reverses the tool's escaping: backslash-n becomes a line feed, backslash-r a carriage return,
// and any other escaped character stays as it is, so a doubled backslash becomes one. A lone
// backslash at the end is kept, and "a\\nb" yields "a", newline, "b".
std::string unescaped(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

} // namespace

// Clearing the other variables stops settings left by an earlier instance in this process from
// reaching the next run.
FakeTool::FakeTool() : recordPath_(testsystem::uniqueTempPath("talvern-fake-tool").string()) {
    forget();
    testsystem::setEnv("FAKE_TOOL_RECORD", recordPath_);
    testsystem::unsetEnv("FAKE_TOOL_EXIT");
    testsystem::unsetEnv("FAKE_TOOL_SIGNAL");
    testsystem::unsetEnv("FAKE_TOOL_SLEEP_MS");
    testsystem::unsetEnv("FAKE_TOOL_READ_INPUT");
    testsystem::unsetEnv("FAKE_TOOL_IGNORE_HUP");
}

FakeTool::~FakeTool() {
    testsystem::unsetEnv("FAKE_TOOL_RECORD");
    testsystem::unsetEnv("FAKE_TOOL_EXIT");
    testsystem::unsetEnv("FAKE_TOOL_SIGNAL");
    testsystem::unsetEnv("FAKE_TOOL_SLEEP_MS");
    testsystem::unsetEnv("FAKE_TOOL_READ_INPUT");
    testsystem::unsetEnv("FAKE_TOOL_IGNORE_HUP");
    forget();
}

// The copy gets mode 0755. copy_file and permissions throw on failure, because no error_code is
// passed.
void FakeTool::placeIn(const std::string& folder) const {
    const fs::path target = fs::path(folder) / "dl_kx_pc.exe";
    fs::copy_file(FAKE_TOOL, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

void FakeTool::exitWith(int code) const {
    testsystem::setEnv("FAKE_TOOL_EXIT", std::to_string(code));
}

void FakeTool::dieBy(int signal) const {
    testsystem::setEnv("FAKE_TOOL_SIGNAL", std::to_string(signal));
}

void FakeTool::takeMilliseconds(int milliseconds) const {
    testsystem::setEnv("FAKE_TOOL_SLEEP_MS", std::to_string(milliseconds));
}

void FakeTool::readInput() const {
    testsystem::setEnv("FAKE_TOOL_READ_INPUT", "1");
}

void FakeTool::ignoreHangup() const {
    testsystem::setEnv("FAKE_TOOL_IGNORE_HUP", "1");
}

// Errors are ignored, so calling this when no record exists does nothing.
void FakeTool::forget() const {
    std::error_code error;
    fs::remove(recordPath_, error);
    fs::remove(recordPath_ + ".done", error);
}

// The tool also writes this file just before it raises a signal, so a run killed by dieBy still
// counts as ended.
bool FakeTool::ended() const {
    return fs::exists(recordPath_ + ".done");
}

std::vector<std::string> FakeTool::record() const {
    std::vector<std::string> lines;
    // Binary mode keeps CRLF endings intact so they can be trimmed below. A missing file gives an
    // empty vector.
    std::ifstream in(recordPath_, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool FakeTool::ran() const {
    return !record().empty();
}

std::string FakeTool::folder() const {
    const auto lines = record();
    return lines.empty() ? std::string() : lines[0];
}

// Drops the folder line and the tool's own name. For the lines "/tmp/x", "dl_kx_pc.exe", "-a\\nb"
// the result is {"-a\nb"}, and exactly two lines give an empty vector.
std::vector<std::string> FakeTool::words() const {
    const auto lines = record();
    if (lines.size() < 2)
        return {};
    std::vector<std::string> words;
    for (auto line = lines.begin() + 2; line != lines.end(); ++line)
        words.push_back(unescaped(*line));
    return words;
}
