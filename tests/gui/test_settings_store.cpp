/*
 * Tests loadSettings, saveSettings and the main window's reading of the settings at creation,
 * against a sandboxed registry hive, with a ModalWatcher answering and recording every message
 * box. The normal cases check the hive text, whether the file was rewritten, and the indexes Form1
 * ends up with. A failed read or save shows one box and keeps the values read so far. The death
 * tests run their work in a child process that must exit with code 3 after a critical box:
 * reportTheFinalBox prints that box to standard error, and endsWith builds the pattern the child's
 * output must match.
 */
#include "HiveRewritesFail.h"
#include "ModalWatcher.h"
#include "RegistrySandbox.h"
#include "TempFolder.h"
#include "forms/Unit1.h"
#include "forms/WindowSet.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

using namespace talvern;

namespace {

const std::string kKey = talvern::settingsKey();

class SettingsStore : public ::testing::Test {
protected:
    // A test may create the window set, so it is torn down here. The watcher must have met no box
    // it was not told to expect.
    void TearDown() override {
        DestroyWindowSet();
        EXPECT_EQ(watcher.unexpected(), 0);
    }
    void store(std::uint32_t com, std::uint32_t baud, std::uint32_t forced) {
        registry.putDword(kKey, "Com", com);
        registry.putDword(kKey, "Baud", baud);
        registry.putDword(kKey, "Forced", forced);
    }
    std::vector<int> fields() const {
        return {Form1->ComIndex, Form1->BaudIndex, Form1->ForcedIndex};
    }

