#pragma once
// The button files: one small file per user-defined button in the data folder, holding the
// button's caption on its first line and the text it inserts on the second.

#include <QString>
#include <QStringList>

namespace palette {

// The ten file names in the order they are read and written: "b5.txt".."b9.txt" for the
// quick-character buttons, then "m1.txt".."m5.txt" for the memory buttons.
QStringList buttonFileNames();

struct ButtonText
{
    QString caption, text;
    bool operator==(const ButtonText &) const = default;
};

// A file's text (lines ended by '\n') to caption and text: a missing line gives an empty
// text, lines after the second are ignored, and a line is taken whole however long.
ButtonText parseButtonFile(const QString &text);
// The file's text: the two lines, each ended by '\n'.
QString buttonFileText(const ButtonText &button);

// What a memory button keeps of a selection (line breaks as '\n'): the part before the
// first line break.
QString memorisedText(const QString &selection);

} // namespace palette
