/*
 * Tests the parameter dialog (Form2), which the main window's Button2 opens: its layout, the
 * defaults a first run shows, and how the three chosen indexes reach the sandboxed hive, Form1's
 * Label6 and ParamText, and the fake tool's words. openAndClose queues a ModalWatcher answer that
 * acts in the dialog and closes it, then clicks Button2, so the modal loop is answered from
 * inside. The hive stores combo indexes, while ParamText shows the port and baud indexes plus one
 * and the forced index unchanged: stored 2, 1, 2 reads "3 2 2", and the defaults 1, 6, 0 read "2 7
 * 0".
 */
#include "FakeTool.h"
#include "HiveRewritesFail.h"
#include "WindowSetFixture.h"
#include "settings/DownloadParameters.h"
#include "settings/SettingsStore.h"

#include <QLineEdit>

#include <sys/stat.h>

namespace {

const std::string kKey = talvern::settingsKey();

QStringList entries(const QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

QStringList asQt(const talvern::ChoiceList& list) {
    QStringList out;
    for (const auto& e : list)
        out << QString::fromStdString(e);
    return out;
}

// Formats one value as it appears in the hive text, so find() can look for the whole line. For
// example, dword("Com", 2) gives "Com"=dword:00000002 plus a newline, and 0xFFFFFFFF gives eight f
// digits.
std::string dword(const char* name, std::uint32_t value) {
    char text[100];
    std::snprintf(text, sizeof text, "\"%s\"=dword:%08x\n", name, value);
    return text;
}

// Picks an entry as a user does with the keyboard: the arrow keys step
// through the box's list.
void pick(QComboBox* box, int index) {
    // The box needs the focus for the keys to reach it. index must lie within the box's entries,
    // since the loop ends only once it gets there.
    box->setFocus();
    while (box->currentIndex() != index)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

// Index 2, then 1, then 2: stored as Com 2, Baud 1, Forced 2 and shown as "COM3 9600 Loader".
void pickCom3At9600WithLoader() {
    pick(Form2->ComboBox1, 2);
    pick(Form2->ComboBox2, 1);
    pick(Form2->ComboBox3, 2);
}

ino_t hiveFile(const RegistrySandbox& registry) {
    // Zeroed, so a failed stat yields inode 0. The tests take a changed inode as the sign that the
    // hive file was written anew.
    struct stat st {};
    ::stat(registry.hivePath().c_str(), &st);
    return st.st_ino;
}

class ParameterDialog : public WindowSetTest {
protected:
    // Opens the dialog with "Einstellen...", lets the user act in it, and closes it with OK.
    void openAndClose(
        const std::function<void()>& act,
        const std::function<void()>& close = []() { Form2->Button1->click(); }) {
        // Captured by copy, because the answer runs later, while Button2's click below is still
        // inside the dialog's modal loop.
        watcher.answer([=](QWidget*) {
            act();
            close();
        });
        Form1->Button2->click();
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(watcher.allAnswered());
        EXPECT_FALSE(Form2->isVisible());
    }
    void typeInto(QComboBox* box, const QString& text) {
        QLineEdit* edit = box->lineEdit();
        edit->setFocus();
        // Ctrl+A selects what the edit already holds, so the typed text replaces it instead of
        // being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    bool hiveHolds(std::uint32_t com, std::uint32_t baud, std::uint32_t forced) const {
        const std::string hive = registry.hiveText();
        return hive.find(dword("Com", com)) != std::string::npos &&
               hive.find(dword("Baud", baud)) != std::string::npos &&
               hive.find(dword("Forced", forced)) != std::string::npos;
    }
};

TEST_F(ParameterDialog, LooksAsDesigned) {
    EXPECT_EQ(Form2->windowTitle(), "Parameter");
    EXPECT_EQ(Form2->size(), QSize(174, 232));
    EXPECT_EQ(Form2->Label1->text(), "Schnittstelle");
    EXPECT_EQ(Form2->Label2->text(), "Baudrate");
    EXPECT_EQ(Form2->Label3->text(), "Update erzwingen");
    EXPECT_EQ(entries(Form2->ComboBox1), asQt(talvern::portChoices()));
    EXPECT_EQ(entries(Form2->ComboBox2), asQt(talvern::baudChoices()));
    EXPECT_EQ(entries(Form2->ComboBox3), asQt(talvern::forcedChoices()));
    EXPECT_EQ(Form2->ComboBox1->maxVisibleItems(), 4);
    EXPECT_EQ(Form2->ComboBox2->maxVisibleItems(), 6);
    EXPECT_EQ(Form2->ComboBox3->maxVisibleItems(), 2);
    // Read while the dialog is shown: OK (Button1) must hold the focus, and all three boxes must
    // accept typed text.
    QWidget* focused = nullptr;
    openAndClose([&]() {
        focused = QApplication::focusWidget();
        for (QComboBox* box : {Form2->ComboBox1, Form2->ComboBox2, Form2->ComboBox3})
            EXPECT_TRUE(box->isEditable()) << box->objectName().toStdString();
    });
    EXPECT_EQ(focused, Form2->Button1);
}

TEST_F(ParameterDialog, FirstRunShowsTheDefaultsFromTheStart) {
    EXPECT_EQ(Form1->Label6->text(), "COM2 115000 nein");
    EXPECT_EQ(Form1->Label4->text(), "2 7 0");
    EXPECT_EQ(Form1->ParamText, "2 7 0");
    EXPECT_FALSE(Form1->Label4->isVisible());
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(ParameterDialog, ChosenSettingsAreStoredShownAndCarriedToTheTool) {
    const std::function<void()> closings[] = {
        []() { Form2->Button1->click(); },
        []() { Form2->close(); }, // the close box, the system menu, Alt+F4
    };
    for (const auto& closing : closings) {
        // Each round stores 2, 1, 2 and then restores the defaults with picks 1, 6, 0, so the
        // second way of closing starts from the same state.
        openAndClose([]() { pickCom3At9600WithLoader(); }, closing);
        EXPECT_TRUE(hiveHolds(2, 1, 2));
        EXPECT_EQ(Form1->Label6->text(), "COM3 9600 Loader");
        EXPECT_EQ(Form1->ParamText, "3 2 2");
        openAndClose([]() {
            pick(Form2->ComboBox1, 1);
            pick(Form2->ComboBox2, 6);
            pick(Form2->ComboBox3, 0);
        });
        EXPECT_EQ(Form1->ParamText, "2 7 0");
    }

    FakeTool tool;
    tool.placeIn(folder.path().toStdString());
    folder.write("update.dat");
    talvern::DestroyWindowSet(); // a new run, with the list reading the new files
    talvern::CreateWindowSet();
    Form1->show();
    // In the new window set the same picks are made, then the file is chosen, Form3's box is
    // ticked, an OK is queued and the download starts. The tool must then receive the file name
    // and 3, 2, 2.
    openAndClose([]() { pickCom3At9600WithLoader(); });
    clickEntry("update.dat");
    Form3->CheckBox1->setChecked(true);
    watcher.press(QMessageBox::Ok);
    Form1->Button1->click();
    EXPECT_EQ(tool.words(), (std::vector<std::string>{"update.dat", "3", "2", "2"}));
}

TEST_F(ParameterDialog, ClosingWithoutChangesWritesTheSameValuesAndRendersAnew) {
    // Both are spoiled first, so the checks below prove they are rendered again even when nothing
    // changed.
    Form1->Label6->setText("x");
    Form1->ParamText.clear();
    const ino_t before = hiveFile(registry);
    openAndClose([]() {});
    EXPECT_NE(hiveFile(registry), before); // written anew
    EXPECT_TRUE(hiveHolds(1, 6, 0));
    EXPECT_EQ(Form1->Label6->text(), "COM2 115000 nein");
    EXPECT_EQ(Form1->ParamText, "2 7 0");
}

TEST_F(ParameterDialog, TypedTextSelectsTheEntryItNamesAndOtherwiseNone) {
    // "com3" in lower case still selects COM3, which is stored as index 2 and shown in ParamText
    // as 3.
    openAndClose([this]() { typeInto(Form2->ComboBox1, "com3"); });
    EXPECT_TRUE(hiveHolds(2, 6, 0));
    EXPECT_EQ(Form1->ParamText, "3 7 0");

    openAndClose([this]() {
        // A name not in the list keeps its text but selects nothing. Index -1 is stored as
        // 0xFFFFFFFF, ParamText shows -1 + 1 = 0, and Label6 gets an empty port name.
        typeInto(Form2->ComboBox1, "COM5");
        EXPECT_EQ(Form2->ComboBox1->currentText(), "COM5");
    });
    EXPECT_TRUE(hiveHolds(0xFFFFFFFFu, 6, 0));
    EXPECT_EQ(Form1->ParamText, "0 7 0");
    EXPECT_EQ(Form1->Label6->text(), " 115000 nein");

    int shown = 0;
    // The next showing loads -1 again, so no entry is selected.
    openAndClose([&]() { shown = Form2->ComboBox1->currentIndex(); });
    EXPECT_EQ(shown, -1);
}

TEST_F(ParameterDialog, EachShowingLoadsWhatTheStoreHolds) {
    // Changed behind the dialog's back. The next showing loads it, so baud index 2 appears as
    // 14400 and ParamText shows 2 + 1 = 3.
    registry.putDword(kKey, "Baud", 2);
    QString shown;
    openAndClose([&]() { shown = Form2->ComboBox2->currentText(); });
    EXPECT_EQ(shown, "14400");
    EXPECT_EQ(Form1->ParamText, "2 3 0");
}

TEST_F(ParameterDialog, EscapeLeavesTheDialogOpenAndSavesNothing) {
    const std::string before = registry.hiveText();
    bool open = false;
    std::string during;
    openAndClose([&]() {
        // Escape goes first to the dialog and then to a focused box. Neither closes the dialog,
        // and the hive must not change while the dialog is open.
        pick(Form2->ComboBox1, 3);
        QTest::keyClick(Form2, Qt::Key_Escape);
        Form2->ComboBox1->setFocus();
        QTest::keyClick(Form2->ComboBox1, Qt::Key_Escape);
        open = Form2->isVisible();
        during = registry.hiveText();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(during, before);
}

TEST_F(ParameterDialog, AFailedSaveKeepsWhatTheMainWindowShows) {
    std::string before;
    {
        // While this object lives, rewriting the hive fails. The queued OK answers the error box
        // that the failed save brings.
        HiveRewritesFail full(registry);
        before = registry.hiveText();
        watcher.answer([&](QWidget*) {
            pickCom3At9600WithLoader();
            Form2->Button1->click();
        });
        watcher.press(QMessageBox::Ok);
        Form1->Button2->click();
    }

    ASSERT_TRUE(watcher.allAnswered());
    // The registry's message first; which file and why come after it.
    EXPECT_TRUE(watcher.boxes().back().text.startsWith(
        QString::fromUtf8("Konnte Daten für 'Com' nicht setzen\n\nDie Einstellungsdatei ")))
        << watcher.boxes().back().text.toStdString();
    // Checked after the scope has ended: the hive still holds its earlier text, and the main
    // window still shows the defaults.
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(registry.hiveText(), before);
    EXPECT_EQ(Form1->Label6->text(), "COM2 115000 nein");
    EXPECT_EQ(Form1->Label4->text(), "2 7 0");
    EXPECT_EQ(Form1->ParamText, "2 7 0");
}

// A store that was set before the program starts.
class StoredBeforeStart : public ParameterDialog {
protected:
    // Runs before the window set is made, so the start reads these values. Com 0 shows as COM1.
    // Baud 9 lies outside the list, leaving an empty gap, index -1 and a 0 in ParamText. Forced 3
    // shows as "alle beide".
    void prepareFolder() override {
        registry.putDword(kKey, "Com", 0);
        registry.putDword(kKey, "Baud", 9);
        registry.putDword(kKey, "Forced", 3);
    }
};

TEST_F(StoredBeforeStart, ABaudIndexOutsideItsListLeavesAGap) {
    EXPECT_EQ(Form1->Label6->text(), "COM1  alle beide");
    EXPECT_EQ(Form2->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(Form1->ParamText, "1 0 3");
}

class BaudMissingBeforeStart : public ParameterDialog {
protected:
    void prepareFolder() override {
        // Baud is left out, so reading it fails once when the main window is created and once when
        // the dialog is created.
        registry.putDword(kKey, "Com", 2);
        registry.putDword(kKey, "Forced", 3);
        watcher.press(QMessageBox::Ok); // the main window's creation
        watcher.press(QMessageBox::Ok); // the dialog's creation
    }
};

TEST_F(BaudMissingBeforeStart, IsReportedAtStartAndAtEachShowingUntilSaved) {
    ASSERT_EQ(watcher.boxes().size(), 2u);
    for (const auto& box : watcher.boxes())
        EXPECT_EQ(box.text, QString::fromUtf8("Konnte Daten für 'Baud' nicht holen"));
    // Com 2 was read before Baud failed. The failure leaves Baud and Forced at 0, shown as 4800
    // and "nein", although Forced 3 is stored.
    EXPECT_EQ(Form1->BaudIndex, 0);
    EXPECT_EQ(Form1->ForcedIndex, 0);
    EXPECT_EQ(Form1->Label6->text(), "COM3 4800 nein");

    watcher.press(QMessageBox::Ok); // once more at the showing
    openAndClose([]() {
        pick(Form2->ComboBox2, 1);
        pick(Form2->ComboBox3, 2);
    });
    // Showing the dialog brought the third box. The save writes Baud again, so the next showing
    // reads all three without a box.
    EXPECT_EQ(watcher.boxes().size(), 3u);
    EXPECT_TRUE(hiveHolds(2, 1, 2)); // whole again
    openAndClose([]() {});
    EXPECT_EQ(watcher.boxes().size(), 3u);
}

} // namespace
