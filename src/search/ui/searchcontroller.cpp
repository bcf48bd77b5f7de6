#include "search/ui/searchcontroller.h"

#include "app/dialogs.h"
#include "app/platform/systemreason.h"
#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "search/ui/searchpanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

QString notFound(const QString &text)
{
    return QStringLiteral("No se hallaron más ocurrencias de \"") + text + u'"';
}

// The status note "Todas" leaves: how many occurrences it replaced.
QString replacedNote(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("No se hallaron ocurrencias");
    if (count == 1)
        return QStringLiteral("Se reemplazó 1 ocurrencia");
    return QStringLiteral("Se reemplazaron %1 ocurrencias").arg(count);
}

QString invalidExpression(const search::Pattern &p)
{
    return QStringLiteral("La expresión regular «%1» no es válida (falla en la posición %2); no "
                          "se buscó ni se reemplazó nada.")
        .arg(p.text())
        .arg(p.errorOffset());
}

void select(QPlainTextEdit &editor, qsizetype start, qsizetype length)
{
    // Offsets in the file's text; the editor's positions count display pieces too.
    QTextCursor c = editor.textCursor();
    c.setPosition(Editor::position(editor.document(), start));
    c.setPosition(Editor::position(editor.document(), start + length), QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
}

} // namespace

