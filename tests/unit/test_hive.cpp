// The hive file that stands in for the registry on POSIX.
#include "HiveRewritesFail.h"
#include "MachineKey.h"
#include "RegistrySandbox.h"
#include "ScratchFolder.h"
#include "platform/Exceptions.h"
#include "platform/registry/Hive.h"
#include "platform/registry/HiveFile_posix.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

using namespace talvern;

namespace {

// The temporary files of saves in the settings file's folder.
std::vector<std::string> temporariesBeside(const std::string& file) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

void writeTriple(int com, int baud, int forced) {
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kSettingsKey, true));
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
                              "; kept by hand\r\r\n"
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
    // Line ends as they were, CRLF, and the stray CR of the comment line too.
    EXPECT_EQ(sandbox.hiveText(), "REGEDIT4\r\n"
                                  "; kept by hand\r\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\talvern\\loader\\Loader_Key]\r\n"
                                  "\"Note\"=\"a \\\"quoted\\\" text\"\r\n"
                                  "\"Com\"=dword:00000000\r\n"
                                  "\"Blob\"=hex:01,02,\\\r\n"
                                  "  03,04\r\n"
                                  "\"Baud\"=dword:00000001\r\n"
                                  "\"Forced\"=dword:00000002\r\n"
                                  "\r\n"
                                  "[HKEY_CURRENT_USER\\Other]\r\n"
                                  "@=hex(7):41,00,00\r\n");
}

std::string utf16(const std::string& utf8) { // for the texts here: ASCII, "ü", "ß"
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0)
            c = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// A technician copies the export of the Windows PC: it is read, and written
// back in its own form.
TEST(Hive, AWindowsExportIsReadAndKeepsItsForm) {
    const std::string body = "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\talvern\\loader\\Loader_Key]\r\n"
                             "\"Com\"=dword:00000002\r\n"
                             "\"Note\"=\"Grüße\"\r\n";
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n" + body;
    struct Row {
        const char* form;
        std::string text;
        std::string written; // how "Com" = 3 appears in the file afterwards
    } rows[] = {
        {"UTF-16LE, as Windows writes it", "\xFF\xFE" + utf16(v5),
         utf16("\"Com\"=dword:00000003\r\n\"Note\"=\"Grüße\"\r\n")},
        {"UTF-8", v5, "\"Com\"=dword:00000003\r\n\"Note\"=\"Grüße\"\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + v5, "\"Com\"=dword:00000003\r\n"},
    };
    for (const Row& r : rows) {
        RegistrySandbox sandbox;
        sandbox.writeHiveText(r.text);
        auto registry = machine();
        ASSERT_TRUE(registry->OpenKey(kSettingsKey, false)) << r.form;
        EXPECT_EQ(registry->ReadInteger("Com"), 2) << r.form;
        registry->WriteInteger("Com", 3);
        registry.reset();
        const std::string after = sandbox.hiveText();
        EXPECT_EQ(after.substr(0, 3), r.text.substr(0, 3)) << r.form; // the same start
        EXPECT_NE(after.find(r.written), std::string::npos) << r.form;
    }
}

// A string in a Windows export is UTF-16: its data is twice as long, which
// decides between the two messages of a failed read.
TEST(Hive, StringsOfAWindowsExportHaveTheirWindowsSize) {
    struct Row {
        const char* header;
        const char* value;
        const char* message;
    } rows[] = {
        {"REGEDIT4", "\"2\"", "Ungültiger Datentyp für 'Com'"},  // 2 bytes
        {"REGEDIT4", "\"20\"", "Ungültiger Datentyp für 'Com'"}, // 3 bytes
        {"Windows Registry Editor Version 5.00", "\"2\"", "Ungültiger Datentyp für 'Com'"}, // 4
        {"Windows Registry Editor Version 5.00", "\"20\"", "Konnte Daten für 'Com' nicht holen"},
    };
    for (const Row& r : rows) {
        RegistrySandbox sandbox;
        sandbox.writeHiveText(std::string(r.header) + "\n\n[HKEY_LOCAL_MACHINE" + kSettingsKey +
                              "]\n\"Com\"=" + r.value + "\n");
        auto registry = machine();
        ASSERT_TRUE(registry->OpenKey(kSettingsKey, false));
        try {
            registry->ReadInteger("Com");
            ADD_FAILURE() << r.header << " " << r.value;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), r.message) << r.header << " " << r.value;
        }
    }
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
        EXPECT_FALSE(registry->KeyExists(kSettingsKey));
        EXPECT_FALSE(registry->OpenKey(kSettingsKey, true));
        EXPECT_FALSE(registry->OpenKey(kSettingsKey, false));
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
    ASSERT_TRUE(writer->OpenKey(kSettingsKey, false));
    writer->WriteInteger("Com", 3);
    writer->WriteInteger("Baud", 2);
    EXPECT_EQ(sandbox.hiveText(), before); // a crash here would leave the old triple
    writer->WriteInteger("Forced", 1);
    writer.reset();

    auto reader = machine();
    ASSERT_TRUE(reader->OpenKey(kSettingsKey, false));
    EXPECT_EQ(reader->ReadInteger("Com"), 3);
    EXPECT_EQ(reader->ReadInteger("Baud"), 2);
    EXPECT_EQ(reader->ReadInteger("Forced"), 1);
}

