#pragma once
// The user-defined buttons of the first toolbar: the quick-character buttons, which insert
// their text around the selection and are redefined by the right button, and the memory
// buttons, which remember the first line of the selection on the right button and insert
// it on the left one. Their captions and texts live in the button model, read from the
// button files at start-up and written back at exit; the toolbar only shows them.

#include "palette/buttonmodel.h"

#include <QObject>
#include <array>
#include <functional>

class QToolButton;
class Workspace;

class PaletteController : public QObject
{
    Q_OBJECT
public:
    using QuickButtons = std::array<QToolButton *, palette::ButtonModel::quickCount>;
    using MemoryButtons = std::array<QToolButton *, palette::ButtonModel::memoryCount>;
    // takeUserClipboard: after the selection was copied, takes the clipboard's text as the
    // user's own; restoreUserClipboard: puts the user's own clipboard text back.
    PaletteController(Workspace &workspace, const QuickButtons &quick, const MemoryButtons &memory,
                      std::function<void()> takeUserClipboard,
                      std::function<void()> restoreUserClipboard, QObject *parent);

    palette::ButtonModel &model() { return *m_model; }

    // Quick-character button i (0..4): its text around the selection, the caret left inside
    // "¿?" and the quotes, for the user to type.
    void insertQuick(int i);
    // Asks for quick-character button i's text, then for its caption.
    void redefineQuick(int i);

    // Memory button i (0..4 on the toolbar, 5 the hidden one). A right press remembers the
    // first line of the selection and copies the selection as the user's clipboard text;
    // other presses do nothing here.
    void pressMemory(int i, Qt::MouseButton pressed);
    // Inserts what memory button i remembers, then gives the user's clipboard text back.
    void insertMemory(int i);
    static constexpr int hiddenMemory = palette::ButtonModel::memoryCount;

    // The button files of the data folder: read at start-up, written at exit. Failures are
    // told, naming each file.
    void loadButtons();
    void saveButtons();

private:
    QToolButton *toolbarButton(int n) const; // null for the hidden memory button
    void showButton(int n);

    Workspace &m_workspace;
    palette::ButtonModel *m_model;
    QuickButtons m_quick;
    MemoryButtons m_memory;
    std::function<void()> m_takeUserClipboard, m_restoreUserClipboard;
};
