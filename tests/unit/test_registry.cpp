// What the settings store relies on from the registry. The same cases run
// against every backend: the hive file on POSIX, the real registry on Windows.
#include "MachineKey.h"
#include "RegistrySandbox.h"
#include "platform/Exceptions.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace talvern;

namespace {

// Each test gets a fresh RegistrySandbox; key() builds every key path through it, defaulting to
// kSettingsKey.
class Registry : public ::testing::Test {
protected:
    std::string key(const std::string& below = kSettingsKey) const { return sandbox.key(below); }
    // The message of the registry exception that reading the value raises.
    std::string readError(const std::string& name) {
        // Opens without creating, so a missing key fails the expectation; the message is returned,
        // or "no error" when the read succeeds, which no expected message equals.
        auto registry = machine();
        EXPECT_TRUE(registry->OpenKey(key(), false));
        try {
            registry->ReadInteger(name);
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        return "no error";
    }

    RegistrySandbox sandbox;
};

TEST_F(Registry, AMissingKeyIsCreatedWithTheKeysAboveIt) {
    auto registry = machine();
    EXPECT_FALSE(registry->KeyExists(key()));
    // With create false, the open must fail and make nothing; only the next call, with true,
    // creates the key.
    EXPECT_FALSE(registry->OpenKey(key(), false));
    EXPECT_TRUE(registry->OpenKey(key(), true));
    registry.reset();

    // A fresh object checks the result, so nothing held by the first one counts; the parent key
    // must exist too.
    registry = machine();
    EXPECT_TRUE(registry->KeyExists(key()));
    EXPECT_TRUE(registry->KeyExists(key("\\software\\talvern\\loader")));
    EXPECT_TRUE(registry->OpenKey(key(), false));
}

TEST_F(Registry, IntegersComeBackAsWritten) {
    auto writer = machine();
    ASSERT_TRUE(writer->OpenKey(key(), true));
    // Both ends of the 32-bit range, and -1 for the all-ones pattern.
    const std::int32_t values[] = {0, 1, 6, -1, INT_MAX, INT_MIN};
    for (std::int32_t v : values) {
        writer->WriteInteger("Com", v);
        // CloseKey before a separate reader looks, since a backend may write only on close; the
        // writer then reopens for the next value.
        writer->CloseKey();
        auto reader = machine();
        ASSERT_TRUE(reader->OpenKey(key(), false));
        EXPECT_EQ(reader->ReadInteger("Com"), v);
        ASSERT_TRUE(writer->OpenKey(key(), false));
    }
}

TEST_F(Registry, KeyAndValueNamesCompareWithoutRegardToCase) {
    auto writer = machine();
    ASSERT_TRUE(writer->OpenKey(key(), true));
    writer->WriteInteger("Baud", 6);
    writer.reset();

    auto reader = machine();
    // Key path and value name differ from the written ones only in case.
    EXPECT_TRUE(reader->KeyExists(key("\\SOFTWARE\\Talvern\\LOADER\\loader_key")));
    ASSERT_TRUE(reader->OpenKey(key("\\SOFTWARE\\Talvern\\LOADER\\loader_key"), false));
    EXPECT_EQ(reader->ReadInteger("BAUD"), 6);
}

TEST_F(Registry, TheRootKeysAreApart) {
    // A default TRegistry starts on the current-user root, while machine() uses the local-machine
    // one; a key made there must not show here.
    auto user = std::make_unique<TRegistry>(); // HKEY_CURRENT_USER until told otherwise
    EXPECT_EQ(user->rootKey(), RootKey::CurrentUser);
    ASSERT_TRUE(machine()->OpenKey(key(), true));
    EXPECT_FALSE(user->KeyExists(key()));
}

TEST_F(Registry, ReadFailuresNameTheValue) {
    ASSERT_TRUE(machine()->OpenKey(key(), true));
    // As the expectations below show, non-DWORD data of up to four bytes is a wrong type, while
    // larger data cannot be fetched at all.
    sandbox.putString(key(), "Short", "2");   // 2 bytes with its terminating zero
    sandbox.putString(key(), "Long", "COM2"); // 5 bytes
    sandbox.putRaw(key(), "Four", kRegBinary, {1, 0, 0, 0});
    sandbox.putRaw(key(), "Eight", kRegBinary, {1, 0, 0, 0, 0, 0, 0, 0});
    sandbox.putDword(key(), "Forced", 0xFFFFFFFFu);

    EXPECT_EQ(readError("Com"), "Konnte Daten für 'Com' nicht holen"); // missing
    EXPECT_EQ(readError("Short"), "Ungültiger Datentyp für 'Short'");
    EXPECT_EQ(readError("Long"), "Konnte Daten für 'Long' nicht holen");
    EXPECT_EQ(readError("Four"), "Ungültiger Datentyp für 'Four'");
    EXPECT_EQ(readError("Eight"), "Konnte Daten für 'Eight' nicht holen");

    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(key(), false));
    // The DWORD 0xFFFFFFFF reads back as -1, the same 32 bits taken as signed.
    EXPECT_EQ(registry->ReadInteger("Forced"), -1);
}

// The write fails where the backend writes: at once (Windows), or when the
// key is closed (the POSIX settings file).
TEST_F(Registry, WritingToAKeyRemovedBehindItsBackFails) {
    sandbox.putDword(key(), "Com", 1);
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(key(), false));
    // The key goes away while the registry object still holds it open.
    sandbox.removeKey(key());
    try {
        registry->WriteInteger("Com", 2);
        registry->CloseKey();
        // Reached only if both the write and the close succeeded.
        FAIL() << "the write did not fail";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Konnte Daten für 'Com' nicht setzen");
    }
    registry.reset();
    // The failed write must not have brought the key back.
    EXPECT_FALSE(machine()->KeyExists(key()));
}

TEST_F(Registry, ReadingWithoutAnOpenKeyFails) {
    auto registry = machine();
    // No OpenKey came first, so both the read and the write throw.
    EXPECT_THROW(registry->ReadInteger("Com"), ERegistryException);
    EXPECT_THROW(registry->WriteInteger("Com", 1), ERegistryException);
}

} // namespace
