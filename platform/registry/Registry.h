#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace talvern {

enum class RootKey { CurrentUser, LocalMachine };

// A registry object for one key at a time, with what the settings store needs
// of the registry. Every open asks for full access. Key paths use "\" between
// key names; a leading "\" makes a path absolute (relative to the root key),
// otherwise it is taken relative to the key that is open. Key and value names
// compare without regard to case. Deleting the object closes its key (and
// raises nothing).
class TRegistry {
public:
    TRegistry(); // root key HKEY_CURRENT_USER, no key open
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    void setRootKey(RootKey root);
    RootKey rootKey() const;

    // True when the key exists and can be opened with full access.
    bool KeyExists(const std::string& key);

    // Makes the key the current one; with canCreate, creates it and any
    // missing keys above it. Answers false instead of raising.
    bool OpenKey(const std::string& key, bool canCreate);

    // Raise ERegistryException: "Konnte Daten für '<name>' nicht holen" when
    // the value is missing or longer than 4 bytes, "Ungültiger Datentyp für
    // '<name>'" when it is no REG_DWORD, "Konnte Daten für '<name>' nicht
    // setzen" when the write fails.
    std::int32_t ReadInteger(const std::string& name);
    void WriteInteger(const std::string& name, std::int32_t value);

    // Closes the key. A backend that holds writes until then (the POSIX
    // settings file) lands them here, and raises "Konnte Daten für '<name>'
    // nicht setzen", naming the first value written, when they could not land.
    void CloseKey();

    // Why the last existence test or open failed, in a sentence for the user,
    // where the backend knows more than the answer false (the POSIX settings
    // file: cannot be read, is damaged, cannot be written); empty otherwise.
    std::string problem() const;

    struct Impl;

private:
    RootKey root_ = RootKey::CurrentUser;
    std::unique_ptr<Impl> impl_;
};

// The messages of the registry exception.
std::string readFailedMessage(const std::string& name);
std::string invalidTypeMessage(const std::string& name);
std::string writeFailedMessage(const std::string& name);

// The registry value types the program and its hive file name, as Windows numbers them.
enum : std::uint32_t {
    kRegSz = 1,
    kRegBinary = 3,
    kRegDword = 4,
};

} // namespace talvern
