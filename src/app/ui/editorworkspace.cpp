#include "app/ui/editorworkspace.h"

#include "app/options.h"
#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/scrollbarstyle.h"
#include "convert/convert.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextCursor>

namespace {

// Marks the clipboard data of the program's scratch copies. A format rather than the data's
// address: the clipboard may hand back a copy of the data instead of the object it was given.
const QString scratchFormat = QStringLiteral("application/x-zembra-scratch");

} // namespace

EditorWorkspace::EditorWorkspace(const Setup &setup, QObject *parent)
    : Workspace(parent), m_dialogs(setup.dialogs), m_options(setup.options), m_area(setup.area),
      m_screen(setup.screen), m_now(setup.now)
{
    Q_ASSERT(m_dialogs && m_options && m_area);
    // One editor per open document, the current one shown: switching then lays out nothing.
    m_stack = new QStackedWidget(m_area);
    m_stack->setObjectName(QStringLiteral("editors"));
    m_note = new QLabel(m_area);
    m_note->setObjectName(QStringLiteral("statusNote"));
    m_note->setFocusPolicy(Qt::NoFocus);
    m_current = createEditor();
    m_current->setObjectName(QStringLiteral("editor"));
}

QList<Editor *> EditorWorkspace::editors() const
{
    return m_stack->findChildren<Editor *>(Qt::FindDirectChildrenOnly);
}

Editor *EditorWorkspace::createEditor()
{
    auto *e = new Editor(m_stack);
    e->setLineWrapMode(m_options->value(app::Option::WordWrap) ? QPlainTextEdit::WidgetWidth
                                                               : QPlainTextEdit::NoWrap);
    e->setTabChangesFocus(false);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::paintOnWindowThread(e->verticalScrollBar());
    QFont editorFont(QStringLiteral("Times New Roman"));
    editorFont.setPixelSize(16);
    e->setFont(editorFont);
    e->setAccessibleName(QStringLiteral("Documento"));
    e->setMenuShortcuts(m_menuKeys);
    m_stack->addWidget(e);
    emit editorCreated(e);
    return e;
}

void EditorWorkspace::showEditor(Editor *e)
{
    if (e == m_current)
        return;
    const bool focused = m_current->hasFocus();
    // The editor shown is the one the user, and the tests, know as "editor".
    m_current->setObjectName(QString());
    e->setObjectName(QStringLiteral("editor"));
    m_stack->setCurrentWidget(e);
    m_current = e;
    if (focused)
        e->setFocus();
    emit currentEditorChanged(e);
}

void EditorWorkspace::removeEditor(Editor *e)
{
    if (!e || e == m_current)
        return;
    m_stack->removeWidget(e);
    e->deleteLater();
}

void EditorWorkspace::setMenuShortcuts(const QList<QKeySequence> &keys)
{
    m_menuKeys = keys;
    for (Editor *e : editors())
        e->setMenuShortcuts(keys);
}

QString EditorWorkspace::selectedText() const
{
    return Editor::selectedText(m_current->textCursor());
}

QString EditorWorkspace::wholeText() const
{
    return Editor::text(m_current->document());
}

bool EditorWorkspace::refusesEdits()
{
    if (!m_current->isReadOnly())
        return false;
    note(QStringLiteral("Este documento está abierto solo para leer: no se cambió nada."));
    return true;
}

void EditorWorkspace::applyEdit(const app::Edit &e)
{
    if (refusesEdits())
        return;
    QTextCursor c = m_current->textCursor();
    const int start = c.selectionStart();
    const bool changes = c.hasSelection() || !e.text.isEmpty();
    c.beginEditBlock();
    c.insertText(e.text); // replaces the selection
    if (changes)          // an edit that changed nothing leaves the undo steps alone
        m_current->startUndoStep();
    c.endEditBlock();
    c.setPosition(start + int(e.caret));
    m_current->setTextCursor(c);
}

void EditorWorkspace::insertText(const QString &t)
{
    // The text goes straight into the document: the user's clipboard, whatever it holds,
    // is never touched by an insertion.
    applyEdit({t, app::insertionCaret(t)});
    if (m_current->isEnabled() && m_current->isVisible())
        m_current->setFocus();
}

void EditorWorkspace::pasteText(const QString &t)
{
    // A document open only for reading takes nothing, and the clipboard keeps what it had.
    if (refusesEdits())
        return;
    applyEdit({t, t.size()});
    // An empty text leaves the clipboard as it was; any other stays on it.
    if (!t.isEmpty())
        setScratchClipboard(t);
}

void EditorWorkspace::setScratchClipboard(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(scratchFormat, QByteArrayLiteral("1"));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool EditorWorkspace::isScratch(const QMimeData *data)
{
    return data && data->hasFormat(scratchFormat);
}

void EditorWorkspace::applyChanges(const convert::Changes &changes, qsizetype caret,
                                   bool joinPrevious)
{
    Editor *editor = m_current;
    QScrollBar *vertical = editor->verticalScrollBar();
    QScrollBar *horizontal = editor->horizontalScrollBar();
    const int top = vertical->value(), left = horizontal->value();
    QTextCursor c = editor->textCursor(); // undo puts the caret back there
    if (!changes.isEmpty() && refusesEdits())
        return;
    if (!changes.isEmpty()) {
        if (joinPrevious)
            c.joinPreviousEditBlock();
        else
            c.beginEditBlock();
        // From the last stretch to the first, so the offsets of those not yet made hold.
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            // Offsets in the file's text; the editor's positions count display pieces too.
            c.setPosition(Editor::position(editor->document(), it->start));
            c.setPosition(Editor::position(editor->document(), it->start + it->removed),
                          QTextCursor::KeepAnchor);
            c.insertText(it->inserted);
        }
        editor->startUndoStep();
        c.endEditBlock();
    }
    const int last = editor->document()->characterCount() - 1;
    c.setPosition(qBound(0, Editor::position(editor->document(), caret), last));
    editor->setTextCursor(c);
    vertical->setValue(top);
    horizontal->setValue(left);
}

void EditorWorkspace::applyWholeText(const QString &after, qsizetype caret)
{
    applyChanges(convert::difference(wholeText(), after), caret);
}

void EditorWorkspace::note(const QString &text)
{
    m_note->setText(text);
    m_note->setAccessibleName(text);
}

QString EditorWorkspace::noteText() const
{
    return m_note->text();
}

QDateTime EditorWorkspace::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QString EditorWorkspace::currentFileName() const
{
    return currentFileNameService ? currentFileNameService() : QString();
}

QString EditorWorkspace::lastChosenFile() const
{
    return lastChosenFileService ? lastChosenFileService() : QString();
}

QString EditorWorkspace::dialogFolder(const QString &lastUsed) const
{
    if (dialogFolderService)
        return dialogFolderService(lastUsed);
    return lastUsed.isEmpty() ? QDir::homePath() : lastUsed;
}

bool EditorWorkspace::leaveSelectionOnly()
{
    return leaveSelectionOnlyService ? leaveSelectionOnlyService() : true;
}
