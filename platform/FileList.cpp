#include "platform/FileList.h"

#include "platform/Exceptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace talvern {

namespace {

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

bool maskMatches(const QString& mask, const QString& name) {
    // Greedy match that backs up to the last "*": linear in practice, and never
    // exponential, whatever a file name (which may hold "*" on POSIX) contains.
    qsizetype m = 0, n = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starM = m++;
            starN = n;
        } else if (m < mask.size() && (mask[m] == QLatin1Char('?') ||
                                       mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

FileList::FileList() : folder_(QDir::currentPath()), mask_(QStringLiteral("*.dat")) {}

void FileList::read() {
    QDir::setCurrent(folder_);
    entries_.clear();
    selected_ = -1;
    // Without QDir::Hidden and QDir::System: no hidden files (dot-files on
    // POSIX), no devices, sockets or dangling links, no folders.
    QDirIterator it(folder_, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (maskMatches(mask_, name))
            entries_.append(name);
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

void FileList::select(int index) {
    selected_ = index >= 0 && index < entries_.size() ? index : -1;
}

QString FileList::selectedPath() const {
    return selected_ < 0 ? QString() : joinPath(folder_, entries_[selected_]);
}

int FileList::indexOf(const QString& name) const {
    for (int i = 0; i < entries_.size(); ++i)
        if (QString::compare(entries_[i], name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void FileList::pick(const QString& path) {
    if (path.isEmpty() || QString::compare(path, selectedPath(), Qt::CaseInsensitive) == 0)
        return;

    const QString before = QDir::currentPath();
    const auto notFound = [&before]() {
        QDir::setCurrent(before);
        throw EInOutError("Datei nicht gefunden");
    };

    const QFileInfo chosen(path);
    QString name = chosen.fileName();
    if (!QDir::setCurrent(chosen.absolutePath()))
        notFound();
    if (!QFileInfo(name).isFile()) {
        // Not a file here: the name may be a folder, which then is the choice.
        if (name.isEmpty() || !QDir::setCurrent(name))
            notFound();
        name.clear();
    }

    const QString chosenFolder = QDir::currentPath();
    if (chosenFolder != folder_) {
        folder_ = chosenFolder;
        read();
    }
    if (name.isEmpty()) {
        selected_ = -1;
        return;
    }
    int index = indexOf(name);
    if (index < 0) {
        // The mask hides the file: its own name becomes the mask from now on.
        mask_ = name;
        read();
        index = indexOf(name);
    }
    select(index);
}

} // namespace talvern
