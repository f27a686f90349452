/*
 * Reads a registry export (REGEDIT4 or version 5.00) into a Hive of keys, each holding items that
 * are either one value or a run of blank and comment lines, and writes it back. Every line keeps
 * its raw text with its line end, so render gives back unchanged parts as read; Key::set clears a
 * value's lines, and only such values are rendered from type and data. keys_ and values_ map
 * folded names to positions in keys and items, and index() rebuilds them whenever an insertion or
 * removal shifts those positions. The encoding found by the byte-order mark is restored on render.
 */
#include "platform/registry/Hive.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryNames.h"
#include "platform/text/Utf16.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace talvern::hive {

namespace {

const char* const kRegedit4 = "REGEDIT4";
const char* const kRegedit5 = "Windows Registry Editor Version 5.00";

std::string folded(const std::string& name) {
    return registrynames::folded(name);
}

// Compared after folding: a name may fold to another length ("ı" to "I").
bool startsWithPath(const std::string& path, const std::string& prefix) {
    // Example: "A\B" starts with "A", but "AB" does not, and neither does "A" itself, as the path
    // must be longer than the prefix.
    const std::string p = folded(path);
    const std::string q = folded(prefix);
    return p.size() > q.size() && p[q.size()] == '\\' && p.compare(0, q.size(), q) == 0;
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

// The line end of the last of these lines, as read ("\r\n", "\n", or none).
std::string lineEndOf(const std::string& lines) {
    // Example: "x\r\n" gives "\r\n", "x\n" gives "\n" and "x" gives ""; several "\r" before the
    // "\n" all count as the line end.
    std::size_t at = lines.size();
    if (at > 0 && lines[at - 1] == '\n')
        --at;
    while (at > 0 && lines[at - 1] == '\r')
        --at;
    return lines.substr(at);
}

// True when the last of the lines is blank.
bool endsWithBlankLine(const std::string& lines) {
    if (lines.empty())
        return false;
    // Example: "a\n\n" loses its last "\n", leaving "a\n"; the text after that newline is empty,
    // so the last line is blank.
    const std::string last = lines.substr(0, lines.size() - lineEndOf(lines).size());
    const auto before = last.find_last_of('\n');
    return trimLeft(trimRight(last.substr(before == std::string::npos ? 0 : before + 1))).empty();
}

// Before anything is added after a last line that has no line end, it gets one.
void endLine(std::string& out, const std::string& lineEnd) {
    if (!out.empty() && out.back() != '\n')
        out += lineEnd;
}

// A quoted text with \\ and \" escapes, starting at s[pos] == '"'. Leaves pos
// behind the closing quote.
bool readQuoted(const std::string& s, std::size_t& pos, std::string& out) {
    // A backslash takes the next byte literally, so an escaped quote stays inside the text; an
    // unclosed quote or a backslash at the very end fails.
    if (pos >= s.size() || s[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= s.size())
                return false;
        }
        out += s[pos];
    }
    return false;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // The inverse of readQuoted: only quote and backslash get a backslash.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

bool readHexBytes(const std::string& s, std::vector<std::uint8_t>& out) {
    out.clear();
    std::string digits;
    for (char c : s) {
        // Example: "de,ad, be" gives three bytes. A comma with no digits before it (",01",
        // "01,,02") fails, and so does a group of more than two digits, while blanks alone and one
        // trailing comma pass.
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

bool parseData(const std::string& text, const Hive& hive, Value& value) {
    if (!text.empty() && text[0] == '"') {
        std::size_t pos = 0;
        std::string s;
        // Only blanks may follow the closing quote.
        if (!readQuoted(text, pos, s) || !trimLeft(text.substr(pos)).empty())
            return false;
        value.type = kRegSz;
        value.data = hive.stringData(s);
        return true;
    }
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    std::string kind = text.substr(0, colon);
    // ASCII-only lowering, so "DWORD:" and "Hex:" are read too.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const std::string rest = text.substr(colon + 1);
    if (kind == "dword") {
        // Exactly eight hex digits, stored little-endian: "dword:00000102" gives the bytes 02 01
        // 00 00.
        if (rest.size() != 8 || !std::all_of(rest.begin(), rest.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            }))
            return false;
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
    // Between the parentheses, one to eight hex digits give the value type, so "hex(7):" sets type
    // 7; the bytes follow as for "hex:".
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

std::string renderData(const Value& value) {
    char buffer[32];
    // The dword form is used only for four bytes. Every other value, strings included, is written
    // as hex bytes, and "hex(n):" carries its type, which parseData reads back as the same type
    // and bytes.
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
        std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", value.data[i]);
        out += buffer;
    }
    return out;
}

} // namespace

void Key::index() {
    // Comment items have no value and so no entry; each value's folded name maps to its position
    // in items.
    values_.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value)
            values_.emplace(folded(items[i].value->name), i);
}

Value* Key::find(const std::string& name) {
    const auto found = values_.find(folded(name));
    // The pointer points into items and holds only until items next changes.
    return found == values_.end() ? nullptr : &*items[found->second].value;
}

void Key::set(const std::string& name, std::uint32_t type, std::vector<std::uint8_t> data) {
    Value* value = find(name);
    if (!value) {
        // New values go after the last value, before trailing blank lines and comments.
        auto at = items.end();
        while (at != items.begin() && !std::prev(at)->value)
            --at;
        Item item;
        item.value = Value{name, 0, {}, {}, std::nullopt};
        value = &*items.insert(at, std::move(item))->value;
        // Positions after the insertion shift by one, so the whole index is rebuilt.
        index();
        value = find(name);
    }
    // The lookup is folded, so an existing value keeps its own spelling of the name; it also keeps
    // the line end it was read with, and clearing lines makes render write it anew from type and
    // data.
    if (!value->lines.empty())
        value->lineEnd = lineEndOf(value->lines);
    value->type = type;
    value->data = std::move(data);
    value->lines.clear();
}

void Key::remove(const std::string& name) {
    const auto found = values_.find(folded(name));
    if (found == values_.end())
        return;
    // Only the value's own item goes; comment items around it stay, and the index is rebuilt for
    // the shifted positions.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(found->second));
    index();
}

void Hive::index() {
    keys_.clear();
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys_.emplace(folded(keys[i].path), i);
}

Key* Hive::find(const std::string& path) {
    const auto found = keys_.find(folded(path));
    return found == keys_.end() ? nullptr : &keys[found->second];
}

bool Hive::contains(const std::string& path) const {
    // True for a key of that path or for any key below it, so a path that has only subkeys counts
    // as present.
    return keys_.count(folded(path)) || std::any_of(keys.begin(), keys.end(), [&](const Key& key) {
               return startsWithPath(key.path, path);
           });
}

Key& Hive::create(const std::string& path) {
    if (Key* key = find(path))
        return *key;
    // A blank line before each new key, as in every export.
    if (keys.empty()) {
        // Where the preamble, or the last key's final comment item, does not already end in a
        // blank line, one is added, holding just the line end.
        if (!endsWithBlankLine(preamble))
            preamble += lineEnd;
    } else if (Key& last = keys.back(); last.items.empty() || last.items.back().value ||
                                        !endsWithBlankLine(last.items.back().lines)) {
        last.items.push_back(Item{std::nullopt, lineEnd});
    }
    // The new key has no raw line, so render writes "[path]" with the hive's line end; it goes
    // after every key that was read.
    keys.emplace_back().path = path;
    keys_.emplace(folded(path), keys.size() - 1);
    return keys.back();
}

void Hive::remove(const std::string& path) {
    // Removes the key and every key below it, then rebuilds keys_, as positions shift.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const Key& key) {
                                  return registrynames::same(key.path, path) ||
                                         startsWithPath(key.path, path);
                              }),
               keys.end());
    index();
}

