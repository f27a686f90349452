#include "platform/ui/FileList.h"

#include "platform/Exceptions.h"
#include "platform/files/FolderListing.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace talvern {

namespace {

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Appends what QString::toCaseFolded() makes of the name, without a string of
// its own for the names that are plain ASCII, which nearly all are.
void appendCaseFolded(QString& to, const QString& name) {
    if (!std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        to += name.toCaseFolded();
        return;
    }
    const qsizetype start = to.size();
    to.resize(start + name.size());
    std::transform(name.begin(), name.end(), to.begin() + start, [](QChar c) {
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    });
}

} // namespace

bool maskMatches(QStringView mask, QStringView name) {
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
    // These go into one buffer, and the sort moves spans of it, not strings:
    // a folder of a hundred thousand files would otherwise cost as many
    // allocations, and as many frees, again.
    const QString mask = mask_.toCaseFolded();
    std::vector<std::string> files = listFiles(folder_.toStdString());
    std::vector<QString> names; // of the files that match, with their bytes
    std::vector<std::string> bytes;
    QString folded;
    folded.reserve(static_cast<qsizetype>(std::accumulate(
        files.begin(), files.end(), std::size_t(0),
        [](std::size_t sum, const std::string& file) { return sum + file.size(); })));
    struct Span {
        qsizetype start, length;
        std::size_t name;
    };
    std::vector<Span> found;
    for (std::string& file : files) {
        QString name = QString::fromStdString(file); // bytes that are no UTF-8 show as "�"
        const qsizetype start = folded.size();
        appendCaseFolded(folded, name);
        const QStringView key(folded.constData() + start, folded.size() - start);
        if (!maskMatches(mask, key)) {
            folded.truncate(start);
            continue;
        }
        found.push_back({start, key.size(), names.size()});
        names.push_back(std::move(name));
        bytes.push_back(std::move(file));
    }
    const auto keyOf = [&folded](const Span& span) {
        return QStringView(folded.constData() + span.start, span.length);
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const Span& a, const Span& b) { return keyOf(a) < keyOf(b); });
    entries_.reserve(static_cast<qsizetype>(found.size()));
    bytes_.reserve(found.size());
    for (const Span& span : found) {
        entries_.append(std::move(names[span.name]));
        bytes_.push_back(std::move(bytes[span.name]));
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
