// The hive file that stands in for the registry on POSIX.
#include "HiveRewritesFail.h"
#include "RegistrySandbox.h"
#include "platform/Hive.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>

using namespace talvern;

namespace {

const std::string kKey = "\\software\\talvern\\loader\\Loader_Key";

std::unique_ptr<TRegistry> machine() {
    auto registry = std::make_unique<TRegistry>();
    registry->setRootKey(RootKey::LocalMachine);
    return registry;
}

void writeTriple(int com, int baud, int forced) {
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kKey, true));
    registry->WriteInteger("Com", com);
    registry->WriteInteger("Baud", baud);
    registry->WriteInteger("Forced", forced);
}

TEST(Hive, IsWrittenInTheFormOfRegistryExports) {
    RegistrySandbox sandbox;
    writeTriple(1, 6, -1);
    EXPECT_EQ(sandbox.hiveText(), "REGEDIT4\n"
                                  "\n"
                                  "[HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\Loader_Key]\n"
                                  "\"Com\"=dword:00000001\n"
                                  "\"Baud\"=dword:00000006\n"
                                  "\"Forced\"=dword:ffffffff\n");
}

TEST(Hive, EverythingElseSurvivesAWriteLineForLine) {
    RegistrySandbox sandbox;
    const std::string other = "REGEDIT4\r\n"
                              "; kept by hand\r\n"
                              "\r\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\talvern\\loader\\Loader_Key]\r\n"
                              "\"Note\"=\"a \\\"quoted\\\" text\"\r\n"
                              "\"Com\"=dword:00000003\r\n"
                              "\"Blob\"=hex:01,02,\\\r\n"
                              "  03,04\r\n"
                              "\r\n"
                              "[HKEY_CURRENT_USER\\Other]\r\n"
                              "@=hex(7):41,00,00\r\n";
    sandbox.writeHiveText(other);
    writeTriple(0, 1, 2);

    hive::ParseError error;
    auto parsed = hive::parse(sandbox.hiveText(), error);
    ASSERT_TRUE(parsed) << error.line << ": " << error.what;
    EXPECT_EQ(sandbox.hiveText(), "REGEDIT4\n"
                                  "; kept by hand\n"
                                  "\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\talvern\\loader\\Loader_Key]\n"
                                  "\"Note\"=\"a \\\"quoted\\\" text\"\n"
                                  "\"Com\"=dword:00000000\n"
                                  "\"Blob\"=hex:01,02,\\\n"
                                  "  03,04\n"
                                  "\"Baud\"=dword:00000001\n"
                                  "\"Forced\"=dword:00000002\n"
                                  "\n"
                                  "[HKEY_CURRENT_USER\\Other]\n"
                                  "@=hex(7):41,00,00\n");
}

TEST(Hive, ADamagedHiveIsNeverOverwritten) {
    const char* damaged[] = {
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\Loader_Key]\n\"Com\"=dword:"
        "1\n",
        "REGEDIT4\n\"Com\"=dword:00000001\n",
        "Windows Registry\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\x\n",
    };
    for (const char* text : damaged) {
        RegistrySandbox sandbox;
        sandbox.writeHiveText(text);
        testing::internal::CaptureStderr();
        auto registry = machine();
        EXPECT_FALSE(registry->KeyExists(kKey));
        EXPECT_FALSE(registry->OpenKey(kKey, true));
        EXPECT_FALSE(registry->OpenKey(kKey, false));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(sandbox.hivePath() + ":"), std::string::npos) << said;
        EXPECT_EQ(sandbox.hiveText(), text);
    }
}

TEST(Hive, DamagedLinesAreNamed) {
    hive::ParseError error;
    EXPECT_FALSE(hive::parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:zz\n", error));
    EXPECT_EQ(error.line, 4);
    EXPECT_FALSE(hive::parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=1\n\"y\"\n", error));
    EXPECT_EQ(error.line, 4);
}

TEST(Hive, AnObjectsWritesLandTogetherWhenItClosesItsKey) {
    RegistrySandbox sandbox;
    writeTriple(1, 6, 0);
    const std::string before = sandbox.hiveText();

    auto writer = machine();
    ASSERT_TRUE(writer->OpenKey(kKey, false));
    writer->WriteInteger("Com", 3);
    writer->WriteInteger("Baud", 2);
    EXPECT_EQ(sandbox.hiveText(), before); // a crash here would leave the old triple
    writer->WriteInteger("Forced", 1);
    writer.reset();

    auto reader = machine();
    ASSERT_TRUE(reader->OpenKey(kKey, false));
    EXPECT_EQ(reader->ReadInteger("Com"), 3);
    EXPECT_EQ(reader->ReadInteger("Baud"), 2);
    EXPECT_EQ(reader->ReadInteger("Forced"), 1);
}

TEST(Hive, AWriteThatCannotBeFlushedFailsAndKeepsTheHive) {
    RegistrySandbox sandbox;
    writeTriple(1, 6, 0);
    auto full = std::make_unique<HiveRewritesFail>(sandbox);
    const std::string before = sandbox.hiveText();

    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kKey, false));
    try {
        registry->WriteInteger("Com", 2);
        ADD_FAILURE() << "the write did not fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Konnte Daten für 'Com' nicht setzen");
    }
    registry.reset();
    full.reset();
    EXPECT_EQ(sandbox.hiveText(), before);
}

// A hive the user may not write is a machine branch the user may not write.
TEST(Hive, WithoutWriteAccessTheKeyIsAbsentAndCannotBeOpened) {
    RegistrySandbox sandbox;
    ASSERT_TRUE(machine()->OpenKey(kKey, true));
    if (!sandbox.denyWriteAccess())
        GTEST_SKIP() << "the right cannot be taken away from this user";
    auto registry = machine();
    EXPECT_FALSE(registry->KeyExists(kKey));
    EXPECT_FALSE(registry->OpenKey(kKey, false));
    EXPECT_FALSE(registry->OpenKey(kKey, true));
}

TEST(Hive, LivesWhereTheEnvironmentSays) {
    struct Row {
        const char* registry;
        const char* xdg;
        const char* home;
        const char* expected;
    } rows[] = {
        {"/srv/r.reg", "/x", "/h", "/srv/r.reg"},
        {nullptr, "/x", "/h", "/x/talvern/registry.reg"},
        {nullptr, nullptr, "/h", "/h/.config/talvern/registry.reg"},
    };
    RegistrySandbox sandbox; // restores TALVERN_REGISTRY afterwards
    const std::string xdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Row& r : rows) {
        const auto set = [](const char* name, const char* value) {
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        };
        set("TALVERN_REGISTRY", r.registry);
        set("XDG_CONFIG_HOME", r.xdg);
        set("HOME", r.home);
        EXPECT_EQ(hive::location(), r.expected);
    }
    xdg.empty() ? ::unsetenv("XDG_CONFIG_HOME") : ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

} // namespace
