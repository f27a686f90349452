/*
 * Encodes a value as bytes and passes it to the platform backend's putRaw. A string gets a
 * terminating NUL, and a DWORD is stored little-endian, so 0x01020304 is written as 04 03 02 01.
 */
#include "RegistrySandbox.h"

void RegistrySandbox::putString(const std::string& key, const std::string& name,
                                const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    putRaw(key, name, talvern::kRegSz, data);
}

void RegistrySandbox::putDword(const std::string& key, const std::string& name, std::uint32_t v) {
    putRaw(key, name, talvern::kRegDword,
           {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}
