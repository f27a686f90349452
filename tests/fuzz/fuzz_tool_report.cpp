// What the program and its helpers say to each other, against any bytes at
// all (libFuzzer): they come from another process, and nothing a peer sends
// may crash a reader or make it read out of bounds. What a decoder takes,
// its encoder writes back the same; a title is safe whatever the name.
#include "platform/process/ToolReport.h"
#include "platform/process/ToolReport_posix.h"
#include "platform/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace talvern::toolreport;

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

bool same(const Request& a, const Request& b) {
    return a.program == b.program && a.words == b.words && a.folder == b.folder &&
           a.title == b.title;
}

// The bytes as a peer's side of the socket, closed after them.
int peerSaying(const std::string& bytes) {
    int ends[2];
    require(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
    require(::write(ends[1], bytes.data(), bytes.size()) == ssize_t(bytes.size()));
    ::close(ends[1]);
    return ends[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    if (const auto request = decodeRequest(bytes)) {
        const auto again = decodeRequest(encodeRequest(*request));
        require(again && same(*again, *request));
    }
    if (const auto end = parseEndLine(bytes)) {
        const auto again = parseEndLine(endLine(*end));
        require(again && again->kind == end->kind && again->value == end->value);
        std::string error;
        const std::int32_t result = resultOf(*end, error);
        require(end->kind == End::Kind::StartError ? result == -1 : true);
        require(end->kind == End::Kind::Signal ? result != -1 : true);
    }
    if (const auto pid = parsePidLine(bytes)) {
        require(*pid > 0);
        std::string line = pidLine(*pid);
        line.pop_back();
        require(parsePidLine(line) == pid);
    }
    if (const auto length = frameSize(bytes))
        require(*length <= kMaxRequest);
    std::string error;
    resultOfStatusLine(bytes, error);

    const std::string title = safeTitle(bytes);
    for (std::size_t i = 0; i < title.size();) {
        std::size_t length = 0;
        const char32_t c = talvern::utf8::decode(title, i, length);
        require(length > 0 && c >= 0x20 && !(c >= 0x7F && c <= 0x9F));
        i += length;
    }

    // The readers as they read a socket: the helper's, then the program's.
    if (bytes.size() < 65536) {
        int peer = peerSaying(bytes);
        if (const auto request = receiveRequest(peer))
            require(!request->program.empty());
        ::close(peer);
        peer = peerSaying(bytes);
        while (const auto report = nextReport(peer))
            require(report->pid.has_value() != report->end.has_value());
        ::close(peer);
    }
    return 0;
}
