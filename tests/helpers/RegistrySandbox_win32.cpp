#include "RegistrySandbox.h"

#include <windows.h>

#include <stdexcept>
#include <string>

// The tests' keys live below a key of their own in the machine's software
// branch, one per test process, removed afterwards.
namespace {
const char* const kTestsKey = "Software\\TalvernTests";
}

RegistrySandbox::RegistrySandbox()
    : root_(std::string(kTestsKey) + "\\" + std::to_string(GetCurrentProcessId())) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, root_.c_str());
}

RegistrySandbox::~RegistrySandbox() {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, root_.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestsKey); // fails while other test processes use it
}

std::string RegistrySandbox::key(const std::string& below) const {
    return "\\" + root_ + below;
}

void RegistrySandbox::putRaw(const std::string& key, const std::string& name, std::uint32_t type,
                             const std::vector<std::uint8_t>& data) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.substr(1).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create " + key);
    RegSetValueExA(handle, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(handle);
}

void RegistrySandbox::removeValue(const std::string& key, const std::string& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.substr(1).c_str(), 0, KEY_ALL_ACCESS, &handle) ==
        ERROR_SUCCESS) {
        RegDeleteValueA(handle, name.c_str());
        RegCloseKey(handle);
    }
}

void RegistrySandbox::removeKey(const std::string& key) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.substr(1).c_str());
}

bool RegistrySandbox::denyWriteAccess() {
    return false;
}

std::string RegistrySandbox::hivePath() const {
    return {};
}
std::string RegistrySandbox::hiveText() const {
    return {};
}
void RegistrySandbox::writeHiveText(const std::string&) {}
