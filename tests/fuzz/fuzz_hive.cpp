// The hive parser against any bytes at all (libFuzzer): nothing it is given
// may crash it or read out of bounds, and what it reads, it writes back in a
// form it reads again to the same text.
#include "platform/Hive.h"
#include "platform/Registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace talvern;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    hive::ParseError error;
    auto parsed = hive::parse(text, error);
    if (!parsed)
        return 0;
    const std::string written = hive::render(*parsed);
    auto again = hive::parse(written, error);
    if (!again || hive::render(*again) != written)
        std::abort(); // a file the program wrote that it cannot read back
    // As the program changes it: a key and a value set, another one removed.
    hive::Key& key = again->create("HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\Loader_Key");
    key.set("Com", kRegDword, {1, 0, 0, 0});
    key.remove("Baud");
    if (!hive::parse(hive::render(*again), error))
        std::abort();
    return 0;
}
