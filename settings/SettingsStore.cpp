#include "settings/SettingsStore.h"

#include "platform/Exceptions.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Boxes.h"
#include "settings/DownloadParameters.h"

#include <memory>

namespace talvern {

namespace {

const char* const kComValue = "Com";
const char* const kBaudValue = "Baud";
const char* const kForcedValue = "Forced";

const char* const kOpenKey = "MyRegistry->OpenKey(Key,false)";
const char* const kCreateKey = "MyRegistry->OpenKey(Key,true)";

// One handler's registry work: a registry object of its own on the machine
// branch; a failed read or write is shown, and the work stops there. The
// object goes on every path, which closes the key (and lands what was written).
bool withRegistry(const std::function<void(TRegistry&)>& work) {
    auto MyRegistry = std::make_unique<TRegistry>();
    try {
        MyRegistry->setRootKey(RootKey::LocalMachine);
        work(*MyRegistry);
        return true;
    } catch (const ERegistryException& e) {
        // Where the registry knows why (the settings file: which file, and
        // what the system said), the box says it too.
        showMessage(withCause(QString::fromStdString(e.Message()), MyRegistry->problem()));
        return false;
    }
}

void readInto(TRegistry& registry, const IndexSink& com, const IndexSink& baud,
              const IndexSink& forced) {
    com(registry.ReadInteger(kComValue));
    baud(registry.ReadInteger(kBaudValue));
    forced(registry.ReadInteger(kForcedValue));
}

} // namespace

void loadOrCreateSettings(const IndexSink& com, const IndexSink& baud, const IndexSink& forced) {
    const std::string Key = settingsKey();
    withRegistry([&](TRegistry& MyRegistry) {
        if (MyRegistry.KeyExists(Key)) {
            const bool opened = MyRegistry.OpenKey(Key, false);
            fatalCheck(opened, kOpenKey, "Unit1", 115, MyRegistry.problem());
            readInto(MyRegistry, com, baud, forced);
        } else {
            const bool created = MyRegistry.OpenKey(Key, true);
            fatalCheck(created, kCreateKey, "Unit1", 106, MyRegistry.problem());
            com(kDefaultPortIndex);
            baud(kDefaultBaudIndex);
            forced(kDefaultForcedIndex);
            MyRegistry.WriteInteger(kComValue, kDefaultPortIndex);
            MyRegistry.WriteInteger(kBaudValue, kDefaultBaudIndex);
            MyRegistry.WriteInteger(kForcedValue, kDefaultForcedIndex);
            MyRegistry.CloseKey(); // where the writes land, or fail to
        }
    });
}

void loadSettings(const IndexSink& com, const IndexSink& baud, const IndexSink& forced,
                  int checkLine) {
    const std::string Key = settingsKey();
    withRegistry([&](TRegistry& MyRegistry) {
        const bool opened = MyRegistry.OpenKey(Key, false);
        fatalCheck(opened, kOpenKey, "Unit2", checkLine, MyRegistry.problem());
        readInto(MyRegistry, com, baud, forced);
    });
}

bool saveSettings(int com, int baud, int forced) {
    const std::string Key = settingsKey();
    return withRegistry([&](TRegistry& MyRegistry) {
        // Never creates the key: the main window's creation has made it.
        const bool opened = MyRegistry.OpenKey(Key, false);
        fatalCheck(opened, kOpenKey, "Unit2", 37, MyRegistry.problem());
        MyRegistry.WriteInteger(kComValue, com);
        MyRegistry.WriteInteger(kBaudValue, baud);
        MyRegistry.WriteInteger(kForcedValue, forced);
        MyRegistry.CloseKey(); // where the writes land, or fail to
    });
}

} // namespace talvern
