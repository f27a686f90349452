// The registry on Windows: the registry functions themselves.
#include "platform/Registry.h"

#include "platform/Exceptions.h"

#include <windows.h>

namespace talvern {

struct TRegistry::Impl {
    RootKey root = RootKey::CurrentUser;
    HKEY current = nullptr;

    HKEY rootHandle() const {
        return root == RootKey::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    }

    // A leading "\" makes the path absolute: it is dropped, and the path
    // taken from the root key; otherwise from the key that is open, if any.
    HKEY base(std::string& path) const {
        if (!path.empty() && path[0] == '\\') {
            path.erase(0, 1);
            return rootHandle();
        }
        return current ? current : rootHandle();
    }

    void close() {
        if (current)
            RegCloseKey(current);
        current = nullptr;
    }
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}

TRegistry::~TRegistry() {
    CloseKey();
}

void TRegistry::setRootKey(RootKey root) {
    CloseKey();
    impl_->root = root;
}

RootKey TRegistry::rootKey() const {
    return impl_->root;
}

bool TRegistry::KeyExists(const std::string& key) {
    std::string path = key;
    HKEY found = nullptr;
    if (RegOpenKeyExA(impl_->base(path), path.c_str(), 0, KEY_ALL_ACCESS, &found) != ERROR_SUCCESS)
        return false;
    RegCloseKey(found);
    return true;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    std::string path = key;
    const HKEY base = impl_->base(path);
    HKEY opened = nullptr;
    const LONG result =
        canCreate ? RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &opened, nullptr)
                  : RegOpenKeyExA(base, path.c_str(), 0, KEY_ALL_ACCESS, &opened);
    if (result != ERROR_SUCCESS)
        return false;
    impl_->close();
    impl_->current = opened;
    return true;
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
    DWORD type = REG_NONE;
    BYTE data[4] = {0, 0, 0, 0};
    DWORD size = sizeof data;
    if (!impl_->current || RegQueryValueExA(impl_->current, name.c_str(), nullptr, &type, data,
                                            &size) != ERROR_SUCCESS)
        throw ERegistryException(readFailedMessage(name));
    if (type != REG_DWORD)
        throw ERegistryException(invalidTypeMessage(name));
    return static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                     static_cast<DWORD>(data[3]) << 24);
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    const DWORD data = static_cast<DWORD>(value);
    if (!impl_->current ||
        RegSetValueExA(impl_->current, name.c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&data), sizeof data) != ERROR_SUCCESS)
        throw ERegistryException(writeFailedMessage(name));
}

void TRegistry::CloseKey() {
    impl_->close();
}

} // namespace talvern
