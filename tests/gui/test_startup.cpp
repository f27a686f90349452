/*
 * Tests the program's start and end through RunApplication and CreateForm. It covers the exit
 * paths that return 0 and destroy the windows, a failed creation that shows one critical box,
 * returns 1 and never shows the main window, and a real start in which each hidden window is
 * complete when first shown. The Probe widget checks CreateForm itself: the global pointer is set
 * before the constructor runs and reset to null when construction throws, and an exception from
 * FormCreate is shown in a box while creation goes on. Probe's static switches persist across
 * tests, so each test sets the ones it relies on.
 */
#include "WindowSetFixture.h"
#include "platform/Exceptions.h"

#include <QTimer>

namespace {

using talvern::CreateForm;
using talvern::RunApplication;

TEST(Startup, ExitAndTheCloseButtonEndTheRunWithZero) {
    RegistrySandbox registry;
    TempFolder folder;
    const std::function<void()> ends[] = {
        []() { Form1->Button3->click(); },
        []() { Form1->close(); },
    };
    for (const auto& end : ends) {
        // Queued before RunApplication, so it fires once the run's event loop is going. Each run
        // must end with 0 and leave Form1 and Form5 null.
        QTimer::singleShot(50, end);
        EXPECT_EQ(RunApplication(), 0);
        EXPECT_EQ(Form1, nullptr); // the windows are gone
        EXPECT_EQ(Form5, nullptr);
    }
}

TEST(Startup, AFailedWindowCreationIsShownAndNoMainWindowAppears) {
    RegistrySandbox registry;
    TempFolder folder;
    ModalWatcher watcher;
    bool mainWindowShown = true;
    watcher.answer([&](QWidget* w) {
        // Notes whether the main window had appeared by the time the error box came.
        mainWindowShown = Form1 && Form1->isVisible();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    const int result = RunApplication([]() {
        CreateForm(Form1);
        CreateForm(Form2);
        CreateForm(Form3);
        // Thrown after three windows exist. The run must show it in one box with a full stop
        // added, end with 1, and leave the windows null.
        throw talvern::EOutOfResources("Nicht genügend Timer verfügbar");
    });
    EXPECT_EQ(result, 1); // a failure, and no success
    EXPECT_FALSE(mainWindowShown);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].caption, "Talvern Software Download");
    EXPECT_EQ(watcher.boxes()[0].text, QString::fromUtf8("Nicht genügend Timer verfügbar."));
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form3, nullptr);
}

