#include "RegistrySandbox.h"

#include "KeyRights_win32.h"

#include <windows.h>

#include <stdexcept>
#include <string>

// The tests' keys live below a key of their own in the machine's software
// branch, one per test process, removed afterwards, in the 32-bit view that
// the program uses. A standard user's copies of them live in that user's
// virtual store and are removed as well.
namespace {

const char* const kTestsKey = "Software\\TalvernTests";
const char* const kVirtualStore = "Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\WOW6432Node";
const REGSAM kView = KEY_WOW64_32KEY;

// The key below HKEY_LOCAL_MACHINE, for a path that begins with "\".
std::string machinePath(const std::string& key) {
    return key.substr(1);
}

void removeTree(const std::string& path) {
    setKeyRights(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS);
    HKEY software = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | kView, &software) !=
        ERROR_SUCCESS)
        return;
    RegDeleteTreeA(software, path.substr(path.find('\\') + 1).c_str());
    RegCloseKey(software);
}

} // namespace

RegistrySandbox::RegistrySandbox()
    : root_(std::string(kTestsKey) + "\\" + std::to_string(GetCurrentProcessId())) {
    removeTree(root_);
    RegDeleteTreeA(HKEY_CURRENT_USER, virtualStoreKey(key("")).c_str());
}

RegistrySandbox::~RegistrySandbox() {
    removeTree(root_);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kTestsKey, kView, 0); // fails while other tests use it
    RegDeleteTreeA(HKEY_CURRENT_USER, virtualStoreKey(key("")).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, virtualStoreKey("\\" + std::string(kTestsKey)).c_str());
}

std::string RegistrySandbox::key(const std::string& below) const {
    return "\\" + root_ + below;
}

std::string RegistrySandbox::virtualStoreKey(const std::string& key) const {
    const std::string path = machinePath(key);
    return kVirtualStore + path.substr(path.find('\\'));
}

void RegistrySandbox::putRaw(const std::string& key, const std::string& name, std::uint32_t type,
                             const std::vector<std::uint8_t>& data) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, machinePath(key).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | kView, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create " + key);
    RegSetValueExA(handle, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(handle);
}

void RegistrySandbox::removeValue(const std::string& key, const std::string& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, machinePath(key).c_str(), 0, KEY_ALL_ACCESS | kView,
                      &handle) == ERROR_SUCCESS) {
        RegDeleteValueA(handle, name.c_str());
        RegCloseKey(handle);
    }
}

void RegistrySandbox::removeKey(const std::string& key) {
    removeTree(machinePath(key));
}

bool RegistrySandbox::denyWriteAccess() {
    // The sandbox's root stands in for the machine's software branch: a
    // standard user may read it and what is below it, but not write.
    HKEY root = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, root_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | kView, nullptr, &root, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(root);
    setKeyRights(HKEY_LOCAL_MACHINE, root_, KEY_READ);
    return true;
}

std::string RegistrySandbox::hivePath() const {
    return {};
}
std::string RegistrySandbox::hiveText() const {
    return {};
}
void RegistrySandbox::writeHiveText(const std::string&) {}
