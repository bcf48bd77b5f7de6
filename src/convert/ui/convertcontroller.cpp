#include "convert/ui/convertcontroller.h"

#include "app/dialogs.h"
#include "app/options.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "convert/convert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

namespace {

// Where a caret at offset p of the text before stands in the text after the changes: after
// the text inserted before it, at the start of a stretch that covered it.
qsizetype followCaret(qsizetype p, const convert::Changes &changes)
{
    qsizetype shift = 0;
    for (const convert::Change &c : changes) {
        if (c.start + c.removed <= p)
            shift += c.inserted.size() - c.removed;
        else if (c.start < p)
            return c.start + shift + c.inserted.size();
        else
            break;
    }
    return p + shift;
}

// The selection's start as an offset in the file's text, which the whole-text commands keep;
// the editor's positions count the marks of a long line's display pieces too.
qsizetype caretOffset(const Editor &editor)
{
    return Editor::textOffset(editor.document(), editor.textCursor().selectionStart());
}

} // namespace

ConvertController::ConvertController(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("convertController"));
}

void ConvertController::spanishToTex()
{
    const qsizetype caret = caretOffset(m_workspace.editor());
    m_workspace.applyWholeText(convert::spanishToTex(m_workspace.wholeText()), caret);
}

void ConvertController::pasteConversion(bool joinPaste)
{
    const QString before = m_workspace.wholeText();
    const QString after = convert::spanishToTex(before);
    if (after.isSharedWith(before))
        return; // nothing to convert: the caret and the view stay as Paste left them
    const convert::Changes changes = convert::difference(before, after);
    const Editor &editor = m_workspace.editor();
    m_workspace.applyChanges(
        changes,
        followCaret(Editor::textOffset(editor.document(), editor.textCursor().position()), changes),
        joinPaste);
}

void ConvertController::texToPlain()
{
    if (!m_workspace.dialogs().MessageDlg(
            QStringLiteral("¿Desea convertir el texto al formato estándar (sin macros) ?\n"
                           " Nota: Esta opción no se puede deshacer"),
            false))
        return;
    const qsizetype caret = caretOffset(m_workspace.editor());
    m_workspace.applyWholeText(convert::texToPlain(m_workspace.wholeText()), caret);
}

void ConvertController::decimalComma()
{
    const qsizetype caret = caretOffset(m_workspace.editor());
    m_workspace.applyWholeText(convert::decimalComma(m_workspace.wholeText()), caret);
}

void ConvertController::toggleCase()
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty())
        return;
    m_workspace.pasteText(convert::toggleCase(s));
}

void ConvertController::copyAsOneLine()
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty()) {
        m_workspace.dialogs().ShowMessage(QStringLiteral("Debe marcar el texto primero"));
        return;
    }
    // A copy of the user's: Paste pastes it from now on.
    QGuiApplication::clipboard()->setText(convert::asOneLine(s));
}
