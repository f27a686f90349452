/*
 * Reads and writes registry-export text. parse splits the text into lines, checks the REGEDIT4
 * header and builds keys whose items are either values or comment and blank lines kept verbatim.
 * render writes them back, repeating each parsed value's own lines, and Key::set and Hive::create
 * place new entries where an export would have them. Names and paths compare through sameName, and
 * a path counts as a prefix only up to a backslash.
 */
#include "platform/Hive.h"

#include "platform/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace talvern::hive {

namespace {

const char* const kHeader = "REGEDIT4";

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// True only for a strict subkey: "A\B" starts with "A", but "AB" does not, because the character
// after the prefix must be a backslash.
bool startsWithPath(const std::string& path, const std::string& prefix) {
    return path.size() > prefix.size() && path[prefix.size()] == '\\' &&
           sameName(path.substr(0, prefix.size()), prefix);
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

std::string trimLeft(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// A quoted text with \\ and \" escapes, starting at s[pos] == '"'. Leaves pos
// behind the closing quote.
bool readQuoted(const std::string& s, std::size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // A backslash takes the next character as it is, so \" keeps the quote in the text; a
        // backslash at the very end fails.
        if (c == '\\') {
            if (++pos >= s.size())
                return false;
        }
        out += s[pos];
    }
    // Reaching the end without a closing quote fails.
    return false;
}

// The inverse of readQuoted: each quote and backslash gets a backslash before it, so readQuoted
// gives back the same text.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Reads hex bytes of one or two digits: "0a, ff" gives {10, 255}. Blanks may separate them, and an
// empty text gives no bytes. A comma must follow its digits directly, so a leading comma, ",," or
// "0a ,ff" fails, as do three digits.
bool readHexBytes(const std::string& s, std::vector<std::uint8_t>& out) {
    out.clear();
    std::string digits;
    for (char c : s) {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!digits.empty()) {
                if (digits.size() > 2)
                    return false;
                out.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
                digits.clear();
            } else if (c == ',') {
                return false;
            }
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        digits += c;
    }
    if (digits.size() > 2)
        return false;
    if (!digits.empty())
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
    return true;
}

// Reads the text after "=": a quoted string, "dword:" with exactly eight hex digits, "hex:", or
// "hex(n):" with n as the type in hex; the kind before the colon is matched ignoring case.
bool parseData(const std::string& text, Value& value) {
    if (!text.empty() && text[0] == '"') {
        std::size_t pos = 0;
        std::string s;
        // Anything but blanks after the closing quote makes the data unreadable.
        if (!readQuoted(text, pos, s) || !trimLeft(text.substr(pos)).empty())
            return false;
        value.type = kRegSz;
        value.data.assign(s.begin(), s.end());
        value.data.push_back(0); // the data of a string counts its terminating zero
        return true;
    }
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    std::string kind = text.substr(0, colon);
    std::transform(kind.begin(), kind.end(), kind.begin(), lower);
    const std::string rest = text.substr(colon + 1);
    if (kind == "dword") {
        if (rest.size() != 8 || !std::all_of(rest.begin(), rest.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            }))
            return false;
        // Stored little-endian: dword:00000102 gives the bytes 02 01 00 00.
        const auto v = static_cast<std::uint32_t>(std::stoul(rest, nullptr, 16));
        value.type = kRegDword;
        value.data = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        return true;
    }
    if (kind == "hex") {
        value.type = kRegBinary;
        return readHexBytes(rest, value.data);
    }
    // The size check leaves room for at least one digit, so "hex(7)" gives type 7 and "hex()" is
    // refused; at most eight digits keep the type within 32 bits.
    if (kind.size() > 5 && kind.compare(0, 4, "hex(") == 0 && kind.back() == ')') {
        const std::string number = kind.substr(4, kind.size() - 5);
        if (number.empty() || number.size() > 8 ||
            !std::all_of(number.begin(), number.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return false;
        value.type = static_cast<std::uint32_t>(std::stoul(number, nullptr, 16));
        return readHexBytes(rest, value.data);
    }
    return false;
}

// Writes a value the program set. A four-byte dword becomes "dword:" with eight hex digits;
// everything else, strings included, becomes hex bytes, under "hex:" for binary and "hex(type):"
// otherwise.
std::string renderData(const Value& value) {
    char buffer[32];
    if (value.type == kRegDword && value.data.size() == 4) {
        const std::uint32_t v = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                                static_cast<std::uint32_t>(value.data[3]) << 24;
        std::snprintf(buffer, sizeof buffer, "dword:%08x", v);
        return buffer;
    }
    std::string out;
    if (value.type == kRegBinary) {
        out = "hex:";
    } else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
        out = buffer;
    }
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        // No comma before the first byte: {1, 255} gives "01,ff", all on one line however long the
        // data is.
        std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", value.data[i]);
        out += buffer;
    }
    return out;
}

} // namespace

// Folds each byte with std::tolower, so names of different byte length never match and characters
// of several bytes are not folded as characters.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// Only value items are searched; the pointer points into items, so an insert into items can
// invalidate it.
Value* Key::find(const std::string& name) {
    for (Item& item : items)
        if (item.value && sameName(item.value->name, name))
            return &*item.value;
    return nullptr;
}

void Key::set(const std::string& name, std::uint32_t type, std::vector<std::uint8_t> data) {
    Value* value = find(name);
    if (!value) {
        // New values go after the last value, before trailing blank lines and comments.
        auto at = items.end();
        // Steps back over the trailing run of comment and blank items: with items value, comment,
        // blank, the new value lands at index 1.
        while (at != items.begin() && !std::prev(at)->value)
            --at;
        Item item;
        item.value = Value{name, 0, {}, {}};
        value = &*items.insert(at, std::move(item))->value;
    }
    value->type = type;
    value->data = std::move(data);
    // Clearing the lines makes render write the value from its type and data instead of its old
    // text.
    value->lines.clear();
}

