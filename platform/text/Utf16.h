#pragma once

#include <cstddef>
#include <string>

// UTF-16LE as Windows writes its registry exports, to and from the UTF-8 in
// which the program holds their text.
namespace talvern::utf16 {

// The UTF-16LE bytes of in, from the byte at from on, as UTF-8; false for a
// lone surrogate or an odd number of bytes.
bool toUtf8(const std::string& in, std::size_t from, std::string& out);

// UTF-8 as UTF-16LE bytes; a byte that is no UTF-8 is taken as Latin-1.
std::string fromUtf8(const std::string& in);

} // namespace talvern::utf16