std::vector<std::uint8_t> Hive::stringData(const std::string& utf8) const {
    // The data of a string counts its terminating zero.
    const std::string bytes = unicode ? utf16::fromUtf8(utf8) + std::string(2, '\0') : utf8 + '\0';
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<Hive> parse(const std::string& input, ParseError& error) {
    Hive hive;
    // Empty input gives a hive without header, which render starts with "REGEDIT4".
    if (input.empty())
        return hive;
    const auto fail = [&](int line, const char* what) {
        error = {line, what};
        return std::nullopt;
    };
    if (input.size() > kMaxSize)
        return fail(0, "die Datei ist größer als 16 MiB");

    // The encoding, by the byte-order mark.
    std::string decoded;
    std::size_t begin = 0;
    const std::string* text = &input;
    // FF FE marks UTF-16, decoded from offset 2 into UTF-8 text; EF BB BF marks UTF-8, skipped
    // through begin. Render writes the same mark back.
    if (input.size() >= 2 && static_cast<unsigned char>(input[0]) == 0xFF &&
        static_cast<unsigned char>(input[1]) == 0xFE) {
        hive.encoding = Encoding::Utf16;
        if (!utf16::toUtf8(input, 2, decoded))
            return fail(0, "die Datei ist kein gültiges UTF-16");
        text = &decoded;
    } else if (input.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        hive.encoding = Encoding::Utf8WithBom;
        begin = 3;
    }

    // New lines end as the first line does.
    const std::size_t firstEnd = text->find('\n', begin);
    // firstEnd > begin ensures a byte before the "\n" to test for "\r"; a text without any "\n"
    // gets "\n".
    const bool crlf =
        firstEnd != std::string::npos && firstEnd > begin && (*text)[firstEnd - 1] == '\r';
    hive.lineEnd = crlf ? "\r\n" : "\n";

    // Each line as read (raw, its end included) and without its end (line).
    std::size_t at = begin;
    int lineNumber = 0;
    std::string raw;
    std::string line;
    const auto nextLine = [&]() {
        if (at >= text->size())
            return false;
        // A last line may lack "\n": end then is text->size(), raw takes the rest, and at moves
        // past the end, so the next call returns false.
        const std::size_t end = std::min(text->find('\n', at), text->size());
        raw.assign(*text, at, std::min(end + 1, text->size()) - at);
        line.assign(*text, at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // the line end's own; any further "\r" is the line's
        at = end + 1;
        ++lineNumber;
        return true;
    };

    nextLine();
    const std::string header = trimRight(line);
    // trimRight lets trailing blanks and "\r" pass the header check, while hive.header keeps the
    // raw line for render.
    if (header != kRegedit4 && header != kRegedit5)
        return fail(1, "die erste Zeile lautet weder REGEDIT4 noch "
                       "\"Windows Registry Editor Version 5.00\"");
    hive.header = raw;
    hive.unicode = header == kRegedit5;

    Key* key = nullptr;
    while (nextLine()) {
        const std::string body = trimLeft(trimRight(line));
        if (body.empty() || body[0] == ';') {
            // Blank and comment lines before the first key go to the preamble. After a key,
            // consecutive ones gather into one value-less item, and a new item starts only after a
            // value.
            std::string* lines = &hive.preamble;
            if (key) {
                if (key->items.empty() || key->items.back().value)
                    key->items.push_back(Item{});
                lines = &key->items.back().lines;
            }
            *lines += raw;
            continue;
        }
        if (body[0] == '[') {
            // At least "[x]" is needed, and a line starting "[-" is refused; a path met twice,
            // compared folded, is refused next.
            if (body.back() != ']' || body.size() < 3 || body[1] == '-')
                return fail(lineNumber, "eine Schlüsselzeile muss [Pfad] lauten");
            const std::string path = body.substr(1, body.size() - 2);
            if (hive.find(path))
                return fail(lineNumber, "der Schlüssel steht zweimal in der Datei");
            Key& added = hive.keys.emplace_back();
            added.path = path;
            added.line = raw;
            // keys_ is filled directly here: keys only grow at the end, so no position shifts.
            hive.keys_.emplace(folded(path), hive.keys.size() - 1);
            key = &added;
            continue;
        }
        if (!key)
            return fail(lineNumber, "ein Wert vor dem ersten Schlüssel");

        const int valueLine = lineNumber;
        Value value;
        value.lines = raw;
        std::size_t pos = 0;
        // "@" leaves the name empty, and render writes an empty name back as "@".
        if (body[0] == '@')
            pos = 1;
        else if (!readQuoted(body, pos, value.name))
            return fail(valueLine,
                        "eine Wertzeile muss mit einem Namen in \"\" oder mit @ beginnen");
        if (pos >= body.size() || body[pos] != '=')
            return fail(valueLine, "nach dem Namen des Werts fehlt \"=\"");
        std::string data = body.substr(pos + 1);
        // Long hex data goes on over lines that end in a backslash.
        while (!data.empty() && data.back() == '\\' && nextLine()) {
            data.pop_back();
            value.lines += raw;
            data += trimLeft(trimRight(line));
        }
        if (!parseData(data, hive, value))
            return fail(valueLine, "die Daten des Werts sind nicht lesbar");
        if (key->find(value.name))
            return fail(valueLine, "der Wert steht zweimal in seinem Schlüssel");
        // items.size() before the push is the new item's position.
        key->values_.emplace(folded(value.name), key->items.size());
        key->items.push_back(Item{std::move(value), {}});
    }
    return hive;
}

std::string render(const Hive& hive) {
    // An empty header, as after empty input, falls back to REGEDIT4 with the hive's line end.
    std::string out = hive.header.empty() ? kRegedit4 + hive.lineEnd : hive.header;
    const auto add = [&](const std::string& text) {
        if (text.empty())
            return;
        // Empty texts are skipped. A last line without its end gets one first, so an added line
        // never joins it.
        endLine(out, hive.lineEnd);
        out += text;
    };
    add(hive.preamble);
    for (const Key& key : hive.keys) {
        add(key.line.empty() ? "[" + key.path + "]" + hive.lineEnd : key.line);
        for (const Item& item : key.items) {
            if (!item.value) {
                add(item.lines);
            } else if (!item.value->lines.empty()) {
                add(item.value->lines);
            } else {
                const Value& v = *item.value;
                // A value whose lines were cleared is written from name, type and data, ended by
                // the line end it was read with, or else the hive's.
                add((v.name.empty() ? std::string("@") : quoted(v.name)) + "=" + renderData(v) +
                    v.lineEnd.value_or(hive.lineEnd));
            }
        }
    }
    switch (hive.encoding) {
    case Encoding::Utf8:
        return out;
    case Encoding::Utf8WithBom:
        return "\xEF\xBB\xBF" + out;
    case Encoding::Utf16:
        // UTF-16 output is the UTF-8 text converted back, behind the FF FE mark.
        return "\xFF\xFE" + utf16::fromUtf8(out);
    }
    return out;
}

} // namespace talvern::hive
