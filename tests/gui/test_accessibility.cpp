// The windows as a screen reader meets them, through Qt's accessibility
// interfaces (served as AT-SPI on Linux and UI Automation on Windows): every
// control by its role, its name and its label; the notices by their texts;
// a download's end heard without being searched for; and everything a mouse
// does, done with keys.
#include "FakeTool.h"
#include "WindowSetFixture.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QStatusBar>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <functional>

namespace {

using Interface = QAccessibleInterface;

// The first object below root (root included) that matches.
Interface* find(Interface* root, const std::function<bool(Interface*)>& match) {
    if (!root)
        return nullptr;
    if (match(root))
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (Interface* found = find(root->child(i), match))
            return found;
    return nullptr;
}

Interface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString name(Interface* object) {
    return object ? object->text(QAccessible::Name) : QStringLiteral("(none)");
}

// The names of what labels the object, in the order Qt gives them.
QStringList labelledBy(Interface* object) {
    QStringList names;
    for (const auto& [label, relation] : object->relations(QAccessible::Label))
        names << name(label);
    return names;
}

// What the program said to assistive technology, as it said it.
struct Said {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QString value;
};
std::vector<Said>* said = nullptr;

void record(QAccessibleEvent* event) {
    Interface* object = event->accessibleInterface();
    Said what{event->type(), object ? object->role() : QAccessible::NoRole, name(object), {}};
    if (event->type() == QAccessible::ValueChanged)
        what.value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    said->push_back(what);
}

class Accessibility : public WindowSetTest {
protected:
    void prepareFolder() override {
        folder.write("five.dat", "12345");
        folder.write("zzz.dat");
        tool.placeIn(folder.path().toStdString());
    }
    void SetUp() override {
        // As when a screen reader listens: Qt tells of what changes.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        // Qt's own file-open dialog, on Windows too, so that the test can answer it.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        WindowSetTest::SetUp();
    }
    void TearDown() override {
        WindowSetTest::TearDown();
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }

    // Whether the program told a screen reader to speak this text at once:
    // a notification shown (AT-SPI) or a text value raised (UI Automation).
    static bool announced(const std::vector<Said>& events, const QString& text) {
        for (const Said& s : events)
            if ((s.type == QAccessible::ObjectShow && s.role == QAccessible::Notification &&
                 s.name == text) ||
                (s.type == QAccessible::ValueChanged && s.value == text))
                return true;
        return false;
    }

    // What a screen reader was told while Start Download ran, through the
    // notice, which is closed with OK.
    std::vector<Said> heardDuringADownload() {
        std::vector<Said> events;
        said = &events;
        QAccessible::installUpdateHandler(record);
        watcher.answer([](QWidget*) { Form3->BitBtn1->click(); });
        Form1->Button1->click();
        QAccessible::installUpdateHandler(nullptr);
        said = nullptr;
        EXPECT_TRUE(watcher.allAnswered());
        return events;
    }

