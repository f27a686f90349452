#pragma once

#include "platform/registry/Registry.h"

#include <cstdint>
#include <string>
#include <vector>

// A registry of a test's own, empty at the start and gone at the end: on POSIX
// a hive file in a fresh temporary folder; on Windows a key of the tests'
// own below the machine's software branch, which the key paths are mapped to.
// What it writes, it writes behind the program's back, as another program would.
class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // The path the program under test uses for a key below HKEY_LOCAL_MACHINE.
    std::string key(const std::string& below) const;

    void putRaw(const std::string& key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data);
    void putString(const std::string& key, const std::string& name, const std::string& text);
    void putDword(const std::string& key, const std::string& name, std::uint32_t value);
    void removeValue(const std::string& key, const std::string& name);
    void removeKey(const std::string& key);

    // Takes away the right to write the registry, as a standard user has no
    // right to write the machine's branch. False where the backend cannot.
    bool denyWriteAccess();

    // Windows only: where a standard user's copy of a machine key is kept
    // (below HKEY_CURRENT_USER).
    std::string virtualStoreKey(const std::string& key) const;

    // POSIX only: the hive file and its text.
    std::string hivePath() const;
    std::string hiveText() const;
    void writeHiveText(const std::string& text);

private:
    std::string root_;
    std::string previous_;
    bool hadPrevious_ = false;
};
