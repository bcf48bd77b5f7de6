/*
 * Reads and writes test files in one call each, treating a write that falls short like a file that
 * does not open.
 */
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
