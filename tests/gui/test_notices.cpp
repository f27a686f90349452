/*
 * Checks the two notices titled "Hinweis": how each looks once polished, that Escape does not
 * close either one, that a timer given no id throws EOutOfResources, and that the power notice
 * (Form4) appears once over the main window at its first activation. Ticks are sent as a timer
 * event straight to Form4->Timer1, so no real interval has to pass. The PowerNotice fixtures queue
 * their ModalWatcher answer before WindowSetTest::SetUp runs, because the notice is shown during
 * set-up. Each subclass first sets answerNotice, which that answer then calls.
 */
#include "WindowSetFixture.h"
#include "platform/Exceptions.h"

#include <QFontInfo>
#include <QThread>
#include <QTimer>

namespace {

// One tick of the power notice's timer, as the event loop delivers it.
void tick() {
    // The event carries Timer1's own id, so the timer handles it as one of its ticks right away,
    // without waiting for its interval.
    QTimerEvent event(Form4->Timer1->timerId());
    QCoreApplication::sendEvent(Form4->Timer1, &event);
}

void activateMainWindowAgain() {
    // Sent synchronously, as when the user switches back to the main window. The tests use it to
    // show that later activations bring no second power notice.
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Form1, &event);
}

class Notices : public WindowSetTest {};

TEST_F(Notices, LookAsDesigned) {
    // As they are when they are shown: pictures and label sizes come then.
    Form3->ensurePolished();
    Form4->ensurePolished();
    EXPECT_EQ(Form3->windowTitle(), "Hinweis");
    EXPECT_EQ(Form3->size(), QSize(314, 141));
    EXPECT_EQ(Form3->Label1->text(), "Am Ende des Downloads");
    EXPECT_EQ(Form3->Label2->text(),
              QString::fromUtf8("ESC-Taste Drücken oder DOS-Fenster schließen !!!"));
    EXPECT_EQ(Form3->CheckBox1->text(),
              QString::fromUtf8("Meldung beim nächsten mal nicht mehr anzeigen"));
    EXPECT_FALSE(Form3->CheckBox1->isChecked());
    EXPECT_FALSE(Form3->CheckBox1->isTristate());
    // The button's icon must be 16 by 16 in the normal state and must draw a different picture
    // when disabled.
    const QIcon glyph = Form3->BitBtn1->icon();
    const QImage enabled = glyph.pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled = glyph.pixmap(16, 16, QIcon::Disabled).toImage();
    EXPECT_EQ(enabled.size(), QSize(16, 16));
    EXPECT_NE(enabled, disabled);
    EXPECT_EQ(qAlpha(enabled.pixel(0, 15)), 0); // the olive background is transparent

    EXPECT_EQ(Form4->windowTitle(), "Hinweis");
    EXPECT_EQ(Form4->size(), QSize(319, 140));
    EXPECT_EQ(Form4->Label1->text(), QString::fromUtf8("Bitte Gerät vom Netz trennen !!!"));
    EXPECT_EQ(Form4->Label2->text(), "!!! HINWEIS !!!");
    EXPECT_TRUE(Form4->Label2->font().bold());
    EXPECT_EQ(Form4->Label2->font().pointSize(), 18);
    // Arial, or where it is missing a face with its metrics, not the program's face.
    EXPECT_TRUE(QStringList({"Arial", "Liberation Sans", "Arimo"})
                    .contains(QFontInfo(Form4->Label2->font()).family()))
        << QFontInfo(Form4->Label2->font()).family().toStdString();
    EXPECT_EQ(Form4->Label2->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Form4->Image1->pixmap().size(), QSize(32, 32));

    // On both notices, the width each label's text needs must fit in the width the label has, so
    // no text is cut off.
    for (QWidget* notice : {static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form4)}) {
        for (QLabel* label : notice->findChildren<QLabel*>())
            EXPECT_LE(label->sizeHint().width(), label->width())
                << label->objectName().toStdString();
    }
}

