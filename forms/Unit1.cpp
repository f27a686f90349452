#include "forms/Unit1.h"

#include "forms/FormBase.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

using namespace talvern;

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    placeAsDesigned(this, 192, 108);
    Button2->setFocus();
    OpenDialog1 = new OpenDialog(this, QStringLiteral("Talvern Download File (*.dat)"));

    onClick(Button3, this, &TForm1::Button3Click);
    connect(FileListBox1, &FileListBox::userSelectionChanged, this,
            [this]() { guarded([this]() { FileListBox1Click(FileListBox1); }); });
    Label5->installEventFilter(this);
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

void TForm1::setStatusText(const QString& text) { StatusBar1->showMessage(text); }

QString TForm1::statusText() const { return StatusBar1->currentMessage(); }

void TForm1::FileListBox1Click(QObject*) {
    for (int i = 0; i < FileListBox1->count(); ++i) {
        if (!FileListBox1->item(i)->isSelected())
            continue;
        // The entry is a bare name: it is looked for in the current folder,
        // which is the list's folder.
        const QString name = FileListBox1->item(i)->text();
        const QFileInfo info(name);
        if (!info.exists() || info.isDir()) {
            messageBeep();
            if (messageBox(QStringLiteral(" nicht gefunden"), defaultBoxCaption(), BoxIcon::None,
                           BoxButtons::OkCancel) == BoxAnswer::Cancel)
                return;
            continue;
        }
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(
                QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden").arg(name).toStdString());
        Label1->setText(QString::fromStdString(bareFileName(FileListBox1->selectedPath().toStdString())));
        Label2->setText(QString::number(file.size()));
    }
}

void TForm1::Button3Click(QObject*) {
    // Queued behind what is already waiting, like every termination request.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

void TForm1::Label5DblClick(QObject*) {
    if (OpenDialog1->Execute())
        FileListBox1->pick(OpenDialog1->FileName());
}
