#pragma once

#include <QComboBox>

namespace talvern {

// Makes a drop-down box a choice box. Only its selected entry counts, never
// its edit text: typing the text of an entry (in any case) selects that entry,
// any other text leaves no entry selected (-1) while the typed text stays in
// view. Its designed text selects the entry of that text.
//
// The box is made in two steps. makeChoiceBox gives it its list and selection,
// which is all that the program reads from it; giveEditPart, before the box is
// first shown, makes it editable: the edit part is costly to build and unused
// until then.
void makeChoiceBox(QComboBox* box);
void giveEditPart(QComboBox* box);

// Selects the entry at index; an index outside the list selects none. The box
// is touched only when the selection changes.
void selectChoice(QComboBox* box, int index);

// The text of the box's entry at index; empty when the index names no entry.
QString choiceText(const QComboBox* box, int index);

} // namespace talvern
