#include "FakeTool.h"
#include "WindowSetFixture.h"

#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

const char* const kNoUtf8 = "Bild\xe4\xff.dat"; // Latin-1 "ä" and a stray byte

class DownloadRun : public WindowSetTest {
protected:
    void prepareFolder() override {
        folder.write("update.dat", "image");
        folder.write("x 4 7 3.dat");
        folder.write(QString::fromUtf8("Grüße \"neu\".dat"));
        std::fclose(std::fopen((folder.path().toStdString() + "/" + kNoUtf8).c_str(), "w"));
        tool.placeIn(folder.path().toStdString());
    }
    void SetUp() override {
        WindowSetTest::SetUp();
        ASSERT_EQ(Form1->ParamText, "2 7 0"); // the defaults of a first run
        QObject::connect(Form1->StatusBar1, &QStatusBar::messageChanged,
                         [this](const QString& text) { statusTexts.push_back(text); });
    }
    // Presses Start Download. The end-of-download notice, when it comes, and
    // the success box are closed with OK.
    void startDownload(bool successBox) {
        if (!Form3->turnedOff())
            watcher.answer([](QWidget*) { Form3->BitBtn1->click(); });
        if (successBox)
            watcher.press(QMessageBox::Ok);
        Form1->Button1->click();
        EXPECT_TRUE(watcher.allAnswered());
    }
    std::vector<std::string> words(const char* image) const { return {image, "2", "7", "0"}; }
    // Downloads update.dat once per way the tool ends (an exit code, or a
    // signal), none of them a success; the status bar shows what each gave.
    struct Ending {
        int exit, signal;
        const char* status;
    };
    void downloadEndingAs(std::initializer_list<Ending> endings,
                          const std::function<void()>& alsoCheck) {
        clickEntry("update.dat");
        for (const Ending& ending : endings) {
            tool.exitWith(ending.exit);
            if (ending.signal)
                tool.dieBy(ending.signal);
            startDownload(false);
            EXPECT_EQ(Form1->statusText(), ending.status);
            alsoCheck();
        }
    }

    FakeTool tool;
    std::vector<QString> statusTexts;
};

TEST_F(DownloadRun, WithoutASelectionOnlyTheErrorBoxAppears) {
    watcher.press(QMessageBox::Ok);
    Form1->Button1->click();
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text,
              QString::fromUtf8("Keine File für den Download ausgewählt !!!"));
    EXPECT_EQ(watcher.boxes()[0].caption, "Fehler");
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Information);
    EXPECT_EQ(watcher.boxes()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(watcher.captions().size(), 1u); // no notice
    EXPECT_EQ(Form1->statusText(), "");
    EXPECT_FALSE(tool.ran());
}

TEST_F(DownloadRun, SuccessRunsTheToolInTheListsFolderAndSaysSo) {
    clickEntry("update.dat");
    watcher.answer([](QWidget*) { Form3->BitBtn1->click(); });
    watcher.press(QMessageBox::Ok);
    Form1->Button1->click();
    ASSERT_TRUE(watcher.allAnswered());

    EXPECT_EQ(tool.words(), words("update.dat"));
    EXPECT_EQ(tool.folder(), folder.path().toStdString());
    ASSERT_EQ(watcher.captions(), (std::vector<QString>{"Hinweis", "Hinweis"}));
    const auto& box = watcher.boxes().back();
    EXPECT_EQ(box.text, QString::fromUtf8("Download ordnungsgemäß beendet!!!"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(statusTexts, (std::vector<QString>{"Beginne Download", "update.dat 2 7 0", "0"}));
    EXPECT_EQ(Form1->statusText(), "0");
}

TEST_F(DownloadRun, OtherExitCodesOnlyShowTheNumber) {
    downloadEndingAs({{3, 0, "3"}, {0, SIGSEGV, "-139"}},
                     [this]() { EXPECT_TRUE(watcher.boxes().empty()); });
}

// With a display, the tool runs in a terminal window of its own; how it ended
// comes back through that window to the status bar. (Run under Xvfb by CTest.)
TEST_F(DownloadRun, InATerminalTheToolsEndReachesTheStatusBar) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || std::system("command -v xterm >/dev/null") != 0)
        GTEST_SKIP() << "no display or no terminal";
    downloadEndingAs({{5, 0, "5"}, {0, SIGSEGV, "-139"}},
                     [this]() { EXPECT_EQ(tool.words(), words("update.dat")); });
}