SearchController::SearchController(Workspace &workspace, std::function<QString()> backupFolder,
                                   QWidget *toolbar, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_backupFolder(std::move(backupFolder)),
      m_toggle(new QToolButton(toolbar))
{
    setObjectName(QStringLiteral("searchController"));

    // The mode's toggle on the second toolbar, hidden as designed; the window's wiring
    // connects it to toggleSelectionOnly by its object name.
    m_toggle->setObjectName(QStringLiteral("selectionOnlyButton"));
    m_toggle->setFixedSize(25, 25);
    m_toggle->setAutoRaise(true);
    m_toggle->setFocusPolicy(Qt::NoFocus); // the caret stays in the editor
    showToggle(false);
    m_toggle->setAccessibleName(QStringLiteral("S"));
    m_toggle->hide();
}

void SearchController::startUp(const QRect &panelGeometry)
{
    m_panelGeometry = panelGeometry;
    if (m_panel)
        m_panel->setGeometry(panelGeometry);
}

SearchPanel *SearchController::panel()
{
    if (m_panel)
        return m_panel;
    // Made when first needed, hidden, where the start-up layout puts it, showing the
    // options, the mode and the exchange as they are now.
    m_panel = new SearchPanel(m_workspace.panelArea());
    m_panel->hide();
    m_panel->setGeometry(m_panelGeometry);
    m_panel->showOptions(m_options);
    m_panel->showExchanging(m_exchanging);
    m_panel->showSelectionOnly(m_selectionOnly);
    connect(m_panel, &SearchPanel::findNextRequested, this, &SearchController::findNext);
    connect(m_panel, &SearchPanel::replaceRequested, this, &SearchController::replaceSelection);
    connect(m_panel, &SearchPanel::replaceAllRequested, this, &SearchController::replaceAll);
    connect(m_panel, &SearchPanel::optionsChanged, this, &SearchController::setSearchOptions);
    connect(m_panel, &SearchPanel::exchangingToggled, this, &SearchController::setExchanging);
    connect(m_panel, &SearchPanel::selectionOnlyToggled, this, [this](bool on) {
        if (on)
            enterSelectionOnly();
        else
            workWithWholeText();
        m_panel->showSelectionOnly(m_selectionOnly);
    });
    return m_panel;
}

// ---------------------------------------------------------------------------------------
// Search and replace

void SearchController::find()
{
    find(search::Options{});
}

void SearchController::find(const search::Options &options)
{
    Editor &editor = m_workspace.editor();
    const QTextCursor c = editor.textCursor();
    // An expression stays what the panel says: a selection then is an occurrence it found,
    // and taken as the text looked for it would stop matching anything else.
    if (c.hasSelection() && !options.regularExpression)
        m_searchText = m_workspace.selectedText();
    if (!m_textGiven)
        m_searchText = m_workspace.dialogs().InputBox(
            QStringLiteral("Buscando texto"), QStringLiteral("Digite el texto"), m_searchText);
    m_textGiven = false;
    const search::Pattern pattern(m_searchText, options);
    if (!pattern.isValid()) {
        m_workspace.dialogs().ShowMessage(invalidExpression(pattern));
        m_replacingAll = false;
        return;
    }
    const std::optional<search::Occurrence> found =
        pattern.findIn(m_workspace.wholeText(), // from the caret when nothing is selected
                       Editor::textOffset(editor.document(), c.selectionEnd()));
    if (!found) {
        if (!m_exchanging)
            m_workspace.dialogs().ShowMessage(notFound(m_searchText));
        m_replacingAll = false;
        return;
    }
    if (editor.isEnabled() && editor.isVisible())
        editor.setFocus();
    select(editor, found->start, found->length);
}

void SearchController::openPanel()
{
    Editor &editor = m_workspace.editor();
    const QTextCursor noted = editor.textCursor();
    panel()->open(m_workspace.selectedText());
    editor.setTextCursor(noted);
}

void SearchController::findNext(const QString &text)
{
    m_searchText = text;
    m_textGiven = true;
    find(m_options);
}

void SearchController::replaceSelection(const QString &text)
{
    Editor &editor = m_workspace.editor();
    if (editor.textCursor().hasSelection())
        m_workspace.insertText(text);
    editor.setFocus();
}

void SearchController::replaceAll(const QString &a, const QString &b)
{
    Editor &editor = m_workspace.editor();
    if (m_exchanging) {
        // Three passes over the whole text, no message; one undo step takes all back.
        const search::Exchanged r =
            search::exchange(m_workspace.wholeText(), a, b,
                             m_options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        m_workspace.applyWholeText(r.text, r.caret);
        m_searchText = a;
        m_replacingAll = false;
        editor.setFocus();
        return;
    }
    m_replacingAll = true;
    const search::Pattern rest(a, m_options);
    if (!rest.isValid()) {
        m_workspace.dialogs().ShowMessage(invalidExpression(rest));
        m_replacingAll = false;
        return;
    }
    // The first search, like "Buscar Próx.", looks for the selection when there is one.
    const QTextCursor c = editor.textCursor();
    const search::Pattern first =
        c.hasSelection() && !m_options.regularExpression
            ? search::Pattern(m_workspace.selectedText(), {m_options.caseSensitive, false})
            : rest;
    const search::Replaced r = search::replaceForward(
        m_workspace.wholeText(), Editor::textOffset(editor.document(), c.selectionEnd()), first,
        rest, b);
    // A document open only for reading refuses the changes, and the status bar says why.
    const bool refused = !r.changes.isEmpty() && editor.isReadOnly();
    if (!r.changes.isEmpty()) {
        m_workspace.applyChanges(r.changes, r.caret);
        editor.setFocus();
    }
    // The count goes to the status bar, where it stays after the message is closed.
    if (!refused)
        m_workspace.note(replacedNote(r.changes.size()));
    // The search that found nothing ends the loop with its message.
    m_searchText = r.changes.isEmpty() ? first.text() : a;
    m_workspace.dialogs().ShowMessage(notFound(m_searchText));
    m_replacingAll = false;
}

void SearchController::setSearchOptions(const search::Options &options)
{
    m_options = options;
    if (m_panel)
        m_panel->showOptions(options);
}

void SearchController::setExchanging(bool on)
{
    m_exchanging = on;
    if (m_panel)
        m_panel->showExchanging(on);
}

// ---------------------------------------------------------------------------------------
// The selection-only mode

QString SearchController::remainderPath() const
{
    // The backup folder is this window's own (respaldo, or a numbered one beside it).
    return m_backupFolder() + QStringLiteral("/tempo01.txt");
}

void SearchController::setSelectionOnlyState(bool on)
{
    m_selectionOnly = on;
    if (m_panel)
        m_panel->showSelectionOnly(on);
}

void SearchController::showToggle(bool offersToLeave)
{
    m_toggleLeaves = offersToLeave;
    m_toggle->setText(offersToLeave ? QStringLiteral("G") : QStringLiteral("S"));
    ui::setHint(m_toggle, offersToLeave ? QStringLiteral("Trabajar con todo el texto")
                                        : QStringLiteral("Trabajar con solo texto seleccionado"));
}

bool SearchController::switchSelectionOnly(bool on)
{
    Editor &editor = m_workspace.editor();
    QTextDocument *doc = editor.document();
    if (on) {
        const QTextCursor c = editor.textCursor();
        if (!c.hasSelection())
            return false;
        const qsizetype start = Editor::textOffset(doc, c.selectionStart());
        const search::Split parts = search::split(
            m_workspace.wholeText(), start, Editor::textOffset(doc, c.selectionEnd()) - start);
        // The rest of the document is on disk before anything leaves the editor: when it
        // cannot be written, the document and the selection stay as they were.
        const QString path = remainderPath();
        QString error;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            error = QStringLiteral("no se pudo crear la carpeta «%1»")
                        .arg(QFileInfo(path).absolutePath());
        else
            error = platform::writeBytesAtomically(path, search::remainderBytes(parts.remainder));
        if (!error.isEmpty()) {
            m_workspace.dialogs().ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2. Se "
                                                             "sigue trabajando con todo el texto.")
                                                  .arg(path, error));
            return false;
        }
        m_stretchStart = start;
        m_workspace.setScratchClipboard(parts.stretch); // the stretch was cut to the clipboard
        QTextCursor all(doc);
        all.select(QTextCursor::Document);
        all.insertText(parts.stretch);
        // Undo never brings back the whole text while the editor holds only the stretch.
        doc->clearUndoRedoStacks();
        editor.setTextCursor(all);
        setSelectionOnlyState(true);
        return true;
    }
    QFile file(remainderPath());
    if (!file.open(QIODevice::ReadOnly)) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo leer «%1»: %2. El editor conserva el texto "
                           "seleccionado; el resto del documento sigue en ese archivo.")
                .arg(file.fileName(), platform::fileReason(file)));
        return false;
    }
    const QString remainder = search::remainderText(file.readAll());
    m_stretch = m_workspace.wholeText();
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.insertText(remainder);
    all.setPosition(Editor::position(doc, qMin<qsizetype>(m_stretchStart, remainder.size())));
    editor.setTextCursor(all);
    m_workspace.pasteText(m_stretch); // the stretch back at the caret
    // Nor does it take the document back to the stretch alone.
    doc->clearUndoRedoStacks();
    return true;
}

