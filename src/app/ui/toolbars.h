#pragma once
// The window's two toolbars and the symbol column: their buttons, pictures, hints and
// spoken names. The commands the buttons run are wired from the window's command table by
// the buttons' object names; the symbol buttons insert their symbol.

#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QToolButton;
class QWidget;

struct Toolbars
{
    QFrame *fileToolbar = nullptr;   // "Barrar # 1": files and editing
    QFrame *markupToolbar = nullptr; // "Barra # 2": markup
    QFrame *symbolColumn = nullptr;  // the mathematical symbols on the left
    QToolButton *saveButton = nullptr, *newButton = nullptr, *openButton = nullptr,
                *lastFileButton = nullptr, *saveAsButton = nullptr, *printButton = nullptr,
                *printSetupButton = nullptr, *undoButton = nullptr, *redoButton = nullptr,
                *cutButton = nullptr, *copyButton = nullptr, *pasteButton = nullptr,
                *removeCommandButton = nullptr, *exitButton = nullptr, *variantButton = nullptr;
    QToolButton *compileButton = nullptr;         // "Compilar"
    std::array<QToolButton *, 5> quickButtons{};  // shown by the palette's button model
    std::array<QToolButton *, 5> memoryButtons{}; // M1..M5, shown by the same model
    QToolButton *displayMathButton = nullptr, *inlineMathButton = nullptr, *mboxButton = nullptr,
                *sizedParenthesesButton = nullptr, *sizedBracketsButton = nullptr,
                *sizedBracesButton = nullptr, *bracesButton = nullptr, *bulletsButton = nullptr,
                *commandListButton = nullptr, *boldButton = nullptr, *alignLeftButton = nullptr,
                *centerButton = nullptr, *alignRightButton = nullptr;
    QComboBox *sizeBox = nullptr, *typeStyleBox = nullptr;
    std::array<QToolButton *, 23> symbols{}; // symbol buttons 4 to 26
};

// Builds the bars and the column on parent; a symbol button's click gives its text to insert.
Toolbars buildToolbars(QWidget *parent, const std::function<void(const QString &)> &insert);
// Places the small symbol buttons (11 to 26) in their two columns.
void layOutSmallSymbols(const Toolbars &t);
