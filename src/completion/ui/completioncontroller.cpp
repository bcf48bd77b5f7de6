#include "completion/ui/completioncontroller.h"

#include "app/dialogs.h"
#include "app/options.h"
#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "completion/commandlist.h"
#include "completion/listoriginal.h"
#include "completion/ui/commandlistpanel.h"
#include "completion/ui/commandpopup.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTextCursor>

namespace completion {

CompletionController::CompletionController(Workspace &workspace, std::function<void()> beforeKey,
                                           QObject *parent)
    : QObject(parent), m_workspace(workspace), m_beforeKey(std::move(beforeKey)),
      m_popup(new CommandPopup(workspace.panelArea())),
      m_panel(new CommandListPanel(workspace.panelArea())),
      m_originals(std::make_unique<OriginalGuard>())
{
    m_popup->setObjectName(QStringLiteral("commandPopup"));
    QFont face(QStringLiteral("Times New Roman"));
    face.setPixelSize(16);
    m_popup->setFont(face);
    QPalette blue = m_popup->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    m_popup->setPalette(blue);
    m_popup->setAccessibleName(QStringLiteral("Lista de comandos"));
    m_popup->hide();

    connect(m_panel, &CommandListPanel::commandsSaved, this,
            &CompletionController::saveCommandList);
    // Edits not saved are overwritten at the next opening.
    connect(m_panel, &CommandListPanel::closeRequested, m_panel, &QWidget::hide);

    connect(m_popup, &CommandPopup::keyDown, this, &CompletionController::popupKeyDown);
    connect(m_popup, &CommandPopup::keyUp, this, &CompletionController::popupKeyUp);
    connect(m_popup, &CommandPopup::exited, m_popup, &QWidget::hide);
    connect(m_popup, &QAbstractItemView::doubleClicked, this,
            &CompletionController::insertChosenCommand);
    connect(m_popup, &QAbstractItemView::pressed, m_popup, &QWidget::raise);
    connect(m_popup->selectionModel(), &QItemSelectionModel::currentRowChanged, m_popup,
            &QWidget::raise);

    for (Editor *e : workspace.editors())
        connectEditor(e);
    connect(&workspace, &Workspace::editorCreated, this, &CompletionController::connectEditor);
}

CompletionController::~CompletionController() = default;

void CompletionController::connectEditor(Editor *e)
{
    connect(e, &Editor::keyDown, this, [this, e](QKeyEvent *k) { editorKeyDown(*e, k); });
}

void CompletionController::startUp(const app::StartupLayout &layout)
{
    m_popup->setGeometry(layout.commandPopup);
    installDefaultLists(m_workspace.dataFolder());
    usePersonalList();
    m_panel->setGeometry(layout.commandListPanel);
}

// ---------------------------------------------------------------------------------------
// The command lists

QString CompletionController::listPath(ListKind kind) const
{
    return m_workspace.dataFolder() + u'/' + listFileName(kind);
}

// Replaces the list by a file's entries. A file that cannot be read leaves the list as it was.
void CompletionController::loadList(ListKind kind)
{
    const QString path = listPath(kind);
    LoadResult list = loadCommandFile(path);
    if (!list.ok) {
        const QString name = listDescription(kind);
        m_workspace.dialogs().ShowMessage(
            list.missing
                ? QStringLiteral("No se encontró la lista de comandos %1 «%2».").arg(name, path)
                : QStringLiteral("No se pudo leer la lista de comandos %1 «%2»: %3.")
                      .arg(name, path, list.error));
        return;
    }
    m_popup->setCommands(std::move(list.commands));
}

// Every change goes to the personal list, whichever list is in use; when the file cannot be
// written the change stays in the list for the rest of the run. A "cmd.txt" whose reading
// stopped at a NUL byte is kept first, since the list lacks what stood behind it.
void CompletionController::saveList()
{
    Dialogs &dialogs = m_workspace.dialogs();
    const QString path = listPath(ListKind::Personal);
    const OriginalGuard::Outcome kept = m_originals->beforeRewrite(path);
    switch (kept.kind) {
    case OriginalGuard::Outcome::Nothing:
        break;
    case OriginalGuard::Outcome::Kept:
        dialogs.ShowMessage(QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta "
                                           "él; el archivo original se guardó como «%2».")
                                .arg(path, kept.copy));
        break;
    case OriginalGuard::Outcome::Failed:
        dialogs.ShowMessage(
            QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta él, y no se pudo "
                           "guardar una copia del archivo original: %2.\n"
                           "La lista de comandos no se guardó; el cambio sigue en la lista "
                           "mientras el programa esté abierto.")
                .arg(path, kept.error));
        return;
    }
    const QString reason = saveCommandFile(path, m_popup->commands());
    if (!reason.isEmpty())
        dialogs.ShowMessage(
            QStringLiteral("No se pudo guardar la lista de comandos en «%1»: %2.\n"
                           "El cambio sigue en la lista mientras el programa esté abierto.")
                .arg(path, reason));
}

