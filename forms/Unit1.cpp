#include "forms/Unit1.h"

#include "forms/Dialog.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "platform/Exceptions.h"
#include "platform/files/FileProbe.h"
#include "platform/files/Paths.h"
#include "platform/process/ToolProcess.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/PendingInput.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/Uncovered.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QShowEvent>

#include <cstdio>

using namespace talvern;

TForm1* Form1 = nullptr;
bool FirstActivation = true;

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), OpenDialog1(this, QStringLiteral("Talvern Download File (*.dat)")) {
    setupUi(this);
    Image1->setPixmap(picture(QStringLiteral(":/logo.bmp")));
    placeAsDesigned(this, 192, 108);
    Button2->setFocus();

    onClick(Button1, this, &TForm1::Button1Click);
    onClick(Button2, this, &TForm1::Button2Click);
    onClick(Button3, this, &TForm1::Button3Click);
    onClick(Button4, this, &TForm1::Button4Click);
    connect(FileListBox1, &FileListBox::userSelectionChanged, this,
            [this]() { guarded([this]() { FileListBox1Click(FileListBox1); }); });
    Label5->installEventFilter(this);

    // For screen readers: each value by its caption, the list by its
    // heading, the logo by its name; and picking an image elsewhere by key.
    StaticText1->setBuddy(Label1);
    StaticText2->setBuddy(Label2);
    StaticText3->setBuddy(Label3);
    StaticText4->setBuddy(Label6);
    Label5->setBuddy(FileListBox1);
    FileListBox1->setAccessibleName(Label5->text());
    Image1->setAccessibleName(QStringLiteral("Talvern"));
    markAsDecoration(Shape1);
    makeActivatable(Label5, QKeySequence(Qt::CTRL | Qt::Key_O),
                    [this]() { guarded([this]() { Label5DblClick(Label5); }); });
    Label5->setAccessibleDescription(
        QStringLiteral("Doppelklick oder Strg+O: ein Image aus einem anderen Ordner wählen"));
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        fontsAtDisplayScale(this);
        sizeLabelsToTheirTexts(this);
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        guarded([this]() { FormActivate(this); });
    return handled;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!enterPressesTheFocusedButton(this, event))
        QWidget::keyPressEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this]() { FormShow(this); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label5 && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this]() { Label5DblClick(Label5); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormCreate(QObject*) {
    loadOrCreateSettings([this](int v) { ComIndex = v; }, [this](int v) { BaudIndex = v; },
                         [this](int v) { ForcedIndex = v; });
}

void TForm1::FormShow(QObject*) {
    // The summary line from the indexes the store held at creation, the
    // parameter text from what the parameter dialog's boxes have selected.
    Label6->setText(SummaryLine(ComIndex, BaudIndex, ForcedIndex));
    Label4->setText(SelectedParameterText());
    CopyParamText();
}

void TForm1::FormActivate(QObject*) {
    if (!FirstActivation)
        return;
    // Cleared first: when the notice closes, this window is activated again.
    FirstActivation = false;
    Form4->exec();
}

void TForm1::CopyParamText() {
    ParamText = Label4->text().toStdString();
}

void TForm1::setStatusText(const QString& text) {
    StatusBar1->showMessage(text);
}

QString TForm1::statusText() const {
    return StatusBar1->currentMessage();
}

void TForm1::FileListBox1Click(QObject*) {
    for (int i = 0; i < FileListBox1->count(); ++i) {
        if (!FileListBox1->isSelected(i))
            continue;
        // The entry is a bare name: it is looked for in the current folder,
        // which is the list's folder.
        const QString name = FileListBox1->entry(i);
        const FileProbe file = probeFile(FileListBox1->entryBytes(i));
        if (file.kind == FileKind::Missing) {
            messageBeep();
            if (messageBox(QStringLiteral(" nicht gefunden"), QString(), BoxIcon::None,
                           BoxButtons::OkCancel) == BoxAnswer::Cancel)
                return;
            continue;
        }
        if (file.kind == FileKind::Unreadable)
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden")
                                  .arg(name)
                                  .toStdString());
        Label1->setText(
            QString::fromStdString(bareFileName(FileListBox1->selectedPath().toStdString())));
        Label2->setText(QString::number(file.size));
    }
}

namespace {
// The selected entry's bare file name, with the bytes the file system gave it.
std::string selectedImage(const FileListBox* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->isSelected(i))
            return bareFileName(list->entryBytes(i));
    return {};
}
} // namespace

void TForm1::Button1Click(QObject*) {
    if (selectedImage(FileListBox1).empty()) {
        messageBox(QStringLiteral("Keine File für den Download ausgewählt !!!"),
                   QStringLiteral("Fehler"), BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    setStatusText(QStringLiteral("Beginne Download"));
    const bool noticeShown = !Form3->turnedOff();
    if (noticeShown)
        Form3->exec();

    const std::string image = selectedImage(FileListBox1);
    setStatusText(QString::fromStdString(commandText(image, Form1->ParamText)));
    // Drawn now, since nothing is drawn during the wait: the status bar shows
    // what the tool was given, and where the notice stood no leftovers of it
    // stay (a desktop without a compositor keeps them otherwise).
    QRegion stale(StatusBar1->geometry());
    if (noticeShown) {
        stale +=
            QRect(mapFromGlobal(Form3->frameGeometry().topLeft()), Form3->frameGeometry().size());
        redrawWhenUncovered(this, stale, std::chrono::milliseconds(500));
    } else {
        repaint(stale);
    }
    // Waits here, without time-out, until the tool has ended.
    std::string error;
    const std::int32_t result = runTool(image, Form1->ParamText, error);
    // Clicks and keys that came while the program waited are void: a second
    // "Start Download" or an "Exit" clicked during the run does nothing.
    discardPendingInput();
    setStatusText(QString::number(result));
    if (result == -1) {
        std::fprintf(stderr, "EXEC:: %s\n", error.c_str());
        setStatusText(QStringLiteral("Fehler bei der Ausführung !!!"));
    }
    // Heard at once: how the run ended, as the status bar says it.
    announce(StatusBar1, statusText());
    if (result == 0) {
        messageBox(QStringLiteral("Download ordnungsgemäß beendet!!!"), QStringLiteral("Hinweis"),
                   BoxIcon::Information, BoxButtons::Ok);
        setStatusText(QString::number(result));
    }
}

void TForm1::Button2Click(QObject*) {
    Form2->exec();
}

void TForm1::Button4Click(QObject*) {
    Form5->exec();
}

void TForm1::Button3Click(QObject*) {
    // Queued behind what is already waiting, like every termination request.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

void TForm1::Label5DblClick(QObject*) {
    if (OpenDialog1.Execute())
        FileListBox1->pick(OpenDialog1.FileName());
}
