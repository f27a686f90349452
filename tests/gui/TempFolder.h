#pragma once

#include "ScratchFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The scratch folder of every test (ScratchFolder), as the GUI tests name
// files: with QStrings, by its canonical path, as the file list shows it.
class TempFolder {
public:
    QString path() const { return QDir(QString::fromStdString(scratch_.path())).canonicalPath(); }
    QString file(const QString& name) const { return path() + QLatin1Char('/') + name; }

    QString write(const QString& name, const QByteArray& content = {}) const {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        return file(name);
    }
    QString folder(const QString& name) const {
        QDir(path()).mkpath(name);
        return file(name);
    }

private:
    ScratchFolder scratch_;
};
