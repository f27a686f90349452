#pragma once

#include "platform/registry/Registry.h"
#include "settings/SettingsKey.h"

#include <memory>
#include <string>

// The settings key as the program names it, below HKEY_LOCAL_MACHINE.
inline const std::string kSettingsKey = talvern::settingsKey();

// A registry object on the machine branch, as each handler of the program
// makes one.
inline std::unique_ptr<talvern::TRegistry> machine() {
    auto registry = std::make_unique<talvern::TRegistry>();
    registry->setRootKey(talvern::RootKey::LocalMachine);
    return registry;
}
