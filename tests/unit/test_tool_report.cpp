// The conversation between the program and its helpers: whatever a word
// holds, it arrives as it was sent, and no end is read as another.
#include "platform/process/ToolReport.h"

#include <gtest/gtest.h>

using namespace talvern::toolreport;

namespace {

// Every request goes through encodeRequest and then decodeRequest and must come back with all four
// fields equal. The rows hold words with newlines, tabs, quotes, shell characters, bytes that are
// no UTF-8, an empty word and "-e", as well as a folder with a space and an empty title.
TEST(ToolReport, ARequestArrivesByteForByte) {
    const Request requests[] = {
        {"./dl_kx_pc.exe", {"dl_kx_pc.exe", "update.dat", "2", "7", "0"}, "/work", "t"},
        {"/usr/bin/wine",
         {"wine", "runner.exe", "/tmp/s", "a\\b.dat", "2 7 0"},
         "/home/x y",
         "dl_kx_pc.exe a\\b.dat"},
        {"./dl_kx_pc.exe",
         {"dl_kx_pc.exe", "new\nline\t'\"$(x)`;.dat", "\xff\xfe.dat", "", "-e"},
         "/",
         ""},
    };
    for (const Request& sent : requests) {
        const auto got = decodeRequest(encodeRequest(sent));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->program, sent.program);
        EXPECT_EQ(got->words, sent.words);
        EXPECT_EQ(got->folder, sent.folder);
        EXPECT_EQ(got->title, sent.title);
    }
}

TEST(ToolReport, AFramesLengthLineIsAPlainNumberWithinTheLimit) {
    // A frame is the decimal length, a newline, then the payload: "abc" has 3 bytes, so "3\nabc".
    EXPECT_EQ(frame("abc"), "3\nabc");
    EXPECT_EQ(frameSize("0"), std::size_t(0));
    // The limit is exactly 1048576; one byte more is refused below.
    EXPECT_EQ(frameSize("1048576"), kMaxRequest);
    // Only plain decimal digits are taken: no sign, space, hex, carriage return or empty header,
    // and none too large to fit the size type.
    for (const char* header :
         {"", "1048577", "-1", "+3", " 3", "3 ", "0x10", "3\r", "99999999999999999999999"})
        EXPECT_FALSE(frameSize(header)) << header;
}

TEST(ToolReport, APidLineNamesAProcessOrNothing) {
    EXPECT_EQ(pidLine(4242), "pid 4242\n");
    // The line is parsed without its newline. Zero, negative numbers, leading zeros, a double
    // space, a plus sign, a capital letter, a number too large for a pid and a line of another
    // kind ("exit 0") are all refused.
    EXPECT_EQ(parsePidLine("pid 4242"), 4242);
    for (const char* line : {"pid", "pid ", "pid 0", "pid -3", "pid 12x", "pid  12", "pid +12",
                             "pid 012", "Pid 12", "pid 99999999999", "exit 0"})
        EXPECT_FALSE(parsePidLine(line)) << line;
}

TEST(ToolReport, AMalformedRequestIsRefused) {
    using namespace std::string_literals;
    // Going by the rows, a payload is a run of fields, each ending in a NUL byte: the program,
    // then the folder, the title and at least one word. Each row breaks one of these rules.
    const std::string payloads[] = {
        ""s,                // nothing
        "./t\0/\0title"s,   // last field unterminated
        "./t\0/\0title\0"s, // no words at all
        "\0/\0title\0t\0"s, // no program
    };
    for (const std::string& payload : payloads)
        EXPECT_FALSE(decodeRequest(payload)) << payload.size();
}

// Each end goes through endLine and parseEndLine, then resultOf. An exit keeps its code; a signal
// gives -(128 + signal), so signal 11 gives -139; a start error gives -1, with the text for its
// errno value (2 gives "No such file or directory").
TEST(ToolReport, EveryEndComesBackAsTheResultTheStatusBarShows) {
    struct Row {
        End end;
        std::int32_t result;
        const char* error;
    } rows[] = {
        {{End::Kind::Exit, 0}, 0, ""},
        {{End::Kind::Exit, 3}, 3, ""},
        {{End::Kind::Exit, 255}, 255, ""},
        {{End::Kind::Signal, 1}, -129, ""},
        {{End::Kind::Signal, 11}, -139, ""},
        {{End::Kind::StartError, 2}, -1, "No such file or directory"},
        {{End::Kind::StartError, 13}, -1, "Permission denied"},
        {{End::Kind::StartError, 8}, -1, "Exec format error"},
    };
    for (const Row& r : rows) {
        const std::string line = endLine(r.end);
        const auto parsed = parseEndLine(line);
        ASSERT_TRUE(parsed) << line;
        std::string error;
        EXPECT_EQ(resultOf(*parsed, error), r.result) << line;
        EXPECT_EQ(error, r.error) << line;
    }
}