    RegistrySandbox registry;
    TempFolder folder;
    ModalWatcher watcher;
};

TEST_F(SettingsStore, FirstRunCreatesTheKeyWithTheDefaultsSilently) {
    CreateForm(Form1);
    EXPECT_EQ(fields(), (std::vector<int>{1, 6, 0}));
    // The first run writes the key with Com 1, Baud 6 and Forced 0, as exactly these lines in this
    // order.
    EXPECT_EQ(registry.hiveText(), "REGEDIT4\n"
                                   "\n"
                                   "[HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\Loader_Key]\n"
                                   "\"Com\"=dword:00000001\n"
                                   "\"Baud\"=dword:00000006\n"
                                   "\"Forced\"=dword:00000000\n");
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(SettingsStore, SecondRunReadsTheValuesAndWritesNothing) {
    store(3, 0, 0xFFFFFFFFu);
    const std::string before = registry.hiveText();
    struct stat was {};
    ::stat(registry.hivePath().c_str(), &was);

    CreateForm(Form1);
    // A stored 0xFFFFFFFF is read back as -1.
    EXPECT_EQ(fields(), (std::vector<int>{3, 0, -1}));
    struct stat is {};
    ::stat(registry.hivePath().c_str(), &is);
    EXPECT_EQ(is.st_ino, was.st_ino); // not even rewritten with the same text
    EXPECT_EQ(registry.hiveText(), before);
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(SettingsStore, AFailedReadIsShownAndLeavesTheRestAtZero) {
    struct Row {
        std::function<void(RegistrySandbox&)> damage;
        const char* message;
        std::vector<int> fields;
    } rows[] = {
        {[](RegistrySandbox& r) { r.removeValue(kKey, "Baud"); },
         "Konnte Daten für 'Baud' nicht holen",
         {2, 0, 0}},
        {[](RegistrySandbox& r) { r.putString(kKey, "Com", "2"); },
         "Ungültiger Datentyp für 'Com'",
         {0, 0, 0}},
        {[](RegistrySandbox& r) { r.putString(kKey, "Com", "COM2"); },
         "Konnte Daten für 'Com' nicht holen",
         {0, 0, 0}},
    };
    for (const Row& row : rows) {
        // Each row starts from a complete store of 2, 5, 3 and damages one value. A missing Baud
        // keeps the Com read before it (2) and leaves the rest at 0. A Com of the wrong type, or
        // one whose data cannot be read, leaves all three at 0.
        store(2, 5, 3);
        row.damage(registry);
        watcher.press(QMessageBox::Ok);
        CreateForm(Form1);
        ASSERT_TRUE(watcher.allAnswered());
        const auto& box = watcher.boxes().back();
        EXPECT_EQ(box.text, QString::fromUtf8(row.message));
        EXPECT_EQ(box.caption, "Talvern Software Download");
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_EQ(fields(), row.fields) << row.message;
        // Torn down inside the loop, so the next row creates Form1 again from the values stored
        // anew.
        DestroyWindowSet();
    }
}

TEST_F(SettingsStore, LoadHandsOutEachValueAsItIsRead) {
    store(2, 1, 2);
    registry.removeValue(kKey, "Forced");
    std::vector<int> got;
    const auto sink = [&](int v) { got.push_back(v); };
    watcher.press(QMessageBox::Ok);
    // The sinks get Com, Baud and Forced in that order. With Forced missing, only 2 and 1 arrive,
    // and a single box names Forced.
    loadSettings(sink, sink, sink, 142);
    EXPECT_EQ(got, (std::vector<int>{2, 1}));
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text, QString::fromUtf8("Konnte Daten für 'Forced' nicht holen"));
}

TEST_F(SettingsStore, SaveWritesAllThreeInOneGo) {
    store(1, 6, 0);
    // -1 comes back as -1 after a save and a load.
    EXPECT_TRUE(saveSettings(2, -1, 3));
    std::vector<int> got;
    const auto sink = [&](int v) { got.push_back(v); };
    loadSettings(sink, sink, sink, 100);
    EXPECT_EQ(got, (std::vector<int>{2, -1, 3}));
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(SettingsStore, AFailedSaveIsShownAndReported) {
    store(1, 6, 0);
    bool saved = true;
    std::string before;
    {
        HiveRewritesFail full(registry);
        before = registry.hiveText();
        watcher.press(QMessageBox::Ok);
        // Inside the scope, rewrites fail, so saveSettings shows the box and returns false; the
        // reason shown is the text for EFBIG.
        saved = saveSettings(2, 1, 2);
    }

    EXPECT_FALSE(saved);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    // The registry's message, and then which file and why.
    EXPECT_EQ(watcher.boxes()[0].text,
              QString::fromUtf8("Konnte Daten für 'Com' nicht setzen\n\nDie Einstellungsdatei ") +
                  QString::fromStdString(registry.hivePath()) +
                  QString::fromUtf8(" kann nicht geschrieben werden (%1).")
                      .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(registry.hiveText(), before);
}

// For work that must end the process (a death test runs it in a process of
// its own): answers the assertion box there, and tells the parent on standard
// error what the box showed.
void reportTheFinalBox(ModalWatcher& watcher) {
    // Registered inside the death-test statement, so it is in place in the child before CreateForm
    // runs there.
    watcher.answer([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        std::fprintf(stderr, "BOX[%s|%d]\n", qPrintable(box->windowTitle()), int(box->icon()));
        box->button(QMessageBox::Ok)->click();
    });
}

// A POSIX extended regular expression for the assertion's text and its box.
// In the cause, FILE stands for the settings file (the death test's process
// makes a sandbox of its own, in a folder of another name).
std::string endsWith(const char* expression, const char* unit, int line,
                     const std::string& cause = {}) {
    std::string pattern;
    // Every extended-regex metacharacter in the expected text is escaped, so "a.b" becomes "a\.b"
    // and matches only itself.
    for (QChar c : fatalCheckText(expression, unit, line, cause)) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += '\\';
        pattern += QString(c).toStdString();
    }
    // Only the first FILE is replaced. It then matches any path ending in /registry.reg, since the
    // child's sandbox lies in another folder.
    if (const auto file = pattern.find("FILE"); file != std::string::npos)
        pattern.replace(file, 4, "/[^ ]*/registry\\.reg");
    // Any output may follow the text, but after it must come the box's line with caption gui_tests
    // and the number of QMessageBox::Critical.
    return pattern + ".*BOX\\[gui_tests\\|" + std::to_string(int(QMessageBox::Critical)) + "\\]";
}

using SettingsStoreDeathTest = SettingsStore;

TEST_F(SettingsStoreDeathTest, WithoutWriteAccessTheProgramEndsAtStart) {
    // With write access denied, the check at the key's opening fails, giving ENOTDIR's text as the
    // reason, and the process exits with 3.
    registry.denyWriteAccess();
    // The box says what to fix: the settings file that cannot be written.
    EXPECT_EXIT((reportTheFinalBox(watcher), CreateForm(Form1)), ::testing::ExitedWithCode(3),
                endsWith("MyRegistry->OpenKey(Key,true)", "Unit1", 106,
                         "Die Einstellungsdatei FILE kann nicht geschrieben werden (" +
                             std::string(std::strerror(ENOTDIR)) + ")."));
}

TEST_F(SettingsStoreDeathTest, ADamagedHiveEndsTheProgramAndStaysAsItWas) {
    const std::string damaged = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\talvern\\loader\\"
                                "Loader_Key]\n\"Com\"=dword:1\n";
    registry.writeHiveText(damaged);
    // The box names the file, the line and what is wrong there.
    EXPECT_EXIT((reportTheFinalBox(watcher), CreateForm(Form1)), ::testing::ExitedWithCode(3),
                endsWith("MyRegistry->OpenKey(Key,true)", "Unit1", 106,
                         "Die Einstellungsdatei FILE ist beschädigt, Zeile 4: die Daten des Werts "
                         "sind nicht lesbar. Sie bleibt, wie sie ist."));
    EXPECT_EQ(registry.hiveText(), damaged);
}

TEST_F(SettingsStoreDeathTest, AFirstStartThatCannotWriteSaysWhy) {
    // A folder in the lock file's place makes opening the lock fail with EISDIR.
    std::filesystem::create_directory(registry.hivePath() + ".lock");
    EXPECT_EXIT((reportTheFinalBox(watcher), CreateForm(Form1)), ::testing::ExitedWithCode(3),
                endsWith("MyRegistry->OpenKey(Key,true)", "Unit1", 106,
                         std::string("Die Sperrdatei FILE.lock kann nicht geöffnet werden (") +
                             std::strerror(EISDIR) + ")."));
}

TEST_F(SettingsStoreDeathTest, AnOversizedFileIsRefusedWithItsReason) {
    // 17 MiB of newlines puts the file over the 16 MiB limit that the message names.
    registry.writeHiveText("REGEDIT4\n" + std::string(17 * 1024 * 1024, '\n'));
    EXPECT_EXIT(
        (reportTheFinalBox(watcher), CreateForm(Form1)), ::testing::ExitedWithCode(3),
        endsWith("MyRegistry->OpenKey(Key,true)", "Unit1", 106,
                 "Die Einstellungsdatei FILE wird nicht gelesen: sie ist größer als 16 MiB."));
}

TEST_F(SettingsStoreDeathTest, AKeyRemovedWhileRunningEndsTheProgramAtTheDialog) {
    const auto sink = [](int) {};
    // Nothing is stored first, so the key is absent for each piece of work. Each must end at the
    // check in Unit2 at its own line: 100 or 142 as passed to loadSettings, and 37 for
    // saveSettings.
    struct Row {
        std::function<void()> work;
        int line;
    } rows[] = {
        {[&]() { loadSettings(sink, sink, sink, 100); }, 100},
        {[&]() { loadSettings(sink, sink, sink, 142); }, 142},
        {[]() { saveSettings(1, 6, 0); }, 37},
    };
    for (const Row& row : rows)
        EXPECT_EXIT((reportTheFinalBox(watcher), row.work()), ::testing::ExitedWithCode(3),
                    endsWith("MyRegistry->OpenKey(Key,false)", "Unit2", row.line));
}

} // namespace
