/*
 * Writes and reads every message of the tool-run protocol, so each side shares one spelling of it.
 * A request is flattened into NUL-ended fields in the order program, folder, title, words, and
 * framed by a decimal length line; frameSize and decodeRequest undo this step by step. The numbers
 * of the pid, end and status lines pass parseInteger, which accepts only the one spelling
 * std::to_string produces.
 */
#include "platform/process/ToolReport.h"

#include "platform/text/Utf8.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace talvern::toolreport {

namespace {

void putField(std::string& out, const std::string& field) {
    out += field;
    out += '\0';
}

// The fields of a payload, each ended by a NUL; nullopt when the last lacks it.
std::optional<std::vector<std::string>> fieldsOf(const std::string& payload) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Example: "a\0\0b\0" gives {"a", "", "b"}; an empty payload gives no fields.
    while (start < payload.size()) {
        const std::size_t end = payload.find('\0', start);
        if (end == std::string::npos)
            return std::nullopt;
        fields.push_back(payload.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// Only what std::to_string writes: strtoll alone would also take blanks, a
// plus sign and leading zeros, so two spellings of one message would pass.
bool parseInteger(const std::string& text, std::int64_t& value) {
    // digits is 1 after a leading minus. Trace: "0" passes, while "-0", "007" and "-" are refused
    // before strtoll runs.
    const std::size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    if (text.size() == digits || !std::isdigit(static_cast<unsigned char>(text[digits])) ||
        (text[digits] == '0' && (digits == 1 || text.size() > 1)))
        return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // errno catches a value beyond long long; *end catches any trailing byte, a line end included.
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

} // namespace

std::string encodeRequest(const Request& request) {
    std::string out;
    putField(out, request.program);
    putField(out, request.folder);
    putField(out, request.title);
    for (const std::string& word : request.words)
        putField(out, word);
    return out;
}

std::optional<Request> decodeRequest(const std::string& payload) {
    const auto fields = fieldsOf(payload);
    // At least four fields are needed: program, folder, title and one word, the program's own
    // name. Only the program must be non-empty.
    if (!fields || fields->size() < 4 || (*fields)[0].empty())
        return std::nullopt;
    Request request;
    request.program = (*fields)[0];
    request.folder = (*fields)[1];
    request.title = (*fields)[2];
    request.words.assign(fields->begin() + 3, fields->end());
    return request;
}

std::string frame(const std::string& payload) {
    return std::to_string(payload.size()) + "\n" + payload;
}

std::optional<std::size_t> frameSize(const std::string& header) {
    if (header.empty() || header.size() > kFrameHeaderLimit ||
        header.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Twenty digits can exceed unsigned long long; strtoull then gives ULLONG_MAX, which the next
    // check refuses like any size above kMaxRequest.
    const unsigned long long size = std::strtoull(header.c_str(), nullptr, 10);
    if (size > kMaxRequest)
        return std::nullopt;
    return static_cast<std::size_t>(size);
}

std::string pidLine(long pid) {
    return "pid " + std::to_string(pid) + "\n";
}

std::optional<long> parsePidLine(const std::string& line) {
    std::int64_t pid = 0;
    // The number starts after "pid " at offset 4, and the line must come without its end, since a
    // trailing "\n" makes parseInteger fail.
    if (line.rfind("pid ", 0) != 0 || !parseInteger(line.substr(4), pid) || pid <= 0 ||
        pid > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<long>(pid);
}

std::string endLine(const End& end) {
    switch (end.kind) {
    case End::Kind::Exit:
        return "exit " + std::to_string(end.value) + "\n";
    case End::Kind::Signal:
        return "signal " + std::to_string(end.value) + "\n";
    case End::Kind::StartError:
        return "error " + std::to_string(end.value) + "\n";
    }
    return {};
}

std::optional<End> parseEndLine(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Example: "signal 9\n" gives kind "signal" and rest "9"; a bare "exit" leaves rest empty,
    // which parseInteger refuses.
    const std::size_t blank = text.find(' ');
    const std::string kind = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    End end;
    if (!parseInteger(rest, end.value))
        return std::nullopt;
    if (kind == "exit")
        end.kind = End::Kind::Exit;
    else if (kind == "signal")
        end.kind = End::Kind::Signal;
    else if (kind == "error")
        end.kind = End::Kind::StartError;
    else
        return std::nullopt;
    return end;
}

std::int32_t resultOf(const End& end, std::string& errorText) {
    switch (end.kind) {
    case End::Kind::Exit:
        return static_cast<std::int32_t>(end.value);
    case End::Kind::Signal:
        // Example: signal 9 gives -137.
        return -(128 + static_cast<std::int32_t>(end.value));
    case End::Kind::StartError:
        errorText = startErrorText(static_cast<int>(end.value));
        return -1;
    }
    return -1;
}

std::string statusLine(std::int32_t code, const std::string& errorText) {
    return code == -1 ? "-1 " + errorText : std::to_string(code);
}

std::int32_t resultOfStatusLine(const std::string& line, std::string& errorText) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const std::size_t blank = text.find(' ');
    std::int64_t code = 0;
    // An empty or garbled line has no valid number first and gives kEndNotKnown. Example: "-1
    // Permission denied" gives -1 with that text, "3" gives 3.
    if (!parseInteger(text.substr(0, blank), code))
        return kEndNotKnown;
    const auto result = static_cast<std::int32_t>(code);
    if (result == -1) {
        errorText = blank == std::string::npos ? std::string() : text.substr(blank + 1);
        // A bare "-1" still gets a text: startErrorText(0), which falls to "Exec format error".
        if (errorText.empty())
            errorText = startErrorText(0);
    }
    return result;
}

const char* startErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "No such file or directory";
    case ENOMEM:
        return "Not enough memory";
    case EAGAIN:
        return "Resource temporarily unavailable";
    case EINVAL:
        return "Invalid argument";
    case EACCES:
        return "Permission denied";
    default:
        return "Exec format error";
    }
}

std::string safeTitle(const std::string& text) {
    constexpr char32_t replacement = 0xFFFD;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = utf8::decode(text, i, length);
        // A decode length of 0 marks a byte that starts no valid sequence; only that byte is
        // replaced, and decoding resumes at the next one.
        if (length == 0) {
            utf8::append(out, replacement);
            ++i;
            continue;
        }
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        utf8::append(out, control ? replacement : c);
        i += length;
    }
    return out;
}

std::string titleSequence(const std::string& safeTitle) {
    std::string title;
    // Byte by byte is enough: in UTF-8 the byte ";" never occurs inside a multi-byte sequence.
    for (char c : safeTitle) {
        if (c == ';')
            title += "\xCD\xBE"; // U+037E
        else
            title += c;
    }
    return "\033]0;" + title + "\007";
}

} // namespace talvern::toolreport
