#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the program and its two helpers say to each other about one run of
// the tool. Every side links this unit (the socket's conversation is in
// ToolReport_posix.h), so that each message is written and read by the same
// code, and nothing else writes or reads one.
//
// The terminal helper (talvern-tool-console) gets nothing but the path of a
// socket on its command line: a terminal may parse its command line again as
// a shell would, or turn bytes that are not UTF-8 into others. Everything
// that must arrive byte for byte travels over the socket instead:
//
//   program -> helper   a request: "<length>\n" and that many bytes of
//                       NUL-terminated fields (see encodeRequest)
//   helper  -> program  "pid <n>\n" as soon as the tool's process exists
//   program -> helper   "ok\n": the program watches that process now, and the
//                       helper may let it run
//   helper  -> program  one end line: "exit <code>", "signal <n>" or
//                       "error <errno>"
//
// The Windows-side runner (talvern-wine-runner.exe) works in a folder of the
// program's: it leaves a status line in the file "status" there, "<exit
// code>", or "-1 <error text>" when it could not start the tool; and it holds
// the FIFO "alive" open and takes its leave to start from the FIFO "go"
// (platform/process/RunnerWatch_posix.h).
namespace talvern::toolreport {

constexpr const char* kRunnerStatus = "status";
constexpr const char* kRunnerAlive = "alive";
constexpr const char* kRunnerGo = "go";

// Windows' exit code for a process whose console window was closed
// (STATUS_CONTROL_C_EXIT).
constexpr std::int32_t kConsoleClosed = -1073741510;

// The tool's window was closed while the tool ran on, and the tool ended
// later, out of reach of anyone who could tell how: never 0, never -1.
constexpr std::int32_t kEndNotKnown = -128;

struct Request {
    std::string program;            // the file to run
    std::vector<std::string> words; // its words, its own name first
    std::string folder;             // where it runs
    std::string title;              // the window's title, already made safe
};

std::string encodeRequest(const Request& request);
// The payload after the length line; nullopt for anything malformed.
std::optional<Request> decodeRequest(const std::string& payload);

// A request as it travels: its length on a line of its own, then its bytes.
std::string frame(const std::string& payload);
// The length a frame's first line gives, without its line end; nullopt for
// anything but a plain decimal number up to kMaxRequest.
std::optional<std::size_t> frameSize(const std::string& header);
constexpr std::size_t kMaxRequest = 1 << 20;
constexpr std::size_t kFrameHeaderLimit = 20;

// "pid <n>" with its line end, and back; nullopt for anything but a line of
// that form with a pid above 0.
std::string pidLine(long pid);
std::optional<long> parsePidLine(const std::string& line);

// What the program answers to the pid: it watches the tool's process now.
constexpr const char* kWatching = "ok";

// How the tool ended, as the helper saw it.
struct End {
    enum class Kind { Exit, Signal, StartError };
    Kind kind = Kind::Exit;
    std::int64_t value = 0; // exit code, signal number or errno
};

std::string endLine(const End& end); // with its line end
std::optional<End> parseEndLine(const std::string& line);

// The result the download run shows for an end, and the error text beside a
// -1. A tool ended by a signal answers -(128 + signal), never -1.
std::int32_t resultOf(const End& end, std::string& errorText);

// The runner's status file.
std::string statusLine(std::int32_t code, const std::string& errorText);
// kEndNotKnown for a line that no runner wrote: empty (the runner ended
// before it could say how the tool ended) or garbled.
std::int32_t resultOfStatusLine(const std::string& line, std::string& errorText);

// The error text of a failed start, as the download run reports it.
const char* startErrorText(int error);

// A window title that no terminal can misread: valid UTF-8 (each byte of a
// broken sequence becomes U+FFFD) with every control character, C0, DEL and
// C1 alike, replaced by U+FFFD.
std::string safeTitle(const std::string& text);

// The escape sequence that sets a terminal window's title to a safe title.
// Its ";" are written as the Greek question mark, which looks the same: some
// terminals (st) end the title at the first ";", as a field of the sequence.
std::string titleSequence(const std::string& safeTitle);

} // namespace talvern::toolreport
