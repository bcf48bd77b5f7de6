#pragma once
// Pictures of the toolbar buttons, the symbol column and the program. The toolbar's come from
// the desktop's icon theme where it has them, so that they look native; the pictures drawn in
// code stand in where it has not. The drawn ones take their ink from the palette, so that
// they stay visible on a dark one.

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

// The theme's picture for the tool when the desktop's icon theme has themeName(id), else the
// drawn one.
QIcon tool(Tool id);
// The tool's name in the freedesktop icon naming scheme ("document-new", "edit-cut"...);
// empty for the program's own picture, which is always drawn.
QString themeName(Tool id);
// The tool's picture drawn in code, in the colours of the application's palette.
QIcon drawn(Tool id);
// The picture of the symbol-column button symbolButton<n>, n from 4 to 26, drawn for the given
// button size: what the button inserts ("\frac{}{}" shows a fraction, "\pi" a pi), in the
// ink of the palette's button text.
QIcon symbol(int n, QSize size);

} // namespace icons