TEST_F(Notices, ATickWhileThePowerNoticeIsHiddenChangesNothing) {
    tick();
    tick();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(Notices, EscapeClosesNeitherNotice) {
    for (QDialog* notice : {static_cast<QDialog*>(Form3), static_cast<QDialog*>(Form4)}) {
        bool stillOpen = false;
        // Runs when the notice is shown modally. It reads visibility after Escape and before its
        // own close, so stillOpen tells whether Escape alone left the notice open.
        watcher.answer([&](QWidget* w) {
            QTest::keyClick(w, Qt::Key_Escape);
            stillOpen = w->isVisible();
            w->close();
        });
        notice->exec();
        EXPECT_TRUE(stillOpen) << notice->objectName().toStdString();
        EXPECT_FALSE(notice->isVisible());
    }
}

TEST_F(Notices, ANoticeWithoutATimerStopsTheStart) {
    // Qt grants no timer to an object whose thread runs no event loop here.
    QThread elsewhere;
    // The timer is moved to a QThread that is never started. setInterval therefore cannot be given
    // a timer and must throw instead of returning.
    talvern::TTimer timer;
    timer.moveToThread(&elsewhere);
    try {
        timer.setInterval(5000);
        FAIL() << "a timer was granted";
    } catch (const talvern::EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Nicht genügend Timer verfügbar");
    }
}

class PowerNotice : public WindowSetTest {
protected:
    // With this returning true, the set-up itself brings up the power notice.
    bool powerNoticeToCome() const override { return true; }
    void SetUp() override {
        // Queued before the base SetUp, because the notice is shown during it. The answer notes
        // whether Form1 was already visible beneath the notice, then lets the subclass's
        // answerNotice close it.
        watcher.answer([this](QWidget* w) {
            shownOver = Form1->isVisible();
            answerNotice(w);
        });
        WindowSetTest::SetUp();
        // QTRY_VERIFY keeps processing events until the watcher has answered, or fails after its
        // timeout.
        QTRY_VERIFY(watcher.allAnswered());
    }
    void expectShownOnceOverTheMainWindow() {
        ASSERT_EQ(watcher.captions(), std::vector<QString>{"Hinweis"});
        EXPECT_TRUE(shownOver);
        EXPECT_FALSE(Form4->isVisible());
        // Once the notice has been shown, FirstActivation is false, so the activations below must
        // not bring it back.
        EXPECT_FALSE(FirstActivation);
        activateMainWindowAgain();
        Form5->show(); // another window closing gives the main window back
        Form5->close();
        activateMainWindowAgain();
        // After two more activations and another window's closing, the watcher still holds only
        // the single caption recorded at set-up.
        EXPECT_EQ(watcher.captions().size(), 1u);
        EXPECT_TRUE(Form1->isVisible());
    }

    // Each subclass sets this before calling PowerNotice::SetUp; it closes the notice in that
    // subclass's way.
    std::function<void(QWidget*)> answerNotice;
    bool shownOver = false;
};

class ClosedByOk : public PowerNotice {
    void SetUp() override {
        answerNotice = [](QWidget*) { Form4->Button1->click(); };
        PowerNotice::SetUp();
    }
};
TEST_F(ClosedByOk, ShowsOnceAtTheFirstActivation) {
    expectShownOnceOverTheMainWindow();
}

class ClosedByATick : public PowerNotice {
    void SetUp() override {
        answerNotice = [](QWidget*) { tick(); };
        PowerNotice::SetUp();
    }
};
TEST_F(ClosedByATick, ShowsOnceAtTheFirstActivation) {
    expectShownOnceOverTheMainWindow();
}

class ClosedByTheCloseButton : public PowerNotice {
    void SetUp() override {
        answerNotice = [](QWidget* w) { w->close(); };
        PowerNotice::SetUp();
    }
};
TEST_F(ClosedByTheCloseButton, ShowsOnceAtTheFirstActivation) {
    expectShownOnceOverTheMainWindow();
    tick(); // later ticks find it hidden
    EXPECT_FALSE(Form4->isVisible());
}

// Runs the whole program outside the fixture. With FirstActivation false no power notice comes, a
// tick arrives at 30 ms, and at 120 ms the main window must still be visible before Exit (Button3)
// ends the run with 0.
TEST(PowerNoticeTimer, TicksNeverEndTheProgram) {
    RegistrySandbox registry;
    TempFolder folder;
    FirstActivation = false;
    bool ranOn = false;
    QTimer::singleShot(30, []() { tick(); });
    QTimer::singleShot(120, [&]() {
        ranOn = Form1->isVisible();
        Form1->Button3->click();
    });
    EXPECT_EQ(talvern::RunApplication(), 0);
    EXPECT_TRUE(ranOn);
}

} // namespace
