#pragma once
// The personal word list "palabras.txt" in the data folder, which the spell checking
// accepts. Qt Core only. (The source view's options live in app::Options.)

#include <QString>
#include <QStringList>

namespace sourceview {

// The words of a personal list: one a line, UTF-8, blank lines and surrounding spaces left
// out. A missing file is an empty list.
QStringList readWordList(const QString &path);
// Adds word at the end of the list at path, rewriting the file atomically. Empty when it
// was written, otherwise the reason in Spanish.
QString appendToWordList(const QString &path, const QString &word);

} // namespace sourceview