void CompletionController::usePersonalList()
{
    loadList(ListKind::Personal);
}

void CompletionController::useLaTeXList()
{
    loadList(ListKind::LaTeX);
}

void CompletionController::useTeXList()
{
    loadList(ListKind::TeX);
}

void CompletionController::addCommand()
{
    Dialogs &dialogs = m_workspace.dialogs();
    const QString answer = dialogs.InputBox(QStringLiteral("Introduciendo un nuevo comando"),
                                            QStringLiteral("Comando"), QString());
    const QString command = withoutLeadingBackslash(answer);
    // A lone backslash names no command: it would only add an empty entry.
    if (command.isEmpty())
        return;
    if (m_popup->commands().findIgnoringCase(command) >= 0) {
        dialogs.ShowMessage(u'\\' + command + QStringLiteral(" ya estaba en la lista"));
        return;
    }
    m_popup->insertCommand(m_popup->commands().insertionRow(command), command);
    saveList();
}

void CompletionController::openCommandList()
{
    m_panel->open(commands());
}

void CompletionController::saveCommandList(const QStringList &lines)
{
    CommandList entries = CommandList::fromEntries(lines);
    entries.sort();
    m_popup->setCommands(std::move(entries));
    saveList();
}

QStringList CompletionController::commands() const
{
    return m_popup->commands().entries();
}

// ---------------------------------------------------------------------------------------
// Typing aids and the pop-up

void CompletionController::editorKeyDown(Editor &e, QKeyEvent *k)
{
    if (m_beforeKey)
        m_beforeKey();
    if (e.isReadOnly())
        return;
    const app::Options &options = m_workspace.options();
    // By the character typed, on any keyboard layout; "{" typed twice gives "{{}}".
    const QString typed = k->text();
    if (options.value(app::Option::AutoCloseBrackets)) {
        const QString closer = closingBracket(typed);
        if (!closer.isEmpty()) {
            e.takeKey();
            m_workspace.applyEdit({typed + closer, 1}); // one undo step, replacing the selection
            return;
        }
    }
    if (const QString accent = functionKeyText(k->key()); !accent.isEmpty()) {
        e.takeKey();
        m_workspace.insertText(accent);
        return;
    }
    // The editor still types the backslash itself, behind the pop-up that takes the focus.
    if (typed == u"\\" && options.value(app::Option::ActiveBackslash))
        openPopup();
}

void CompletionController::typeBackslash()
{
    m_workspace.insertText(QStringLiteral("\\"));
    if (!m_workspace.options().value(app::Option::ActiveBackslash))
        openPopup();
}

void CompletionController::openPopup()
{
    m_popup->show();
    m_popup->raise();
    if (const QModelIndex current = m_popup->currentIndex();
        current.isValid() && m_popup->selectionModel()->isSelected(current))
        m_popup->scrollTo(current);
    if (m_popup->isEnabled() && m_popup->isVisible())
        m_popup->setFocus(Qt::OtherFocusReason);
}

// Hides the pop-up and types text at the caret, back in the editor.
void CompletionController::closePopupTyping(const QString &text)
{
    m_popup->hide();
    m_workspace.insertText(text);
}

void CompletionController::popupKeyDown(QKeyEvent *k)
{
    const QString typed = k->text();
    // An apostrophe or a second backslash closes the list and is typed: "\'" or "\\".
    if (typed == u"'" || typed == u"\\") {
        m_popup->takeKey();
        closePopupTyping(typed);
        return;
    }
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_popup->takeKey();
        insertChosenCommand();
        break;
    case Qt::Key_Delete:
        m_popup->takeKey();
        deleteChosenCommand();
        break;
    default:
        break;
    }
}

void CompletionController::popupKeyUp(QKeyEvent *k)
{
    if (k->key() == Qt::Key_Escape) {
        m_popup->hide();
        m_workspace.editor().setFocus();
    }
}

void CompletionController::insertChosenCommand()
{
    const int chosen = m_popup->selectedRow();
    if (chosen < 0)
        return;
    const QString t = m_popup->commands().at(chosen).toString();
    // Through the clipboard, as a paste: the command stays on it afterwards.
    m_workspace.pasteText(t);
    m_popup->hide();
    Editor &editor = m_workspace.editor();
    if (editor.isEnabled() && editor.isVisible())
        editor.setFocus();
    QTextCursor c = editor.textCursor();
    c.setPosition(c.position() - int(t.size() - app::insertionCaret(t)));
    editor.setTextCursor(c);
}

void CompletionController::deleteChosenCommand()
{
    const int chosen = m_popup->selectedRow();
    if (chosen < 0)
        return;
    const QString command = m_popup->commands().at(chosen).toString();
    if (!m_workspace.dialogs().MessageDlg(QStringLiteral("¿Desea borrar ") + command + u'?'))
        return;
    m_popup->removeCommand(chosen);
    saveList();
}

} // namespace completion