// The values of a save land when the key is closed, and a save that cannot
// land fails there, naming the first of them: none of them landed.
TEST(Hive, AWriteThatCannotBeFlushedFailsAndKeepsTheHive) {
    RegistrySandbox sandbox;
    writeTriple(1, 6, 0);
    auto full = std::make_unique<HiveRewritesFail>(sandbox);
    const std::string before = sandbox.hiveText();

    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kSettingsKey, false));
    registry->WriteInteger("Com", 2);
    registry->WriteInteger("Baud", 1);
    try {
        registry->CloseKey();
        ADD_FAILURE() << "the save did not fail";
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
    ASSERT_TRUE(machine()->OpenKey(kSettingsKey, true));
    if (!sandbox.denyWriteAccess())
        GTEST_SKIP() << "the right cannot be taken away from this user";
    auto registry = machine();
    EXPECT_FALSE(registry->KeyExists(kSettingsKey));
    EXPECT_FALSE(registry->OpenKey(kSettingsKey, false));
    EXPECT_FALSE(registry->OpenKey(kSettingsKey, true));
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
        EXPECT_EQ(hivefile::location(), r.expected);
    }
    // Without HOME, the home folder of the password database.
    ::unsetenv("TALVERN_REGISTRY");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(hivefile::location(),
              std::string(::getpwuid(::getuid())->pw_dir) + "/.config/talvern/registry.reg");
    xdg.empty() ? ::unsetenv("XDG_CONFIG_HOME") : ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

// A relative setting is made absolute the first time: the file stays where it
// was when the file list later moves the current folder.
TEST(Hive, ARelativePlaceIsResolvedOnceAndStays) {
    RegistrySandbox sandbox;
    ScratchFolder start;
    ::setenv("TALVERN_REGISTRY", "relative-registry.reg", 1);
    const std::string first = hivefile::location();
    EXPECT_EQ(first, start.path() + "/relative-registry.reg");
    ScratchFolder elsewhere; // now the current folder
    EXPECT_EQ(hivefile::location(), first);
    writeTriple(1, 6, 0);
    EXPECT_TRUE(std::filesystem::exists(first));
}

// A settings file that is a link stays a link; the save lands on its target.
TEST(Hive, ALinkedFileStaysLinked) {
    RegistrySandbox sandbox;
    ScratchFolder elsewhere;
    const std::string target = elsewhere.path() + "/real.reg";
    writeTriple(1, 6, 0); // the sandbox's own file...
    std::filesystem::rename(sandbox.hivePath(), target);
    std::filesystem::create_symlink(target, sandbox.hivePath()); // ...moved away and linked
    writeTriple(2, 1, 2);
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox.hivePath()));
    EXPECT_NE(sandbox.hiveText().find("\"Com\"=dword:00000002"), std::string::npos);
    EXPECT_TRUE(temporariesBeside(target).empty());
}

// A file-size limit (or a full disk) is a failed write: the program is not
// killed, and no temporary file stays behind.
TEST(Hive, AFileSizeLimitIsAFailedWriteNotAKilledProgram) {
    RegistrySandbox sandbox;
    writeTriple(1, 6, 0);
    sandbox.writeHiveText(sandbox.hiveText() + "; " + std::string(4000, 'x') + "\n");
    const std::string before = sandbox.hiveText();
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small); // SIGXFSZ as it is: by default it kills
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kSettingsKey, false));
    registry->WriteInteger("Com", 3);
    EXPECT_THROW(registry->CloseKey(), ERegistryException);
    registry.reset();
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(sandbox.hiveText(), before);
    EXPECT_TRUE(temporariesBeside(sandbox.hivePath()).empty());
}

// A save of three values writes one temporary file, once, when the key is
// closed; a kill before then leaves the file as it was.
TEST(Hive, ASaveWritesOneTemporaryFileWhenTheKeyCloses) {
    RegistrySandbox sandbox;
    writeTriple(1, 6, 0);
    const std::string before = sandbox.hiveText();
    auto registry = machine();
    ASSERT_TRUE(registry->OpenKey(kSettingsKey, false));
    registry->WriteInteger("Com", 2);
    registry->WriteInteger("Baud", 1);
    registry->WriteInteger("Forced", 2);
    EXPECT_TRUE(temporariesBeside(sandbox.hivePath()).empty());
    EXPECT_EQ(sandbox.hiveText(), before);
    registry.reset();
    EXPECT_TRUE(temporariesBeside(sandbox.hivePath()).empty());
    EXPECT_NE(sandbox.hiveText().find("\"Forced\"=dword:00000002"), std::string::npos);
}

// A key's parents are found by any spelling that Windows takes as theirs,
// also where a name folds to another length: the dotless "ı" (two bytes)
// folds to "I" (one).
TEST(Hive, AKeysParentsAreFoundHoweverTheyAreSpelt) {
    hive::ParseError error;
    const std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\\xc4\xb1x\\sub]\n";
    const auto parsed = hive::parse(text, error);
    ASSERT_TRUE(parsed) << error.what;
    for (const char* path :
         {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ix\\SUB", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ix",
          "HKEY_LOCAL_MACHINE\\software\\\xc4\xb1x", "hkey_local_machine\\SOFTWARE"}) {
        EXPECT_TRUE(parsed->contains(path)) << path;
        hive::Hive copy = *parsed;
        copy.remove(path);
        EXPECT_TRUE(copy.keys.empty()) << path;
    }
    EXPECT_FALSE(parsed->contains("HKEY_LOCAL_MACHINE\\SOFTWARE\\I"));
}

} // namespace
