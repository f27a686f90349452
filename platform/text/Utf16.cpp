/*
 * Converts between UTF-16LE bytes and UTF-8, joining and splitting surrogate pairs; decoding
 * rejects broken input, encoding never fails.
 */
#include "platform/text/Utf16.h"

#include "platform/text/Utf8.h"

#include <cstdint>

namespace talvern::utf16 {

bool toUtf8(const std::string& in, std::size_t from, std::string& out) {
    // Counts the bytes from from on; an odd count cannot be whole units.
    if ((in.size() - from) % 2)
        return false;
    out.reserve((in.size() - from) / 2);
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(in[i]) |
                                     static_cast<unsigned char>(in[i + 1]) << 8);
    };
    for (std::size_t i = from; i < in.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00) {
            // A high surrogate needs a low one in the next unit, and i + 3 is that unit's last
            // byte.
            if (i + 3 >= in.size() || unit(i + 2) < 0xDC00 || unit(i + 2) >= 0xE000)
                return false;
            // E.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
        utf8::append(out, c);
    }
    return true;
}

std::string fromUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size() * 2);
    const auto put = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < in.size();) {
        std::size_t length = 0;
        char32_t c = utf8::decode(in, i, length);
        if (length == 0) {
            c = static_cast<unsigned char>(in[i]);
            length = 1;
        }
        i += length;
        if (c >= 0x10000) {
            // E.g. U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D, its low ten
            // bits 0x200 give DE00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

} // namespace talvern::utf16
