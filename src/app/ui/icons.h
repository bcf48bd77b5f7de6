#pragma once
// Pictures of the toolbar buttons, the symbol column and the program, drawn in code so that
// they look the same on every desktop and need no icon theme.

#include <QIcon>

namespace icons {

enum class Tool {
    New,
    Open,
    Save,
    SaveAs,
    Print,
    PrintSetup,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Exit,
    AlignLeft,
    AlignCenter,
    AlignRight,
    App
};

QIcon tool(Tool id);
// The picture of the symbol-column button symbolButton<n>, n from 4 to 26, drawn for the given
// button size: what the button inserts ("\frac{}{}" shows a fraction, "\pi" a pi).
QIcon symbol(int n, QSize size);

} // namespace icons