    FakeTool tool;
};

TEST_F(Accessibility, TheMainWindowsControlsAreReadByTheirLabels) {
    Interface* window = of(Form1);
    Interface* list = of(Form1->FileListBox1);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(name(list), "DOWNLOAD IMAGES");
    const auto labelFor = of(Form1->Label5)->relations(QAccessible::Labelled);
    ASSERT_FALSE(labelFor.isEmpty());
    EXPECT_EQ(labelFor.first().first, list);

    // Each value by its caption; an empty one is read as its caption too,
    // not as the group's title.
    const std::pair<QLabel*, const char*> values[] = {{Form1->Label1, "Datei:"},
                                                      {Form1->Label2, "Size(Bytes):"},
                                                      {Form1->Label3, "Version:"},
                                                      {Form1->Label6, "Parameter:"}};
    for (const auto& [value, caption] : values) {
        EXPECT_EQ(labelledBy(of(value)).value(0), caption);
        if (value->text().isEmpty()) {
            EXPECT_EQ(name(of(value)), caption);
        }
    }
    clickEntry("five.dat");
    EXPECT_EQ(name(of(Form1->Label1)), "five.dat");
    EXPECT_EQ(name(of(Form1->Label2)), "5");
    EXPECT_EQ(name(of(Form1->Label6)), "COM2 115000 nein");

    Interface* logo = of(Form1->Image1);
    EXPECT_EQ(logo->role(), QAccessible::Graphic);
    EXPECT_EQ(name(logo), "Talvern");
    // The divider only decorates: nameless, and not shown to a screen reader.
    EXPECT_EQ(name(of(Form1->Shape1)), "");
    EXPECT_TRUE(of(Form1->Shape1)->state().invisible);

    for (QPushButton* button : {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4})
        EXPECT_EQ(name(of(button)), button->text());
    EXPECT_EQ(of(Form1->StatusBar1)->role(), QAccessible::StatusBar);
    EXPECT_EQ(
        find(window, [](Interface* i) { return name(i) == "DOWNLOAD  -  INFORMATIONEN"; })->role(),
        QAccessible::Grouping);
}

// "DOWNLOAD IMAGES" can be activated: by its action, as a screen reader does
// it, and by Ctrl+O, which its action names.
TEST_F(Accessibility, PickingAnImageElsewhereIsAnActionOfItsLabel) {
    TempFolder other;
    QDir::setCurrent(folder.path()); // TempFolder enters its folder: back to the list's
    other.write("picked.dat");
    Interface* label = of(Form1->Label5);
    QAccessibleActionInterface* action = label->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText)});
    EXPECT_FALSE(label->text(QAccessible::Description).isEmpty());

    bool opened = false;
    watcher.answer([&](QWidget* w) {
        opened = qobject_cast<QFileDialog*>(w) != nullptr;
        qobject_cast<QDialog*>(w)->reject();
    });
    action->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50); // the action comes once the screen reader has its answer
    EXPECT_TRUE(opened);

    watcher.answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(other.file("picked.dat"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(watcher.allAnswered());
    EXPECT_EQ(Form1->FileListBox1->selectedPath(), other.file("picked.dat"));
}

TEST_F(Accessibility, TheParameterDialogsBoxesAreReadByTheirLabels) {
    const std::pair<QComboBox*, const char*> boxes[] = {{Form2->ComboBox1, "Schnittstelle"},
                                                        {Form2->ComboBox2, "Baudrate"},
                                                        {Form2->ComboBox3, "Update erzwingen"}};
    for (const auto& [box, label] : boxes) {
        EXPECT_EQ(of(box)->role(), QAccessible::ComboBox);
        EXPECT_EQ(labelledBy(of(box)).value(0), label);
    }
}

// A notice is read as it opens: its text is its description.
TEST_F(Accessibility, TheNoticesAreReadAsTheyOpen) {
    Form4->show();
    EXPECT_EQ(of(Form4)->text(QAccessible::Description),
              QString::fromUtf8("!!! HINWEIS !!! Bitte Gerät vom Netz trennen !!!"));
    EXPECT_TRUE(of(Form4->Image1)->state().invisible) << "the chip only decorates";
    Form4->hide();
    Form3->show();
    EXPECT_EQ(of(Form3)->text(QAccessible::Description),
              QString::fromUtf8("Am Ende des Downloads ESC-Taste Drücken oder DOS-Fenster "
                                "schließen !!!"));
    Form3->hide();
    Form5->show();
    EXPECT_TRUE(of(Form5->ProgramIcon)->state().invisible);
    EXPECT_EQ(name(of(Form5->ProductName)), Form5->ProductName->text());
    QAccessibleTextInterface* memo = of(Form5->Memo1)->textInterface();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->text(0, memo->characterCount()).contains("LKM7400V Update"));
    Form5->hide();
}

// Each phase of a download changes what the status bar says, and a screen
// reader hears of it; how the run ended it hears at once.
TEST_F(Accessibility, ADownloadsEndIsHeard) {
    clickEntry("five.dat");
    tool.exitWith(13);
    std::vector<Said> events = heardDuringADownload();
    QStringList statusNames;
    for (const Said& s : events)
        if (s.type == QAccessible::NameChanged && s.role == QAccessible::StatusBar)
            statusNames << s.name;
    EXPECT_EQ(statusNames, (QStringList{"Beginne Download", "five.dat 2 7 0", "13"}));
    EXPECT_EQ(name(of(Form1->StatusBar1)), "13");
    EXPECT_TRUE(announced(events, "13"));
    EXPECT_FALSE(announced(events, "Beginne Download")) << "only the end is announced";

    // A tool that cannot be started: the error is heard.
    QFile::remove(folder.file("dl_kx_pc.exe"));
    events = heardDuringADownload();
    EXPECT_TRUE(announced(events, QString::fromUtf8("Fehler bei der Ausführung !!!")));
}

class OneImage : public Accessibility {
protected:
    void prepareFolder() override { folder.write("only.dat", "abc"); }
};

// The keys that move the caret select the entry under it, as a click does,
// even where the caret cannot move: the one image in the list is selected
// with Down, and its name and size show.
TEST_F(OneImage, TheMoveKeysSelectTheEntryUnderTheCaret) {
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End}) {
        Form1->FileListBox1->clearSelection();
        Form1->Label1->clear();
        Form1->FileListBox1->setFocus();
        QTest::keyClick(Form1->FileListBox1, Qt::Key(key));
        EXPECT_TRUE(Form1->FileListBox1->isSelected(0)) << key;
        EXPECT_EQ(Form1->Label1->text(), "only.dat") << key;
        EXPECT_EQ(Form1->Label2->text(), "3") << key;
    }
}

} // namespace
