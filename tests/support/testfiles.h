#pragma once
// Reading and writing a test's files whole.

#include <QByteArray>
#include <QString>

// The file's bytes; "<falta>" when it cannot be read, so a comparison shows the file missing.
QByteArray readBytes(const QString &path);
// The bytes written to path, its folder made first; the test program stops when they cannot
// be, since no check after it would mean anything.
void writeBytes(const QString &path, const QByteArray &bytes);
