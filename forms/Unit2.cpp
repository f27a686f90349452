/*
 * Builds the parameter dialog's three choice boxes and keeps them in step with the settings store.
 * They are loaded when the dialog is created and on each showing the program asks for. They are
 * saved on every close. When that save succeeds, the selection is rendered into the main window's
 * Label4 and Label6, and Form1's ParamText is refreshed. SummaryLine and SelectedParameterText
 * read the boxes through the global Form2, so the dialog must exist before either is called.
 */
#include "forms/Unit2.h"

#include "forms/Unit1.h"
#include "platform/ui/ChoiceBox.h"
#include "settings/DownloadParameters.h"
#include "settings/SettingsStore.h"

#include <QCloseEvent>
#include <QShowEvent>

using namespace talvern;

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : TDialog(parent) {
    setupUi(this);
    placeAsDesigned(this, 216, 158);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        makeChoiceBox(box);
    // Each box is read by the label above it.
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(ComboBox2);
    Label3->setBuddy(ComboBox3);
    Button1->setFocus();
    onClick(Button1, this, &TForm2::Button1Click);
}

void TForm2::prepareFirstShow() {
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        giveEditPart(box);
}

void TForm2::showEvent(QShowEvent* event) {
    TDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // those keep what the user was editing instead of reloading.
    if (!event->spontaneous())
        guarded([this]() { FormShow(this); });
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Every way of closing saves; none of them is refused.
    guarded([this]() { FormClose(this); });
    TDialog::closeEvent(event);
}

namespace {
void loadBoxes(TForm2* form, int checkLine) {
    loadSettings([form](int v) { selectChoice(form->ComboBox1, v); },
                 [form](int v) { selectChoice(form->ComboBox2, v); },
                 [form](int v) { selectChoice(form->ComboBox3, v); }, checkLine);
}
} // namespace

void TForm2::FormCreate(QObject*) {
    loadBoxes(this, 100);
}

void TForm2::FormShow(QObject*) {
    loadBoxes(this, 142);
}

void TForm2::Button1Click(QObject*) {
    close();
}

// A failed save returns before touching Form1, so the main window and ParamText stay as they were.
void TForm2::FormClose(QObject*) {
    if (!saveSettings(ComboBox1->currentIndex(), ComboBox2->currentIndex(),
                      ComboBox3->currentIndex()))
        return; // the main window keeps what it showed
    // Label4 must be set before CopyParamText, which copies Label4's caption into ParamText.
    Form1->Label4->setText(SelectedParameterText());
    Form1->Label6->setText(SummaryLine(ComboBox1->currentIndex(), ComboBox2->currentIndex(),
                                       ComboBox3->currentIndex()));
    Form1->CopyParamText();
}

// The indexes come from the caller rather than the boxes' current selection, so any stored
// combination can be rendered with the dialog's entry texts.
QString SummaryLine(int com, int baud, int forced) {
    return QString::fromStdString(summaryLine(choiceText(Form2->ComboBox1, com).toStdString(),
                                              choiceText(Form2->ComboBox2, baud).toStdString(),
                                              choiceText(Form2->ComboBox3, forced).toStdString()));
}

QString SelectedParameterText() {
    return QString::fromStdString(parameterText(Form2->ComboBox1->currentIndex(),
                                                Form2->ComboBox2->currentIndex(),
                                                Form2->ComboBox3->currentIndex()));
}
