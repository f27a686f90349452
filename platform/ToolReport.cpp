/*
 * Builds and reads the messages passed between the program and a console helper. A request goes
 * out as one payload of NUL-ended fields: program, folder, status file, title, then the words;
 * decodeRequest reads it back. The end of the tool goes back as one text line ("exit N", "signal
 * N", "error N" or "windows <status line>"); parseEndLine reads it and resultOf turns it into a
 * 32-bit result plus error text. A status line, from statusLine, is read by resultOfStatusLine.
 * safeTitle makes window titles valid UTF-8 with no control characters.
 */
#include "platform/ToolReport.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace talvern::toolreport {

namespace {

// The NUL ends the field rather than separating it, so an empty field still adds one byte; a field
// holding a NUL would come back as two fields.
void putField(std::string& out, const std::string& field) {
    out += field;
    out += '\0';
}

// The fields of a payload, each ended by a NUL; nullopt when the last lacks it.
std::optional<std::vector<std::string>> fieldsOf(const std::string& payload) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // An empty payload yields no fields rather than nullopt; for "a\0b", the search from "b" finds
    // no NUL and the whole payload is rejected.
    while (start < payload.size()) {
        const std::size_t end = payload.find('\0', start);
        if (end == std::string::npos)
            return std::nullopt;
        fields.push_back(payload.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool parseInteger(const std::string& text, std::int64_t& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Rejects out-of-range numbers (ERANGE) and trailing text: "12x" fails. strtoll still accepts
    // leading blanks and a sign, so " -3" passes.
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// Expects c at most 0x10FFFF; for example, U+FFFD becomes EF BF BD.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of the well-formed UTF-8 sequence at text[i], and its
// length; length 0 for a byte that starts none.
char32_t decodeUtf8(const std::string& text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 0;
    std::size_t need;
    char32_t c;
    char32_t least;
    if (lead < 0x80) {
        length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // All need continuation bytes must lie inside the text: with size 2, lead C3 at index 0 and
    // need 1, 0+1 < 2 passes.
    if (i + need >= text.size())
        return 0;
    for (std::size_t k = 1; k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above 0x10FFFF from
    // leads F4 90 onward, and UTF-16 surrogates.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    length = need + 1;
    return c;
}

} // namespace

std::string encodeRequest(const Request& request) {
    std::string out;
    putField(out, request.program);
    putField(out, request.folder);
    putField(out, request.statusFile);
    putField(out, request.title);
    for (const std::string& word : request.words)
        putField(out, word);
    return out;
}

std::optional<Request> decodeRequest(const std::string& payload) {
    const auto fields = fieldsOf(payload);
    // Four fixed fields plus at least one word, and a program name that is not empty.
    if (!fields || fields->size() < 5 || (*fields)[0].empty())
        return std::nullopt;
    Request request;
    request.program = (*fields)[0];
    request.folder = (*fields)[1];
    request.statusFile = (*fields)[2];
    request.title = (*fields)[3];
    request.words.assign(fields->begin() + 4, fields->end());
    return request;
}

std::string endLine(const End& end) {
    switch (end.kind) {
    case End::Kind::Exit:
        return "exit " + std::to_string(end.value) + "\n";
    case End::Kind::Signal:
        return "signal " + std::to_string(end.value) + "\n";
    case End::Kind::StartError:
        return "error " + std::to_string(end.value) + "\n";
    case End::Kind::Windows:
        return "windows " + end.statusLine + "\n";
    }
    return {};
}

std::optional<End> parseEndLine(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // With no blank, kind is the whole line and rest is empty, so "exit" alone fails the number
    // parse, while "windows" alone gives an empty status line.
    const std::size_t blank = text.find(' ');
    const std::string kind = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    End end;
    if (kind == "windows") {
        end.kind = End::Kind::Windows;
        end.statusLine = rest;
        return end;
    }
    // The number is parsed before the kind is checked, so an unknown kind is rejected whether or
    // not a valid number follows it.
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
        // The 64-bit value is cut to 32 bits here without a range check.
        return static_cast<std::int32_t>(end.value);
    case End::Kind::Signal:
        // Signal 9 gives -(128 + 9) = -137.
        return -(128 + static_cast<std::int32_t>(end.value));
    case End::Kind::StartError:
        errorText = startErrorText(static_cast<int>(end.value));
        return -1;
    case End::Kind::Windows:
        return resultOfStatusLine(end.statusLine, errorText);
    }
    return -1;
}

std::string statusLine(std::int32_t code, const std::string& errorText) {
    // A code of -1 with empty error text gives "-1 ", which resultOfStatusLine reads back with the
    // default text for error 0.
    return code == -1 ? "-1 " + errorText : std::to_string(code);
}

std::int32_t resultOfStatusLine(const std::string& line, std::string& errorText) {
    std::string text = line;
    // Both LF and CR are stripped from the end, so a line ending in CRLF parses the same as one
    // ending in LF.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return kConsoleClosed;
    const std::size_t blank = text.find(' ');
    std::int64_t code = 0;
    // The code is the text before the first blank, so "-1 Permission denied" gives -1 and that
    // text; "3" gives 3 and leaves errorText unchanged.
    if (!parseInteger(text.substr(0, blank), code))
        return kConsoleClosed;
    const auto result = static_cast<std::int32_t>(code);
    if (result == -1) {
        errorText = blank == std::string::npos ? std::string() : text.substr(blank + 1);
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
    // Each byte that starts no valid sequence becomes its own U+FFFD, so a cut-off E2 82 yields
    // two replacements, and i then moves on by one byte.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8(text, i, length);
        if (length == 0) {
            appendUtf8(out, replacement);
            ++i;
            continue;
        }
        // C0 controls, DEL and C1 controls are replaced: "a\x1b[" becomes "a", U+FFFD, "[".
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        appendUtf8(out, control ? replacement : c);
        i += length;
    }
    return out;
}

} // namespace talvern::toolreport
