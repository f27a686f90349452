#include "WindowSetFixture.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStringListModel>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class MainWindow : public WindowSetTest {
protected:
    void prepareFolder() override {
        folder.write("empty.dat");
        folder.write("five.dat", "12345");
        folder.write("other.txt", "x");
    }
};

// As Windows draws a group box: its frame runs through the middle of its
// caption, and the divider and "DOWNLOAD IMAGES", placed below that line, lie
// inside the frame, clear of it.
TEST_F(MainWindow, TheGroupBoxFrameRunsThroughItsCaption) {
    QGroupBox* box = Form1->GroupBox1;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect frame =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect caption =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    EXPECT_GT(frame.top(), caption.top());
    EXPECT_LT(frame.top(), caption.bottom());
    for (QWidget* inside :
         {static_cast<QWidget*>(Form1->Shape1), static_cast<QWidget*>(Form1->Label5)})
        EXPECT_GT(inside->y(), frame.top() + 1) << inside->objectName().toStdString();
}

// A name longer than the list is cut at the list's edge, as Windows' file
// list box cuts it: its letters run up to the edge, where an ellipsis would
// leave the upper half of the last letter's place blank.
TEST_F(MainWindow, ALongNameIsCutAtTheListsEdge) {
    talvern::FileListBox* list = Form1->FileListBox1;
    auto* model = qobject_cast<QStringListModel*>(list->model());
    ASSERT_NE(model, nullptr);
    // A short name first: the list's entries all take the first one's size.
    model->setStringList({QStringLiteral("a.dat"), QString(251, 'W')});
    const QRect row = list->visualRect(model->index(1, 0));
    const QImage shown = list->viewport()->grab(row).toImage();
    int ink = 0;
    for (int x = shown.width() - 12; x < shown.width() - 2; ++x)
        for (int y = 2; y < shown.height() / 2; ++y)
            ink += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(ink, 0) << "the name ends in an ellipsis";
}

TEST_F(MainWindow, LooksAsDesigned) {
    EXPECT_EQ(Form1->windowTitle(), "Talvern Software Download");
    EXPECT_EQ(Form1->size(), QSize(479, 310));
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize()); // fixed border
    EXPECT_EQ(Form1->GroupBox1->title(), "DOWNLOAD  -  INFORMATIONEN");
    for (auto* l : {Form1->Label1, Form1->Label2, Form1->Label3})
        EXPECT_EQ(l->text(), "");
    EXPECT_FALSE(Form1->Label4->isVisible());
    EXPECT_FALSE(Form1->Label4->isEnabled());
    EXPECT_EQ(Form1->Button1->text(), "Start Download");
    EXPECT_EQ(Form1->Button2->text(), "Einstellen...");
    EXPECT_EQ(Form1->Button3->text(), "Exit");
    EXPECT_EQ(Form1->Button4->text(), "INFO");
    EXPECT_EQ(Form1->StatusBar1->geometry(), QRect(0, 291, 479, 19));
    EXPECT_FALSE(Form1->StatusBar1->isSizeGripEnabled());
    EXPECT_EQ(Form1->statusText(), "");
    EXPECT_EQ(Form1->Image1->pixmap().size(), QSize(246, 49));
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button2);
    EXPECT_EQ(Form1->FileListBox1->count(), 2);
}

// In the designed face every text fits its control at the designed size.
TEST_F(MainWindow, NoTextIsCutByItsControl) {
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, Form2, Form3, Form4, Form5}) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString() << " in "
                << window->objectName().toStdString();
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                << button->objectName().toStdString();
    }
}

TEST_F(MainWindow, TheDesignedFaceIsTheProgramsFace) {
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "MS Sans Serif");
    EXPECT_EQ(QFontMetrics(Form1->StaticText2->font()).horizontalAdvance("Size(Bytes):"), 55);
    EXPECT_EQ(QFontMetrics(Form5->ProductName->font())
                  .horizontalAdvance("Produktname        Software Download"),
              180);
}

