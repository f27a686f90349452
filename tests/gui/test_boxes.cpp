/*
 * Tests the program's message-box helpers: the text exceptionBoxText makes of an exception
 * message, the box guarded() shows when its action throws, showMessage's plain box,
 * fatalCheckText's assertion line, and how Qt's own boxes and file dialog look. Each test that
 * brings up a modal box makes a ModalWatcher and queues the button press first, because the box
 * runs inside the call that shows it. The watcher then records its caption, text, icon and buttons
 * for the checks.
 */
#include "ModalWatcher.h"
#include "platform/Exceptions.h"
#include "platform/ui/Boxes.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace talvern;

// The rows trace the rule: "Nummer 7" gains a full stop, while text ending in ".", "!" or "-" is
// left as it is, and empty text stays empty.
TEST(Boxes, ExceptionTextGetsAFullStopUnlessItEndsAtOrBeforeOne) {
    struct Row {
        const char* message;
        const char* shown;
    } rows[] = {
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"Fertig.", "Fertig."},
        {"Fehler bei der Ausführung !!!", "Fehler bei der Ausführung !!!"},
        {"Wert -", "Wert -"},
        {"Nummer 7", "Nummer 7."},
        {"schließen", "schließen."},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(exceptionBoxText(QString::fromUtf8(r.message)), QString::fromUtf8(r.shown));
}

TEST(Boxes, GuardShowsTheStandardExceptionBoxAndGoesOn) {
    ModalWatcher watcher;
    watcher.press(QMessageBox::Ok);
    bool after = false;
    // The throw must not escape guarded(): reaching the next line shows that the box was answered
    // and control went on.
    guarded([]() { throw EInOutError("Datei nicht gefunden"); });
    after = true;
    ASSERT_EQ(watcher.boxes().size(), 1u);
    const auto& box = watcher.boxes()[0];
    EXPECT_EQ(box.caption, "Talvern Software Download");
    // The message gains its full stop as in the rows of the first test.
    EXPECT_EQ(box.text, "Datei nicht gefunden.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_TRUE(after);
}

TEST(Boxes, PlainMessageHasTheTitleNoIconAndOk) {
    ModalWatcher watcher;
    watcher.press(QMessageBox::Ok);
    showMessage(QString::fromUtf8("Konnte Daten für 'Baud' nicht holen"));
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].caption, "Talvern Software Download");
    EXPECT_EQ(watcher.boxes()[0].text, QString::fromUtf8("Konnte Daten für 'Baud' nicht holen"));
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(watcher.boxes()[0].buttons, QMessageBox::Ok);
}

// Windows' boxes have buttons of text alone.
TEST(Boxes, ButtonsCarryNoIcons) {
    QMessageBox box(QMessageBox::Information, "Hinweis", "", QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    for (QAbstractButton* button : box.buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
    box.hide();
}

TEST(Boxes, FatalCheckTextNamesExpressionUnitAndLine) {
    EXPECT_EQ(fatalCheckText("MyRegistry->OpenKey(Key,true)", "Unit1", 106),
              "Assertion failed: MyRegistry->OpenKey(Key,true), file Unit1, line 106");
}

// Qt's own texts are German whatever the locale: the buttons of a message box
// and the file-open dialog.
TEST(Boxes, QtsOwnTextsAreGerman) {
    QMessageBox box(QMessageBox::NoIcon, "", "", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Abbrechen");
    QFileDialog dialog;
    // Qt's own dialog is needed, since a native one has no child labelled fileNameLabel to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* label = dialog.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Datei&name:");
}
