#pragma once
// Faces derived from a face already in use.

#include <QFont>
#include <QFontInfo>

namespace ui {

// The bold of a face, asked for by the family the system gave for it. A family that is not
// installed ("Times New Roman" where only its metric twin is, the generic "Sans Serif") makes
// every new weight or size of it ask the system's font configuration for substitutes again;
// the family it resolved to is found at once, and it is the same face.
inline QFont boldOf(const QFont &face)
{
    QFont bold = face;
    const QString installed = QFontInfo(face).family();
    if (!installed.isEmpty())
        bold.setFamilies({installed});
    bold.setBold(true);
    return bold;
}

} // namespace ui
