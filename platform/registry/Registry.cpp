/*
 * Root key choice shared by both backends, and the texts of the registry exception.
 */
#include "platform/registry/Registry.h"

namespace talvern {

void TRegistry::setRootKey(RootKey root) {
    // Closes first, so held writes land under the old root; this may raise.
    CloseKey();
    root_ = root;
}

RootKey TRegistry::rootKey() const {
    return root_;
}

std::string readFailedMessage(const std::string& name) {
    return "Konnte Daten für '" + name + "' nicht holen";
}

std::string invalidTypeMessage(const std::string& name) {
    return "Ungültiger Datentyp für '" + name + "'";
}

std::string writeFailedMessage(const std::string& name) {
    return "Konnte Daten für '" + name + "' nicht setzen";
}

} // namespace talvern
