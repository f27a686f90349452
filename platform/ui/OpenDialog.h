#pragma once

#include <QString>

class QWidget;

namespace talvern {

// The file-open dialog: modal, one filter, accepts a name that does not exist,
// and from its second opening on starts at the path confirmed last. The
// dialog itself is built only while it is shown: it is rarely opened, and
// building it costs more than all the program's own windows together.
class OpenDialog {
public:
    OpenDialog(QWidget* parent, const QString& filter) : parent_(parent), filter_(filter) {}

    // Shows the dialog; true when the user confirmed a path, now in FileName().
    bool Execute();
    const QString& FileName() const { return fileName_; }

private:
    QWidget* parent_;
    QString filter_;
    QString fileName_;
};

} // namespace talvern