void SearchController::enterSelectionOnly()
{
    if (!m_selectionOnly)
        switchSelectionOnly(true);
}

void SearchController::workWithWholeText()
{
    if (!m_selectionOnly)
        return;
    // Off whatever comes of it: when the rest cannot be read, the editor keeps the stretch.
    setSelectionOnlyState(false);
    switchSelectionOnly(false);
}

void SearchController::toggleSelectionOnly()
{
    Editor &editor = m_workspace.editor();
    if (!m_toggleLeaves) {
        if (!editor.textCursor().hasSelection()) {
            m_workspace.dialogs().ShowMessage(
                QStringLiteral("Debe seleccion texto antes de usar este botón"));
            return;
        }
        m_toggleStart = Editor::textOffset(editor.document(), editor.textCursor().selectionStart());
        enterSelectionOnly();
        if (!m_selectionOnly)
            return; // not entered (told): the toggle still offers to enter
        showToggle(true);
        return;
    }
    if (!leaveSelectionOnly())
        return;
    QTextCursor c = editor.textCursor();
    c.setPosition(qMin(Editor::position(editor.document(), m_toggleStart),
                       editor.document()->characterCount() - 1));
    editor.setTextCursor(c);
    editor.setFocus();
}

bool SearchController::leaveSelectionOnly()
{
    if (m_toggleLeaves)
        showToggle(false);
    if (!m_selectionOnly)
        return true;
    setSelectionOnlyState(false);
    return switchSelectionOnly(false);
}