// At a real start the hidden windows are left as they are until first shown;
// each then shows its whole contents.
TEST(Startup, EachWindowIsCompleteWhenFirstShownAfterARealStart) {
    RegistrySandbox registry;
    TempFolder folder;
    ModalWatcher watcher;
    // Set so the power notice comes at the first activation, which starts the chain of answers
    // below.
    FirstActivation = true;
    QSize noticePicture, infoIcon, infoSize;
    QString memo;
    bool boxesEditable = false;
    bool endNoticeMadeBeforeShown = true, endNoticeTickedBeforeShown = true;
    QString endNoticeTitle, endNoticeBox;
    bool endNoticeGlyph = false, endNoticeTicked = true;
    // Queued in the order the windows come: power notice, info dialog, parameter dialog,
    // end-of-download notice. Each answer records what it needs and opens the next window through
    // a zero-time single shot, so that click comes from the event loop after the current answer
    // has returned.
    watcher.answer([&](QWidget* notice) {
        noticePicture = Form4->Image1->pixmap().size();
        // Not yet made, and so not ticked off: the first download shows it.
        endNoticeMadeBeforeShown = Form3->CheckBox1 != nullptr;
        endNoticeTickedBeforeShown = Form3->turnedOff();
        notice->close();
        QTimer::singleShot(0, []() { Form1->Button4->click(); }); // INFO
    });
    watcher.answer([&](QWidget*) {
        memo = Form5->Memo1->toPlainText();
        infoIcon = Form5->ProgramIcon->pixmap().size();
        infoSize = Form5->size();
        Form5->OKButton->click();
        QTimer::singleShot(0, []() { Form1->Button2->click(); }); // Einstellen
    });
    watcher.answer([&](QWidget*) {
        boxesEditable = Form2->ComboBox1->isEditable() && Form2->ComboBox2->isEditable() &&
                        Form2->ComboBox3->isEditable();
        Form2->Button1->click();
        QTimer::singleShot(0, []() { Form3->exec(); }); // as a download's start opens it
    });
    watcher.answer([&](QWidget*) {
        endNoticeTitle = Form3->windowTitle();
        endNoticeBox = Form3->CheckBox1->text();
        endNoticeTicked = Form3->turnedOff();
        endNoticeGlyph = !Form3->BitBtn1->icon().isNull();
        Form3->BitBtn1->click();
        QTimer::singleShot(0, []() { Form1->Button3->click(); }); // Exit
    });
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_TRUE(watcher.allAnswered());
    EXPECT_EQ(noticePicture, QSize(32, 32));
    EXPECT_EQ(infoIcon, QSize(32, 32));
    EXPECT_EQ(infoSize, QSize(421, 248));
    EXPECT_TRUE(memo.startsWith(QString("INFO--").repeated(12) + "\n\nLKM7400V Update\n"))
        << memo.toStdString();
    EXPECT_TRUE(boxesEditable);
    EXPECT_EQ(endNoticeTitle, "Hinweis");
    EXPECT_EQ(endNoticeBox, QString::fromUtf8("Meldung beim nächsten mal nicht mehr anzeigen"));
    EXPECT_FALSE(endNoticeMadeBeforeShown);
    EXPECT_FALSE(endNoticeTickedBeforeShown);
    EXPECT_FALSE(endNoticeTicked);
    EXPECT_TRUE(endNoticeGlyph);
}

struct Probe : QWidget {
    static Probe* global;
    static bool globalSetDuringConstruction;
    static bool failConstruction, failCreateHandler;
    // Records whether CreateForm had already pointed global at this object when the constructor
    // runs.
    Probe() {
        globalSetDuringConstruction = global == this;
        if (failConstruction)
            throw talvern::EOutOfResources("kein Fenster");
    }
    // CreateForm calls this during creation, as the last test expects; a throw here must not stop
    // the creation.
    void FormCreate(QObject*) {
        if (failCreateHandler)
            throw talvern::EInOutError("Fehler im Erzeugen");
    }
};
Probe* Probe::global = nullptr;
bool Probe::globalSetDuringConstruction = false;
bool Probe::failConstruction = false;
bool Probe::failCreateHandler = false;

TEST(Startup, AWindowsGlobalPointsAtItFromTheStartOfItsCreation) {
    Probe::failConstruction = false;
    Probe::failCreateHandler = false;
    // Probe has no parent, so the test owns it and deletes it.
    std::unique_ptr<Probe> probe(CreateForm(Probe::global));
    EXPECT_TRUE(Probe::globalSetDuringConstruction);
    EXPECT_EQ(Probe::global, probe.get());
}

TEST(Startup, AFailedCreationSetsTheGlobalBackToNull) {
    Probe::failConstruction = true;
    EXPECT_THROW(CreateForm(Probe::global), talvern::EOutOfResources);
    EXPECT_EQ(Probe::global, nullptr);
    // Reset, since the static switch would otherwise carry into later tests.
    Probe::failConstruction = false;
}

TEST(Startup, AnExceptionInACreationHandlerIsShownAndCreationGoesOn) {
    ModalWatcher watcher;
    watcher.press(QMessageBox::Ok);
    Probe::failCreateHandler = true;
    std::unique_ptr<Probe> probe(CreateForm(Probe::global));
    Probe::failCreateHandler = false;
    EXPECT_NE(probe, nullptr);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    // The box shows the exception's message with a full stop added.
    EXPECT_EQ(watcher.boxes()[0].text, "Fehler im Erzeugen.");
}

} // namespace