// Only the info window has a default button. Everywhere else Enter presses
// the push button that has the focus, as Space does, and nothing else.
TEST_F(MainWindow, EnterPressesTheFocusedButtonAndNothingElse) {
    const auto enter = [](QWidget* focus) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
    };
    // In the parameter dialog Enter in a box closes nothing; on OK it closes.
    bool openAfterEnterInABox = false;
    watcher.answer([&](QWidget* dialog) {
        enter(Form2->ComboBox2);
        openAfterEnterInABox = dialog->isVisible();
        enter(Form2->Button1);
    });
    enter(Form1->Button2);
    EXPECT_TRUE(watcher.allAnswered()) << "Enter on Einstellen... opened no dialog";
    EXPECT_TRUE(openAfterEnterInABox);
    EXPECT_FALSE(Form2->isVisible());

    // In the notice Enter on the check box neither ticks it nor closes the notice.
    bool openAfterEnterOnTheBox = false;
    watcher.answer([&](QWidget* notice) {
        enter(Form3->CheckBox1);
        openAfterEnterOnTheBox = notice->isVisible();
        enter(Form3->BitBtn1);
    });
    QTimer::singleShot(0, []() { Form3->exec(); });
    QTest::qWait(100);
    EXPECT_TRUE(watcher.allAnswered());
    EXPECT_TRUE(openAfterEnterOnTheBox);
    EXPECT_FALSE(Form3->CheckBox1->isChecked());

    // In the main window Enter in the list does nothing.
    enter(Form1->FileListBox1);
    EXPECT_TRUE(watcher.boxes().empty());
    EXPECT_EQ(watcher.captions().size(), 2u); // the two dialogs above, nothing more
}

TEST_F(MainWindow, ACtrlClickKeepsTheSelectedEntry) {
    clickEntry("five.dat");
    const QModelIndex entry =
        Form1->FileListBox1->model()->index(Form1->FileListBox1->rowOf("five.dat"), 0);
    QTest::mouseClick(Form1->FileListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      Form1->FileListBox1->visualRect(entry).center());
    EXPECT_TRUE(Form1->FileListBox1->isSelected(entry.row()));
    EXPECT_EQ(Form1->FileListBox1->selectedPath(), folder.file("five.dat"));
}

TEST_F(MainWindow, ClickOnAnEntryShowsItsNameAndSize) {
    struct Row {
        const char* entry;
        const char* size;
    } rows[] = {{"five.dat", "5"}, {"empty.dat", "0"}};
    for (const Row& r : rows) {
        clickEntry(r.entry);
        EXPECT_EQ(Form1->Label1->text(), r.entry);
        EXPECT_EQ(Form1->Label2->text(), r.size);
    }
    EXPECT_EQ(Form1->Label3->text(), "");
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(MainWindow, AVanishedFileBeepsAsksAndKeepsTheInformation) {
    for (auto answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
        clickEntry("five.dat");
        QFile::remove(folder.file("empty.dat"));
        watcher.press(answer);
        clickEntry("empty.dat");
        ASSERT_TRUE(watcher.allAnswered());
        const auto& box = watcher.boxes().back();
        EXPECT_EQ(box.text, " nicht gefunden");
        EXPECT_EQ(box.caption, "Fehler");
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(Form1->Label1->text(), "five.dat");
        EXPECT_EQ(Form1->Label2->text(), "5");
        folder.write("empty.dat");
    }
}

TEST_F(MainWindow, AnEntryThatBecameAPipeOrAFolderIsNotFoundAndNothingWaits) {
    const QString empty = folder.file("empty.dat");
    const std::function<void()> changes[] = {
        [&]() { ASSERT_EQ(::mkfifo(QFile::encodeName(empty).constData(), 0644), 0); },
        [&]() { ASSERT_TRUE(QDir().mkdir(empty)); },
    };
    clickEntry("five.dat");
    for (const auto& change : changes) {
        QFile::remove(empty);
        QDir().rmdir(empty);
        change();
        watcher.press(QMessageBox::Cancel);
        clickEntry("empty.dat");
        ASSERT_TRUE(watcher.allAnswered());
        EXPECT_EQ(watcher.boxes().back().text, " nicht gefunden");
        EXPECT_EQ(Form1->Label1->text(), "five.dat");
        clickEntry("five.dat");
    }
}

TEST_F(MainWindow, AFileThatCannotBeOpenedIsReportedAndKeepsTheInformation) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    clickEntry("five.dat");
    QFile::setPermissions(folder.file("empty.dat"), QFileDevice::Permissions());
    watcher.press(QMessageBox::Ok);
    clickEntry("empty.dat");
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text,
              QString::fromUtf8("Die Datei \"empty.dat\" kann nicht geöffnet werden."));
    EXPECT_EQ(Form1->Label1->text(), "five.dat");
}

