#pragma once
// The source view's options, kept between runs in "vista.ini" in the data folder, and the
// personal word list "palabras.txt" that the spell checking accepts. Qt Core only.

#include <QString>
#include <QStringList>
#include <optional>

namespace sourceview {

struct ViewOptions
{
    bool lineNumbers = true;
    bool highlight = true;
    std::optional<bool> spelling; // unset: on when a dictionary is found
    bool fixedFont = false;
    bool operator==(const ViewOptions &) const = default;
};

// The options stored in the INI file at path; those it lacks keep their defaults.
ViewOptions readViewOptions(const QString &path);
// Writes every option to the INI file at path (QSettings writes through a file set aside
// and renamed, so a crash leaves the old file or the new one). False when it failed.
bool writeViewOptions(const QString &path, const ViewOptions &options);

// The words of a personal list: one a line, UTF-8, blank lines and surrounding spaces left
// out. A missing file is an empty list.
QStringList readWordList(const QString &path);
// Adds word at the end of the list at path, rewriting the file atomically. Empty when it
// was written, otherwise the reason in Spanish.
QString appendToWordList(const QString &path, const QString &word);

} // namespace sourceview
