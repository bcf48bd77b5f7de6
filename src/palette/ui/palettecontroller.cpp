/*
 * Ties the toolbar's buttons to the button model and to the editor of the workspace. Clicks read a
 * text from the model and insert it; right presses change the model. The handlers do not touch the
 * toolbar themselves: the model's changed signal leads to showButton(), which sets caption and
 * tooltip. Loading and saving are left to the model, and only the failures it returns are told
 * here. The constructor shows the start-up values, so loadButtons() has to be called separately to
 * bring in the user's own.
 */
#include "palette/ui/palettecontroller.h"

#include "app/dialogs.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "markup/markup.h"

#include <QMouseEvent>
#include <QToolButton>

using palette::ButtonModel;

// The workspace is held by reference and the buttons by plain pointers, so they must stay alive
// while the controller is in use. The model is a child of the controller and is deleted with it.
PaletteController::PaletteController(Workspace &workspace, const QuickButtons &quick,
                                     const MemoryButtons &memory,
                                     std::function<void()> takeUserClipboard,
                                     std::function<void()> restoreUserClipboard, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_model(new ButtonModel(this)), m_quick(quick),
      m_memory(memory), m_takeUserClipboard(std::move(takeUserClipboard)),
      m_restoreUserClipboard(std::move(restoreUserClipboard))
{
    for (int i = 0; i < ButtonModel::quickCount; ++i) {
        QToolButton *b = m_quick[i];
        connect(b, &QToolButton::clicked, this, [this, i] { insertQuick(i); });
        // The right button redefines the button and does not click it.
        b->setContextMenuPolicy(Qt::PreventContextMenu);
        // Answering true for a right press ends it here and the button does not see it; other
        // presses go on and can become clicks.
        b->installEventFilter(new ui::EventWatcher(
            QEvent::MouseButtonPress,
            [this, i](QEvent *e) {
                if (static_cast<QMouseEvent *>(e)->button() != Qt::RightButton)
                    return false;
                redefineQuick(i);
                return true;
            },
            b));
    }
    for (int i = 0; i < ButtonModel::memoryCount; ++i) {
        QToolButton *b = m_memory[i];
        connect(b, &QToolButton::clicked, this, [this, i] { insertMemory(i); });
        // A tool button reports no presses but left ones: every press is watched here.
        b->installEventFilter(new ui::EventWatcher(
            QEvent::MouseButtonPress,
            [this, i](QEvent *e) {
                pressMemory(i, static_cast<QMouseEvent *>(e)->button());
                return false;
            },
            b));
    }
    // The model was built with its start-up values before this connection existed, so no signal
    // announced them: the loop shows each button once. It stops before the hidden memory button,
    // which has nothing on the toolbar.
    connect(m_model, &ButtonModel::changed, this, &PaletteController::showButton);
    for (int n = 0; n < ButtonModel::fileButtonCount; ++n)
        showButton(n);
}

// Turns a model number into a toolbar button: 0 to 4 index m_quick, 5 to 9 index m_memory less
// five, so 7 gives m_memory[2]. The hidden memory button, 10, gives null, which callers must
// check.
QToolButton *PaletteController::toolbarButton(int n) const
{
    if (n < ButtonModel::quickCount)
        return m_quick[n];
    if (n < ButtonModel::fileButtonCount)
        return m_memory[n - ButtonModel::quickCount];
    return nullptr;
}

void PaletteController::showButton(int n)
{
    QToolButton *b = toolbarButton(n);
    if (!b)
        return;
    const palette::ButtonText shown = m_model->button(n);
    ui::setCaption(b, shown.caption);
    // The tooltip shows the text up to a "|", as every hint of the window does.
    const QString tip = shown.text.section(u'|', 0, 0).trimmed();
    // Only the tip is shortened: "a | b" shows "a", while the model keeps the whole text for
    // insertion and for the file.
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
}

// ---------------------------------------------------------------------------------------
// Quick-character buttons

void PaletteController::insertQuick(int i)
{
    const QString text = m_model->text(ButtonModel::quick(i));
    // "¿?" and the quotes leave the caret inside what they insert, for the user to type.
    int backUp = 0;
    // The text is tested as well as the position, because redefineQuick() may have replaced it: if
    // button 3 now holds "!", backUp stays 0 and the caret is not moved back. With "¿?" it is 1,
    // the width of the closing sign.
    if (i == 3 && text.contains(u'?'))
        backUp = 1;
    else if (i == 4 && text.contains(QStringLiteral("``")))
        backUp = 2;
    m_workspace.applyEdit(markup::quickInsert(m_workspace.selectedText(), text, backUp));
    m_workspace.editor().setFocus();
}

void PaletteController::redefineQuick(int i)
{
    const int n = ButtonModel::quick(i);
    Dialogs &dialogs = m_workspace.dialogs();
    // The new text is stored before the caption is asked for, so the tooltip may already change
    // while the second box is open.
    m_model->setText(n, dialogs.InputBox(QStringLiteral("Introduzca el síbolo"),
                                         QStringLiteral("Símbolo"), m_model->text(n)));
    // The text is read again from the model, since setButton() replaces caption and text together
    // and the one just entered must survive.
    m_model->setButton(n, {dialogs.InputBox(QStringLiteral("Etiqueta del botón"),
                                            QStringLiteral("Símbolo"), m_model->caption(n)),
                           m_model->text(n)});
}

// ---------------------------------------------------------------------------------------
// Memory buttons

void PaletteController::pressMemory(int i, Qt::MouseButton pressed)
{
    if (pressed != Qt::RightButton)
        return;
    const QString selection = m_workspace.selectedText();
    if (selection.isEmpty())
        return;
    // The selection is copied as the user's own clipboard text; the button keeps its
    // first line.
    m_workspace.editor().copy();
    // Must come after copy(): the callback takes whatever text the clipboard holds at that moment.
    m_takeUserClipboard();
    // No toolbar call is needed: for i = 0 to 4 the model's signal refreshes the tooltip. For i =
    // 5 the number is 10, the hidden button, and showButton() returns without doing anything.
    m_model->setText(ButtonModel::memory(i), palette::memorisedText(selection));
}

void PaletteController::insertMemory(int i)
{
    m_workspace.pasteText(m_model->text(ButtonModel::memory(i)));
    Editor &editor = m_workspace.editor();
    if (editor.isEnabled() && editor.isVisible())
        editor.setFocus();
    // Comes after the paste, so that the user's text is not put back before the button's text has
    // been inserted.
    m_restoreUserClipboard();
}

// ---------------------------------------------------------------------------------------
// Button files: the quick-character buttons b5..b9, then M1..M5

void PaletteController::loadButtons()
{
    // Buttons whose values differ after the read signal it, and so redraw themselves. A missing
    // file is not among the failures.
    const QStringList failures = m_model->read(m_workspace.dataFolder());
    if (!failures.isEmpty())
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudieron leer estos archivos de botones; esos botones "
                           "conservan sus valores de inicio:\n") +
            failures.join(u'\n'));
}

void PaletteController::saveButtons()
{
    const QStringList failures = m_model->write(m_workspace.dataFolder());
    if (!failures.isEmpty())
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudieron guardar estos archivos de botones; los cambios de "
                           "esos botones se pierden:\n") +
            failures.join(u'\n'));
}
