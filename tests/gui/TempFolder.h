#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, made the current folder; the previous current
// folder comes back when it goes.
class TempFolder {
public:
    TempFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~TempFolder() { QDir::setCurrent(previous_); }

    QString path() const { return QDir(dir_.path()).canonicalPath(); }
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
    QString previous_;
    QTemporaryDir dir_;
};