// Answers the file-open dialog with a path, as a user typing it would.
ModalWatcher::Answer choose(const QString& path) {
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Talvern Download File (*.dat)"});
        // What the user reads: the filter's description alone.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->currentText(), "Talvern Download File");
        auto* typed = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(typed, nullptr);
        typed->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

TEST_F(MainWindow, DoubleClickOnDownloadImagesPicksAnImageFromAnotherFolder) {
    TempFolder images; // becomes the current folder: go back, as the list has not moved
    QDir::setCurrent(folder.path());
    images.write("b.dat");
    images.write("A.dat", "abc");

    clickEntry("five.dat");
    watcher.answer(choose(images.file("A.dat")));
    QTest::mouseDClick(Form1->Label5, Qt::LeftButton);
    ASSERT_TRUE(watcher.allAnswered());

    EXPECT_EQ(QDir::currentPath(), images.path());
    const int row = Form1->FileListBox1->rowOf("A.dat");
    EXPECT_TRUE(Form1->FileListBox1->isSelected(row));
    EXPECT_EQ(Form1->FileListBox1->count(), 2);
    EXPECT_EQ(Form1->FileListBox1->selectedPath(), images.file("A.dat"));
    // A pick is no click: the information still shows the file clicked before.
    EXPECT_EQ(Form1->Label1->text(), "five.dat");
    EXPECT_EQ(Form1->Label2->text(), "5");

    // The next opening starts at the path confirmed last.
    watcher.answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(dialog->directory().canonicalPath(), images.path());
        dialog->reject();
    });
    QTest::mouseDClick(Form1->Label5, Qt::LeftButton);
    EXPECT_EQ(Form1->FileListBox1->selectedPath(), images.file("A.dat"));
}

// The file-open dialog in German throughout: its texts, its dates, its
// sizes and file types, whatever the system's locale (here: none).
TEST_F(MainWindow, TheOpenDialogSpeaksGerman) {
    QFile image(folder.file("five.dat"));
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    image.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(15, 31)),
                      QFileDevice::FileModificationTime);
    image.close();
    QStringList shown;
    watcher.answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        const auto close = qScopeGuard([dialog]() { dialog->reject(); });
        dialog->setDirectory(folder.path()); // Qt starts where any dialog was last
        auto* view = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        QModelIndex row;
        for (int i = 0; i < 200 && !row.isValid(); ++i) { // the folder is read on the side
            QTest::qWait(10);
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r)
                if (model->index(r, 0, root).data().toString() == "five.dat")
                    row = model->index(r, 0, root);
        }
        ASSERT_TRUE(row.isValid());
        for (int column = 0; column < model->columnCount(row.parent()); ++column)
            shown << model->index(row.row(), column, row.parent()).data().toString();
        shown << model->headerData(3, Qt::Horizontal).toString();
    });
    QTest::mouseDClick(Form1->Label5, Qt::LeftButton);
    ASSERT_TRUE(watcher.allAnswered());
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[1], "5 Bytes");
    EXPECT_EQ(shown[3], "16.12.26 15:31");
    EXPECT_EQ(shown[4], QString::fromUtf8("Änderungsdatum"));
}

TEST_F(MainWindow, PickOfAMissingFileShowsTheFileErrorAndChangesNothing) {
    watcher.answer(choose(folder.file("gone.dat")));
    watcher.press(QMessageBox::Ok);
    QTest::mouseDClick(Form1->Label5, Qt::LeftButton);
    ASSERT_TRUE(watcher.allAnswered());
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text, "Datei nicht gefunden.");
    EXPECT_EQ(watcher.boxes()[0].caption, "Talvern Software Download");
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Form1->FileListBox1->count(), 2);
    EXPECT_EQ(QDir::currentPath(), folder.path());
}

TEST_F(MainWindow, CancelledPickChangesNothing) {
    clickEntry("five.dat");
    watcher.answer([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QTest::mouseDClick(Form1->Label5, Qt::LeftButton);
    ASSERT_TRUE(watcher.allAnswered());
    EXPECT_EQ(Form1->FileListBox1->selectedPath(), folder.file("five.dat"));
    EXPECT_EQ(Form1->FileListBox1->count(), 2);
}

TEST_F(MainWindow, EmptyFolderGivesAnEmptyList) {
    TempFolder empty;
    talvern::DestroyWindowSet();
    talvern::CreateWindowSet();
    EXPECT_EQ(Form1->FileListBox1->count(), 0);
    EXPECT_EQ(Form1->FileListBox1->selectedPath(), "");
}

} // namespace
