#include "platform/registry/RegistryNames.h"

#include "platform/text/Utf8.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace talvern::registrynames {

namespace {

// Unicode's own case mapping, from the C.UTF-8 locale, which no setting of
// the process's locale changes. Where the C library lacks it, only ASCII
// letters fold.
locale_t unicodeCase() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

char32_t upper(char32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    const locale_t locale = unicodeCase();
    return locale ? static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), locale)) : c;
}

} // namespace

std::string folded(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            out += static_cast<char>(upper(byte));
            ++i;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = utf8::decode(name, i, length);
        if (length == 0) {
            out += name[i++];
            continue;
        }
        utf8::append(out, upper(c));
        i += length;
    }
    return out;
}

bool same(const std::string& a, const std::string& b) {
    return folded(a) == folded(b);
}

} // namespace talvern::registrynames
