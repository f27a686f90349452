// The machine branch as a standard user has it on Windows: readable, not
// writable. The settings then live in that user's virtual store, and what the
// machine holds shows through until the user has values of their own.
#include "MachineKey.h"
#include "RegistrySandbox.h"
#include "platform/Exceptions.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

using namespace talvern;

namespace {

class StandardUser : public ::testing::Test {
protected:
    std::string key(const std::string& below = kSettingsKey) const { return sandbox.key(below); }
    // A value of the user's own copy, read straight from HKEY_CURRENT_USER.
    std::optional<DWORD> userValue(const char* name) const {
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegGetValueA(HKEY_CURRENT_USER, sandbox.virtualStoreKey(key()).c_str(), name,
                         RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return std::nullopt;
        return value;
    }
    // A value of the machine's key, read in the 32-bit view.
    std::optional<DWORD> machineValue(const char* name) const {
        DWORD value = 0, size = sizeof value;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, key().substr(1).c_str(), name,
                         RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6432KEY, nullptr, &value,
                         &size) != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }

    RegistrySandbox sandbox;
};

TEST_F(StandardUser, TheFirstRunKeepsItsSettingsInTheUsersOwnStore) {
    ASSERT_TRUE(sandbox.denyWriteAccess());
    auto registry = machine();
    EXPECT_FALSE(registry->KeyExists(key()));
    ASSERT_TRUE(registry->OpenKey(key(), true));
    registry->WriteInteger("Com", 1);
    registry->WriteInteger("Baud", 6);
    registry.reset();

    EXPECT_EQ(userValue("Com"), 1u);
    EXPECT_EQ(userValue("Baud"), 6u);
    EXPECT_EQ(machineValue("Com"), std::nullopt);

    registry = machine(); // the next run finds them
    EXPECT_TRUE(registry->KeyExists(key()));
    ASSERT_TRUE(registry->OpenKey(key(), false));
    EXPECT_EQ(registry->ReadInteger("Baud"), 6);
}

TEST_F(StandardUser, TheMachinesValuesShowThroughUntilTheUserWritesHisOwn) {
    sandbox.putDword(key(), "Com", 3);
    sandbox.putDword(key(), "Baud", 4);
    ASSERT_TRUE(sandbox.denyWriteAccess());

    auto registry = machine();
    EXPECT_TRUE(registry->KeyExists(key()));
    ASSERT_TRUE(registry->OpenKey(key(), false));
    EXPECT_EQ(registry->ReadInteger("Com"), 3);
    registry->WriteInteger("Com", 0);
    EXPECT_EQ(registry->ReadInteger("Com"), 0);
    EXPECT_EQ(registry->ReadInteger("Baud"), 4);
    EXPECT_THROW(registry->ReadInteger("Forced"), ERegistryException);
    registry.reset();

    EXPECT_EQ(userValue("Com"), 0u);
    EXPECT_EQ(machineValue("Com"), 3u); // the machine's own stay as they were
}

TEST_F(StandardUser, FindsWhatWasKeptForHimBefore) {
    // As Windows' own virtualisation left it for a 32-bit program of old.
    HKEY own = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, sandbox.virtualStoreKey(key()).c_str(), 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &own, nullptr),
              ERROR_SUCCESS);
    const DWORD forced = 2;
    RegSetValueExA(own, "Forced", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&forced),
                   sizeof forced);
    RegCloseKey(own);
    sandbox.putDword(key(), "Forced", 0);
    ASSERT_TRUE(sandbox.denyWriteAccess());

    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(key(), false));
    EXPECT_EQ(registry->ReadInteger("Forced"), 2);
}

TEST_F(StandardUser, WithFullAccessTheMachinesKeyIsUsed) {
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(key(), true));
    registry->WriteInteger("Com", 2);
    registry.reset();
    EXPECT_EQ(machineValue("Com"), 2u);
    EXPECT_EQ(userValue("Com"), std::nullopt);
}

TEST_F(StandardUser, AKeyGoneFromBothPlacesCannotBeOpened) {
    ASSERT_TRUE(sandbox.denyWriteAccess());
    auto registry = machine();
    EXPECT_FALSE(registry->KeyExists(key()));
    EXPECT_FALSE(registry->OpenKey(key(), false));
}

} // namespace