Key* Hive::find(const std::string& path) {
    for (Key& key : keys)
        if (sameName(key.path, path))
            return &key;
    return nullptr;
}

// Also true for a parent without a section of its own: with only "A\B" present, "A" is contained.
bool Hive::contains(const std::string& path) const {
    return std::any_of(keys.begin(), keys.end(), [&](const Key& key) {
        return sameName(key.path, path) || startsWithPath(key.path, path);
    });
}

Key& Hive::create(const std::string& path) {
    if (Key* key = find(path))
        return *key;
    // A blank line before each new key, as in every export.
    if (keys.empty()) {
        // In an empty hive the blank line goes into the preamble, unless the preamble already ends
        // in a blank line.
        if (preamble.empty() || !trimLeft(preamble.back()).empty())
            preamble.push_back("");
    } else if (keys.back().items.empty() || keys.back().items.back().value ||
               !trimLeft(keys.back().items.back().line).empty()) {
        // Otherwise the last key gets a blank item, unless its last item already is a blank line.
        keys.back().items.push_back(Item{std::nullopt, ""});
    }
    // push_back may move the keys, so Key pointers from find or an earlier create must not be kept
    // across this call.
    keys.push_back(Key{path, {}});
    return keys.back();
}

// Removes the key and every key below it, matched ignoring case; the comment and blank lines in
// their sections go with them.
void Hive::remove(const std::string& path) {
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const Key& key) {
                                  return sameName(key.path, path) || startsWithPath(key.path, path);
                              }),
               keys.end());
}

// Stops at the first bad line, storing its 1-based number and a message in error, and drops the
// hive built so far.
std::optional<Hive> parse(const std::string& text, ParseError& error) {
    Hive hive;
    // Returns before the header check, so an empty text needs no REGEDIT4 line.
    if (text.empty())
        return hive;

    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // CRLF ends are read as LF, and render writes "\n" only.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }
    const auto fail = [&](int line, const char* what) {
        error = {line, what};
        return std::nullopt;
    };
    // Trailing blanks after the header are allowed, leading ones are not.
    if (trimRight(lines[0]) != kHeader)
        return fail(1, "the first line is not REGEDIT4");

    Key* key = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const std::string line = trimRight(lines[i]);
        const std::string body = trimLeft(line);
        if (body.empty() || body[0] == ';') {
            // Comment and blank lines keep their untrimmed text and belong to the key above them,
            // or to the preamble before the first key.
            if (key)
                key->items.push_back(Item{std::nullopt, lines[i]});
            else
                hive.preamble.push_back(lines[i]);
            continue;
        }
        if (body[0] == '[') {
            // "[]" and a removal line "[-path]" are refused.
            if (body.back() != ']' || body.size() < 3 || body[1] == '-')
                return fail(lineNumber, "a key line must read [path]");
            const std::string path = body.substr(1, body.size() - 2);
            // A key that stands twice is refused, compared ignoring case.
            if (hive.find(path))
                return fail(lineNumber, "the key stands twice");
            hive.keys.push_back(Key{path, {}});
            // key points into hive.keys, which the next push_back may move, but key is set again
            // right after every push_back.
            key = &hive.keys.back();
            continue;
        }
        if (!key)
            return fail(lineNumber, "a value before the first key");

        Value value;
        value.lines.push_back(lines[i]);
        std::string name;
        std::size_t pos = 0;
        // "@" stands for the default value, whose name stays empty.
        if (body[0] == '@') {
            pos = 1;
        } else if (!readQuoted(body, pos, name)) {
            return fail(lineNumber, "a value line must begin with a quoted name or @");
        }
        if (pos >= body.size() || body[pos] != '=')
            return fail(lineNumber, "\"=\" missing after the value's name");
        std::string data = body.substr(pos + 1);
        // Long hex data goes on over lines that end in a backslash.
        while (!data.empty() && data.back() == '\\' && i + 1 < lines.size()) {
            data.pop_back();
            // i moves on so the continued lines are not read again; an error still names the
            // value's first line.
            ++i;
            value.lines.push_back(lines[i]);
            // Each continuation line is trimmed on both sides, so its indentation does not reach
            // the hex digits.
            data += trimLeft(trimRight(lines[i]));
        }
        if (!parseData(data, value))
            return fail(lineNumber, "the value's data cannot be read");
        // A duplicate name is refused ignoring case, and a second "@" clashes with the first the
        // same way.
        if (key->find(name))
            return fail(lineNumber, "the value stands twice in its key");
        value.name = name;
        // The value keeps its original lines, so render repeats them unchanged.
        key->items.push_back(Item{std::move(value), {}});
    }
    return hive;
}

// The header is always written as REGEDIT4 with LF ends; parsed values come back line for line,
// values set since then from their data.
std::string render(const Hive& hive) {
    std::string out = std::string(kHeader) + "\n";
    for (const std::string& line : hive.preamble)
        out += line + "\n";
    for (const Key& key : hive.keys) {
        out += "[" + key.path + "]\n";
        for (const Item& item : key.items) {
            if (!item.value) {
                out += item.line + "\n";
            } else if (!item.value->lines.empty()) {
                for (const std::string& line : item.value->lines)
                    out += line + "\n";
            } else {
                const Value& v = *item.value;
                out += (v.name.empty() ? std::string("@") : quoted(v.name)) + "=" + renderData(v) +
                       "\n";
            }
        }
    }
    return out;
}

} // namespace talvern::hive