// Nothing is drawn while the program waits for the tool; what the window
// shows then was drawn before the wait: the status bar holds the command
// text, not "Beginne Download".
TEST_F(DownloadRun, WhileTheToolRunsTheStatusBarShowsWhatItWasGiven) {
    clickEntry("update.dat");
    QTest::qWait(50); // drawn as it stands
    tool.takeMilliseconds(1500);
    tool.exitWith(3);
    const WId window = Form1->winId();
    QScreen* screen = Form1->screen();
    QImage duringTheRun;
    // A look at the window from beside the program, as the tool runs.
    std::thread look([&]() {
        for (int i = 0; i < 500 && !tool.ran(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        duringTheRun = screen->grabWindow(window).toImage();
    });
    startDownload(false);
    look.join();
    ASSERT_TRUE(tool.ran());
    ASSERT_FALSE(duringTheRun.isNull());

    const QRect bar = Form1->StatusBar1->geometry();
    const auto statusShowing = [&](const QString& text) {
        Form1->setStatusText(text);
        Form1->repaint();
        return screen->grabWindow(window).toImage().copy(bar);
    };
    EXPECT_EQ(duringTheRun.copy(bar), statusShowing("update.dat 2 7 0"));
    EXPECT_NE(duringTheRun.copy(bar), statusShowing("Beginne Download"));
}

TEST_F(DownloadRun, AMissingToolIsReportedOnStandardErrorAndInTheStatusBar) {
    QFile::remove(folder.file("dl_kx_pc.exe"));
    // Beside the program does not count: only the current folder does.
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/dl_kx_pc.exe"));
    clickEntry("update.dat");
    testing::internal::CaptureStderr();
    startDownload(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "EXEC:: No such file or directory\n");
    EXPECT_EQ(statusTexts,
              (std::vector<QString>{"Beginne Download", "update.dat 2 7 0", "-1",
                                    QString::fromUtf8("Fehler bei der Ausführung !!!")}));
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(DownloadRun, ANameWithBlanksOrQuotesReachesTheToolAsOneWord) {
    struct Row {
        const char* entry;
        const char* status;
    } rows[] = {
        {"x 4 7 3.dat", "\"x 4 7 3.dat\" 2 7 0"},
        {"Grüße \"neu\".dat", "\"Grüße \\\"neu\\\".dat\" 2 7 0"},
    };
    for (const Row& r : rows) {
        clickEntry(QString::fromUtf8(r.entry));
        startDownload(true);
        EXPECT_EQ(tool.words(), words(r.entry));
        EXPECT_TRUE(std::find(statusTexts.begin(), statusTexts.end(),
                              QString::fromUtf8(r.status)) != statusTexts.end())
            << r.status;
    }
}

// A name that is no UTF-8 shows with "�" in the list, but the tool gets the
// file's own bytes.
TEST_F(DownloadRun, ANameKeepsItsBytesOnItsWayToTheTool) {
    const std::string name = kNoUtf8;
    const int row = Form1->FileListBox1->rowOf(QString::fromStdString(name));
    ASSERT_GE(row, 0);
    const QRect r = Form1->FileListBox1->visualRect(Form1->FileListBox1->model()->index(row, 0));
    QTest::mouseClick(Form1->FileListBox1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(Form1->Label2->text(), "0"); // found and measured by its bytes
    startDownload(true);
    EXPECT_EQ(tool.words(), words(name.c_str()));
}

TEST_F(DownloadRun, AVanishedImageIsStillHandedOver) {
    clickEntry("update.dat");
    QFile::remove(folder.file("update.dat"));
    startDownload(true);
    EXPECT_EQ(tool.words(), words("update.dat"));
}

TEST_F(DownloadRun, AfterAPickTheToolRunsInThePickedFolder) {
    TempFolder images;
    images.write("firmware.dat");
    tool.placeIn(images.path().toStdString());
    QDir::setCurrent(folder.path());
    Form1->FileListBox1->pick(images.file("firmware.dat"));
    startDownload(true);
    EXPECT_EQ(tool.folder(), images.path().toStdString());
    EXPECT_EQ(tool.words(), words("firmware.dat"));
}

// While the tool runs the program handles nothing; clicks that come then,
// here from another thread as the window system's would, are void.
TEST_F(DownloadRun, ClicksMadeDuringARunAreDropped) {
    clickEntry("update.dat");
    Form3->CheckBox1->setChecked(true);
    tool.exitWith(3);
    tool.takeMilliseconds(600);
    int quits = 0;
    EventCounter quitCounter(QEvent::Quit, quits);
    QCoreApplication::instance()->installEventFilter(&quitCounter);

    std::thread clicker([this]() {
        while (!tool.ran())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (QPushButton* button : {Form1->Button1, Form1->Button1, Form1->Button3}) {
            const QPointF at = button->rect().center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                             : Qt::NoButton,
                                            Qt::NoModifier));
        }
    });
    Form1->Button1->click();
    clicker.join();
    tool.forget();
    QTest::qWait(200);
    QCoreApplication::instance()->removeEventFilter(&quitCounter);

    EXPECT_FALSE(tool.ran()) << "a click made during the run started the tool again";
    EXPECT_EQ(quits, 0) << "an Exit clicked during the run ended the program";
    EXPECT_EQ(Form1->statusText(), "3");
}

TEST_F(DownloadRun, TheNoticeComesUntilItIsTickedOff) {
    clickEntry("update.dat");
    const auto run = [this](const std::function<void(QWidget*)>& closeNotice) {
        tool.forget();
        if (closeNotice)
            watcher.answer(closeNotice);
        watcher.press(QMessageBox::Ok);
        Form1->Button1->click();
        EXPECT_TRUE(watcher.allAnswered());
        EXPECT_TRUE(tool.ran()); // every way of closing lets the download go ahead
    };
    // Ticked and unticked again before closing: it comes back.
    run([](QWidget* w) {
        Form3->CheckBox1->click();
        Form3->CheckBox1->click();
        w->close();
    });
    // Ticked and closed by the close button: it stays away.
    run([](QWidget* w) {
        EXPECT_EQ(QApplication::focusWidget(), Form3->CheckBox1);
        Form3->CheckBox1->click();
        w->close();
    });
    const std::size_t shown = watcher.captions().size();
    run(nullptr);
    run(nullptr);
    EXPECT_EQ(watcher.captions().size(), shown + 2); // only the success boxes
}

} // namespace
