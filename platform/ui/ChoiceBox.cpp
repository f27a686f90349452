#include "platform/ui/ChoiceBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace talvern {

void makeChoiceBox(QComboBox* box) {
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCurrentIndex(box->findText(box->currentText()));
}

void giveEditPart(QComboBox* box) {
    if (box->isEditable())
        return;
    // The edit part shows the selected entry's text, or none.
    box->setEditable(true);
    // No completion: what the user types is what the box holds.
    box->setCompleter(nullptr);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box](const QString& text) {
        const int entry = box->findText(text, Qt::MatchFixedString);
        if (entry == box->currentIndex())
            return;
        QLineEdit* edit = box->lineEdit();
        const int cursor = edit->cursorPosition();
        box->setCurrentIndex(entry);
        if (entry < 0)
            box->setEditText(text); // clearing the selection cleared the text, too
        edit->setCursorPosition(cursor);
    });
}

void selectChoice(QComboBox* box, int index) {
    const int target = index >= 0 && index < box->count() ? index : -1;
    if (box->currentIndex() != target)
        box->setCurrentIndex(target);
}

QString choiceText(const QComboBox* box, int index) {
    return index >= 0 && index < box->count() ? box->itemText(index) : QString();
}

} // namespace talvern