TEST(ToolReport, AnUnknownOrBrokenEndLineIsNoEnd) {
    // A number is required and written plainly (no leading zero, no "-0", no "+"), and only the
    // known kinds are taken: a pid line is no end.
    for (const char* line : {"", "exit", "exit x", "exit 3x", "exit 03", "exit -0", "exit +3",
                             "pid 12", "quit 0", "signal "})
        EXPECT_FALSE(parseEndLine(line)) << line;
}

TEST(ToolReport, TheRunnersStatusLineKeepsTheWholeCode) {
    // The whole 32-bit code comes back, negatives such as -1073741819 and kConsoleClosed among
    // them, and a trailing "\r\n" or "\n" is accepted.
    for (std::int32_t code : {0, 3, 300, -1073741819, kConsoleClosed}) {
        std::string error;
        EXPECT_EQ(resultOfStatusLine(statusLine(code, "") + "\r\n", error), code);
        EXPECT_EQ(error, "");
    }
    std::string error;
    // A code of -1 carries the start error's text, and resultOfStatusLine hands it back through
    // error.
    EXPECT_EQ(resultOfStatusLine(statusLine(-1, "Invalid argument"), error), -1);
    EXPECT_EQ(error, "Invalid argument");
    EXPECT_EQ(resultOfStatusLine(statusLine(-1, "No such file or directory") + "\n", error), -1);
    EXPECT_EQ(error, "No such file or directory");
    // No runner wrote these: how the tool ended is not known.
    for (const char* line : {"", "\r\n", "garbage", "12x"})
        EXPECT_EQ(resultOfStatusLine(line, error), kEndNotKnown) << line;
}

// Each control character (tab, newline, ESC, BEL, DEL, a C1 character) and each byte that is not
// valid UTF-8 becomes fffd, while well-formed letters outside ASCII stay as they are. A cut or
// invalid sequence gives one fffd per byte: "\xE2\x82" gives two, the three-byte surrogate gives
// three.
TEST(ToolReport, ATitleIsValidUtf8WithoutControlCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Row {
        std::string text;
        std::string title;
    } rows[] = {
        {"dl_kx_pc.exe update.dat", "dl_kx_pc.exe update.dat"},
        {"Übung ß €.dat 𝄞", "Übung ß €.dat 𝄞"},
        {"a\x1b]0;owned\x07.dat", "a" + fffd + "]0;owned" + fffd + ".dat"},
        {"tab\tnew\nline\x7f", "tab" + fffd + "new" + fffd + "line" + fffd},
        {"c1 \xC2\x9B"
         "31m",
         "c1 " + fffd + "31m"},                         // CSI as a C1 character
        {"latin1 \xFC.dat", "latin1 " + fffd + ".dat"}, // ü in Latin-1
        {"cut \xE2\x82", "cut " + fffd + fffd},
        {"overlong \xC0\xAF", "overlong " + fffd + fffd},
        {"surrogate \xED\xA0\x80", "surrogate " + fffd + fffd + fffd},
    };
    for (const Row& r : rows)
        EXPECT_EQ(safeTitle(r.text), r.title) << r.text;
}

// A terminal that splits the sequence at every ";" (st) still shows the
// whole title: its ";" are a look-alike.
TEST(ToolReport, ATitlesSemicolonsDoNotEndIt) {
    // The title goes between ESC ]0; and BEL, and each ";" inside it is replaced by the two
    // look-alike bytes; a title without ";" passes through unchanged.
    EXPECT_EQ(titleSequence("dl_kx_pc.exe a;b;.dat"), "\033]0;dl_kx_pc.exe a\xCD\xBE"
                                                      "b\xCD\xBE.dat\007");
    EXPECT_EQ(titleSequence("dl_kx_pc.exe update.dat"), "\033]0;dl_kx_pc.exe update.dat\007");
}

} // namespace
