// The hive parser against any bytes at all (libFuzzer): nothing it is given
// may crash it or read out of bounds; a text saved unchanged comes back byte
// for byte; and setting one value leaves every other value as it was read.
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryNames.h"
#include "settings/SettingsKey.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace talvern;

namespace {

const std::string kKey = "HKEY_LOCAL_MACHINE" + settingsKey();

void require(bool holds) {
    if (!holds)
        std::abort();
}

// Every value of before is in after with the same type and data, but the
// one that was set.
void sameValuesBut(hive::Hive& before, hive::Hive& after, const std::string& setKey,
                   const std::string& setName) {
    for (hive::Key& key : before.keys) {
        hive::Key* other = after.find(key.path);
        require(other != nullptr);
        for (hive::Item& item : key.items) {
            if (!item.value)
                continue;
            hive::Value* value = other->find(item.value->name);
            require(value != nullptr);
            if (before.find(setKey) == &key && registrynames::same(item.value->name, setName))
                continue;
            require(value->type == item.value->type && value->data == item.value->data);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    hive::ParseError error;
    auto parsed = hive::parse(text, error);
    if (!parsed)
        return 0;
    // Saved unchanged: the same bytes.
    if (!text.empty())
        require(hive::render(*parsed) == text);

    // Set as the program sets it: one value changes, nothing else does.
    auto changed = *parsed;
    hive::Key& key = changed.create(kKey);
    key.set("Com", kRegDword, {1, 0, 0, 0});
    auto again = hive::parse(hive::render(changed), error);
    require(again.has_value());
    sameValuesBut(*parsed, *again, kKey, "Com");
    hive::Key* written = again->find(kKey);
    require(written && written->find("Com") &&
            written->find("Com")->data == std::vector<std::uint8_t>{1, 0, 0, 0});

    // And what it wrote, it writes again unchanged.
    const std::string rendered = hive::render(*again);
    auto third = hive::parse(rendered, error);
    require(third && hive::render(*third) == rendered);
    key.remove("Baud");
    require(hive::parse(hive::render(changed), error).has_value());
    return 0;
}
