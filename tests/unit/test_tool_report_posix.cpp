// The conversation on the terminal helper's socket, both sides as the program
// and the helper hold it: every message arrives as it was sent, and a peer
// that goes away or says what the protocol does not know ends it.
#include "platform/process/ToolReport_posix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace talvern::toolreport;

namespace {

// A connected pair of stream sockets: ends[0] plays the program and ends[1] the helper.
// SOCK_CLOEXEC keeps both ends out of any program started by exec.
struct Socket {
    Socket() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends); }
    ~Socket() {
        for (int end : ends)
            if (end >= 0)
                ::close(end);
    }
    void hangUp(int side) {
        ::close(ends[side]);
        // Marked -1 so that the destructor does not close the end a second time.
        ends[side] = -1;
    }
    int program() const { return ends[0]; }
    int helper() const { return ends[1]; }
    int ends[2] = {-1, -1};
};

// The order each side expects: the request goes from the program to the helper, the pid comes
// back, the program confirms it is watching (which awaitWatching waits for), then the helper
// reports the end. Once the helper hangs up, nextReport has nothing more to give.
TEST(ToolReportConversation, ARunIsTalkedThroughFromRequestToEnd) {
    Socket socket;
    const Request sent{"./dl_kx_pc.exe", {"dl_kx_pc.exe", "a\nb.dat", "2", "7", "0"}, "/x y", "t"};
    ASSERT_TRUE(sendRequest(socket.program(), sent));
    const auto got = receiveRequest(socket.helper());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->words, sent.words);
    EXPECT_EQ(got->folder, sent.folder);

    ASSERT_TRUE(reportPid(socket.helper(), 31999));
    auto report = nextReport(socket.program());
    ASSERT_TRUE(report && report->pid);
    EXPECT_EQ(*report->pid, 31999);
    ASSERT_TRUE(confirmWatching(socket.program()));
    EXPECT_TRUE(awaitWatching(socket.helper()));

    ASSERT_TRUE(reportEnd(socket.helper(), End{End::Kind::Signal, 9}));
    report = nextReport(socket.program());
    ASSERT_TRUE(report && report->end);
    EXPECT_EQ(report->end->kind, End::Kind::Signal);
    EXPECT_EQ(report->end->value, 9);
    socket.hangUp(1);
    EXPECT_FALSE(nextReport(socket.program()));
}

TEST(ToolReportConversation, WhatIsNoMessageEndsTheConversation) {
    // Lines of an unknown kind, a pid that is no number, an exit without a code and a header where
    // a report belongs each end the conversation.
    const char* said[] = {"quit 0\n", "pid x\n", "exit\n", "12 bytes\n"};
    for (const char* bytes : said) {
        Socket socket;
        // A few bytes on a fresh socket pair are written whole at once.
        ASSERT_EQ(::write(socket.helper(), bytes, std::strlen(bytes)), ssize_t(std::strlen(bytes)));
        EXPECT_FALSE(nextReport(socket.program())) << bytes;
    }
    Socket gone;
    gone.hangUp(0);
    // awaitWatching answers false when the program's end is closed.
    EXPECT_FALSE(awaitWatching(gone.helper())) << "the program went before it watched";
    Socket tooLong;
    const std::string header = std::to_string(kMaxRequest + 1) + "\n";
    // Only the header is written and the program's end stays open, so receiveRequest can end this
    // test only by refusing the length from the header alone; if it waited for the payload, the
    // test would never end.
    ASSERT_EQ(::write(tooLong.program(), header.data(), header.size()), ssize_t(header.size()));
    EXPECT_FALSE(receiveRequest(tooLong.helper()));
}

} // namespace
