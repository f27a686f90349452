// The registry on Windows: the registry functions themselves.
//
// The machine branch is seen as a 32-bit program sees it (KEY_WOW64_32KEY:
// HKLM\Software\WOW6432Node on 64-bit Windows), because that is where the
// settings of the workbench PCs were written.
//
// A standard user may not write HKEY_LOCAL_MACHINE. Windows would give a
// 32-bit program without a manifest a per-user virtual store for that; ours
// has a manifest and gets none, so this backend keeps the same store itself:
// where a key below HKLM\Software cannot be had with full access (or is absent
// while the user's copy exists), the key of the same name below
// HKCU\Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node stands in
// for it, is written instead, and the machine's own values show through it
// where it has none of its own. Settings that Windows itself virtualised for
// such a user are found there too.
#include "platform/registry/Registry.h"

#include "platform/Exceptions.h"

#include <windows.h>

#include <cctype>

namespace talvern {

namespace {

const REGSAM kMachineAccess = KEY_ALL_ACCESS | KEY_WOW64_32KEY;
const char* const kVirtualStore = "Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\WOW6432Node";

bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// The user's stand-in for a machine key below "Software"; empty for any other key.
std::string virtualStorePath(const std::string& machinePath) {
    const auto slash = machinePath.find('\\');
    if (!equalsIgnoringCase(machinePath.substr(0, slash), "software"))
        return {};
    if (slash == std::string::npos)
        return kVirtualStore;
    return std::string(kVirtualStore) + machinePath.substr(slash);
}

HKEY openKey(HKEY root, const std::string& path, REGSAM access, LONG* result = nullptr) {
    HKEY key = nullptr;
    const LONG r = RegOpenKeyExA(root, path.c_str(), 0, access, &key);
    if (result)
        *result = r;
    return r == ERROR_SUCCESS ? key : nullptr;
}

HKEY createKey(HKEY root, const std::string& path, REGSAM access, LONG* result = nullptr) {
    HKEY key = nullptr;
    const LONG r = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                   nullptr, &key, nullptr);
    if (result)
        *result = r;
    return r == ERROR_SUCCESS ? key : nullptr;
}

void closeKey(HKEY& key) {
    if (key)
        RegCloseKey(key);
    key = nullptr;
}

// What an open is for: a look (the existence test), an open, or an open
// that creates the key when it is missing.
enum class Purpose { Look, Open, Create };

} // namespace

struct TRegistry::Impl {
    ~Impl() { close(); }

    HKEY current = nullptr;        // where values are read and written
    std::string currentPath;       // its path below the root, as the caller named it
    HKEY showingThrough = nullptr; // the machine key behind a virtual-store key, read-only

    // A leading "\" makes the path absolute; otherwise it is taken from the
    // key that is open, if any.
    std::string resolve(const std::string& path) const {
        if (!path.empty() && path[0] == '\\')
            return path.substr(1);
        if (current && !currentPath.empty())
            return path.empty() ? currentPath : currentPath + '\\' + path;
        return path;
    }

    void close() {
        closeKey(current);
        closeKey(showingThrough);
        currentPath.clear();
    }

    // Opens (or creates) the key with full access; on the machine branch,
    // falls back to the user's virtual store as described above.
    bool open(const std::string& path, Purpose purpose, RootKey root) {
        const bool create = purpose == Purpose::Create;
        if (root == RootKey::CurrentUser) {
            HKEY key = create ? createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS)
                              : openKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS);
            return adopt(key, nullptr, path);
        }
        LONG result = ERROR_SUCCESS;
        HKEY key = create ? createKey(HKEY_LOCAL_MACHINE, path, kMachineAccess, &result)
                          : openKey(HKEY_LOCAL_MACHINE, path, kMachineAccess, &result);
        if (key)
            return adopt(key, nullptr, path);
        const std::string stand = virtualStorePath(path);
        if (stand.empty() || (result != ERROR_ACCESS_DENIED && result != ERROR_FILE_NOT_FOUND))
            return false;

        HKEY machine = openKey(HKEY_LOCAL_MACHINE, path, KEY_READ | KEY_WOW64_32KEY);
        HKEY own = openKey(HKEY_CURRENT_USER, stand, KEY_ALL_ACCESS);
        // The user's copy is made when the machine's key is there but barred,
        // or when a barred branch would have had to make it.
        if (!own && result == ERROR_ACCESS_DENIED && (create || machine)) {
            if (purpose == Purpose::Look) { // a look makes nothing
                closeKey(machine);
                return true;
            }
            own = createKey(HKEY_CURRENT_USER, stand, KEY_ALL_ACCESS);
        }
        if (!own) {
            closeKey(machine);
            return false;
        }
        return adopt(own, machine, path);
    }

    bool adopt(HKEY key, HKEY machine, const std::string& path) {
        if (!key)
            return false;
        close();
        current = key;
        showingThrough = machine;
        currentPath = path;
        return true;
    }
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}

TRegistry::~TRegistry() {
    CloseKey();
}

bool TRegistry::KeyExists(const std::string& key) {
    // An open with full access that is closed again at once; the key that is
    // open stays as it was.
    Impl probe;
    return probe.open(impl_->resolve(key), Purpose::Look, root_);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    return impl_->open(impl_->resolve(key), canCreate ? Purpose::Create : Purpose::Open, root_);
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
    DWORD type = REG_NONE;
    BYTE data[4] = {0, 0, 0, 0};
    DWORD size = sizeof data;
    LONG result = ERROR_FILE_NOT_FOUND;
    if (impl_->current)
        result = RegQueryValueExA(impl_->current, name.c_str(), nullptr, &type, data, &size);
    if (result == ERROR_FILE_NOT_FOUND && impl_->showingThrough) {
        size = sizeof data;
        result = RegQueryValueExA(impl_->showingThrough, name.c_str(), nullptr, &type, data, &size);
    }
    if (result != ERROR_SUCCESS)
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

std::string TRegistry::problem() const {
    return {}; // the registry's own answers say it all
}

} // namespace talvern
