/*
 * Tests the INFO dialog (Form5) that Form1's Button4 opens: its fixed texts and layout, its focus,
 * which actions close it, and that its memo cannot be edited. stillOpenAfter queues an action with
 * the watcher, which runs it while the dialog is shown. It then reports whether the dialog
 * survived and closes it if so, so each click on Button4 returns.
 */
#include "WindowSetFixture.h"

#include <QTextBlock>
#include <QTextLayout>

namespace {

class InfoDialog : public WindowSetTest {
protected:
    // Presses INFO, acts in the dialog, and tells whether it was still open after.
    bool stillOpenAfter(const std::function<void()>& act) {
        bool open = false;
        watcher.answer([&](QWidget*) {
            act();
            // Lets a close that act triggered take effect before visibility is read.
            QApplication::processEvents();
            open = Form5->isVisible();
            if (open)
                Form5->close();
        });
        Form1->Button4->click();
        // Fails if the dialog never opened, since then the queued answer did not run.
        EXPECT_TRUE(watcher.allAnswered());
        EXPECT_FALSE(Form5->isVisible());
        return open;
    }
};

// Twelve "INFO--" make the 72-character line that the wrap check below relies on.
const QString kMemo = QString("INFO--").repeated(12) + "\n\nLKM7400V Update\n\n" +
                      QString("INFO--").repeated(12) + "\n";

TEST_F(InfoDialog, ShowsTheSameFixedTextsAtEveryShowing) {
    // Shown twice, to check that texts and focus are the same at every showing.
    for (int showing = 0; showing < 2; ++showing) {
        QString memo;
        QWidget* focused = nullptr;
        int linesOfTheFirst = 0;
        EXPECT_FALSE(stillOpenAfter([&]() {
            memo = Form5->Memo1->toPlainText();
            focused = QApplication::focusWidget();
            linesOfTheFirst = Form5->Memo1->document()->firstBlock().layout()->lineCount();
            Form5->OKButton->click();
        }));
        EXPECT_EQ(memo, kMemo);
        EXPECT_EQ(linesOfTheFirst, 1) << "the memo wraps its 72-character line";
        EXPECT_EQ(focused, Form5->OKButton);
    }
    EXPECT_EQ(Form5->windowTitle(), "INFO");
    EXPECT_EQ(Form5->size(), QSize(421, 248));
    EXPECT_EQ(Form5->ProductName->text(), "Produktname        Software Download");
    EXPECT_EQ(Form5->Version->text(), "Version:                1.0");
    EXPECT_EQ(Form5->Comments->text(), "Kommentare      Subversion 1.0.1.1");
    EXPECT_FALSE(Form5->Copyright->text().isEmpty());
    EXPECT_EQ(Form5->ProgramIcon->pixmap().size(), QSize(32, 32));
    // Each label on Panel1 must be at least as wide as its text needs.
    for (QLabel* label : Form5->Panel1->findChildren<QLabel*>())
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
}

TEST_F(InfoDialog, ClosesByOkEnterAndTheCloseBoxButNotByEscape) {
    struct Row {
        const char* how;
        std::function<void()> act;
        bool open;
    } rows[] = {
        {"OK", []() { Form5->OKButton->click(); }, false},
        {"Enter on OK", []() { QTest::keyClick(Form5->OKButton, Qt::Key_Return); }, false},
        {"close box", []() { Form5->close(); }, false},
        {"Escape", []() { QTest::keyClick(Form5->OKButton, Qt::Key_Escape); }, true},
        {"Enter in the memo",
         []() {
             Form5->Memo1->setFocus();
             QTest::keyClick(Form5->Memo1, Qt::Key_Return);
         },
         true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(stillOpenAfter(r.act), r.open) << r.how;
}

TEST_F(InfoDialog, TypingIntoTheMemoChangesNothing) {
    // Typing and Backspace in the memo must neither close the dialog nor alter its text.
    EXPECT_TRUE(stillOpenAfter([]() {
        Form5->Memo1->setFocus();
        QTest::keyClicks(Form5->Memo1, "abc");
        QTest::keyClick(Form5->Memo1, Qt::Key_Backspace);
    }));
    EXPECT_EQ(Form5->Memo1->toPlainText(), kMemo);
}

} // namespace
