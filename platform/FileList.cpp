#include "platform/FileList.h"

#include "platform/Exceptions.h"
#include "platform/FolderListing.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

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
    bytes_.clear();
    selected_ = -1;
    // Names are folded once: the mask and the sort compare the folded forms.
    const QString mask = mask_.toCaseFolded();
    struct Found {
        QString folded, name;
        std::string bytes;
    };
    std::vector<Found> found;
    for (std::string& file : listFiles(folder_.toStdString())) {
        QString name = QString::fromStdString(file); // bytes that are no UTF-8 show as "�"
        QString folded = name.toCaseFolded();
        if (maskMatches(mask, folded))
            found.push_back({std::move(folded), std::move(name), std::move(file)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.folded < b.folded; });
    entries_.reserve(static_cast<qsizetype>(found.size()));
    bytes_.reserve(found.size());
    for (Found& entry : found) {
        entries_.append(std::move(entry.name));
        bytes_.push_back(std::move(entry.bytes));
    }
}

void FileList::select(int index) {
    selected_ = index >= 0 && index < entries_.size() ? index : -1;
}

QString FileList::selectedPath() const {
    return selected_ < 0 ? QString() : joinPath(folder_, entries_[selected_]);
}

namespace {
// Names as the file system tells them apart.
bool sameFile(const QString& a, const QString& b) {
    return QString::compare(a, b, kFileNamesIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) ==
           0;
}
} // namespace

int FileList::indexOf(const QString& name) const {
    for (int i = 0; i < entries_.size(); ++i)
        if (sameFile(entries_[i], name))
            return i;
    return -1;
}

void FileList::pick(const QString& path) {
    if (path.isEmpty() || sameFile(path, selectedPath()))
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
