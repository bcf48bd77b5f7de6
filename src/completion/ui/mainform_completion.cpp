// The command lists and their editing, the completion pop-up and the editor's typing aids.

#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "completion/commandlist.h"
#include "completion/listoriginal.h"
#include "completion/ui/commandlistpanel.h"
#include "completion/ui/commandpopup.h"
#include "graphics/ui/graphicscontroller.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

using completion::ListKind;

// Helpers of the window's own, allowed its members.
struct CompletionGlue
{
    static completion::CommandListPanel *panelOf(const MainWindow &w)
    {
        return static_cast<completion::CommandListPanel *>(w.Panel1);
    }

    static QString listPath(const MainWindow &w, ListKind kind)
    {
        return w.DataFolder + u'/' + completion::listFileName(kind);
    }

    static bool optionOn(const MainWindow &w, const char *name)
    {
        const QAction *a = w.action(QString::fromLatin1(name));
        return a && a->isChecked();
    }

    // Replaces the list by a file's entries. A file that cannot be read leaves the list as it was.
    static void loadList(MainWindow &w, ListKind kind)
    {
        const QString path = listPath(w, kind);
        completion::LoadResult list = completion::loadCommandFile(path);
        if (!list.ok) {
            const QString name = completion::listDescription(kind);
            w.dialogs().ShowMessage(
                list.missing
                    ? QStringLiteral("No se encontró la lista de comandos %1 «%2».").arg(name, path)
                    : QStringLiteral("No se pudo leer la lista de comandos %1 «%2»: %3.")
                          .arg(name, path, list.error));
            return;
        }
        w.commandPopup->setCommands(std::move(list.commands));
    }

    // Every change goes to the personal list, whichever list is in use; when the file cannot
    // be written the change stays in the list for the rest of the run. A "cmd.txt" whose
    // reading stopped at a NUL byte is kept first, since the list lacks what stood behind it.
    static void saveList(MainWindow &w, const completion::CommandList &entries)
    {
        const QString path = listPath(w, ListKind::Personal);
        const completion::OriginalGuard::Outcome kept = w.m_listOriginals->beforeRewrite(path);
        switch (kept.kind) {
        case completion::OriginalGuard::Outcome::Nothing:
            break;
        case completion::OriginalGuard::Outcome::Kept:
            w.dialogs().ShowMessage(QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta "
                                                   "él; el archivo original se guardó como «%2».")
                                        .arg(path, kept.copy));
            break;
        case completion::OriginalGuard::Outcome::Failed:
            w.dialogs().ShowMessage(
                QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta él, y no se pudo "
                               "guardar una copia del archivo original: %2.\n"
                               "La lista de comandos no se guardó; el cambio sigue en la lista "
                               "mientras el programa esté abierto.")
                    .arg(path, kept.error));
            return;
        }
        const QString reason = completion::saveCommandFile(path, entries);
        if (!reason.isEmpty())
            w.dialogs().ShowMessage(
                QStringLiteral("No se pudo guardar la lista de comandos en «%1»: %2.\n"
                               "El cambio sigue en la lista mientras el programa esté abierto.")
                    .arg(path, reason));
    }

    static void openPopup(MainWindow &w)
    {
        completion::CommandPopup *commandPopup = w.commandPopup;
        commandPopup->show();
        commandPopup->raise();
        if (const QModelIndex current = commandPopup->currentIndex();
            current.isValid() && commandPopup->selectionModel()->isSelected(current))
            commandPopup->scrollTo(current);
        if (commandPopup->isEnabled() && commandPopup->isVisible())
            commandPopup->setFocus(Qt::OtherFocusReason);
    }

    // Hides the pop-up and types text at the caret, back in the editor.
    static void closePopupTyping(MainWindow &w, const QString &text)
    {
        w.commandPopup->hide();
        w.InsClick(text);
    }
};

void MainWindow::setupCompletionActions()
{
    m_listOriginals = std::make_shared<completion::OriginalGuard>();

    completion::CommandListPanel *panel = CompletionGlue::panelOf(*this);
    connect(panel, &completion::CommandListPanel::saveRequested, this, &MainWindow::SalvarClick);

    connect(commandPopup, &completion::CommandPopup::keyDown, this, &MainWindow::cdsKeyDown);
    connect(commandPopup, &completion::CommandPopup::keyUp, this, &MainWindow::cdsKeyUp);
    connect(commandPopup, &completion::CommandPopup::exited, this, &MainWindow::cdsExit);
    connect(commandPopup, &QAbstractItemView::doubleClicked, this, &MainWindow::cdsDblClick);
    connect(commandPopup, &QAbstractItemView::pressed, this, &MainWindow::cdsClick);
    connect(commandPopup->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MainWindow::cdsClick);
}

QStringList MainWindow::commandEntries() const
{
    return commandPopup->commands().entries();
}

// ---------------------------------------------------------------------------------------
// The command lists

void MainWindow::Usandocomandospersonales1Click()
{
    CompletionGlue::loadList(*this, ListKind::Personal);
}

void MainWindow::UsandocomandosLaTeX1Click()
{
    CompletionGlue::loadList(*this, ListKind::LaTeX);
}

void MainWindow::UsandocomandosTeX1Click()
{
    CompletionGlue::loadList(*this, ListKind::TeX);
}

void MainWindow::Agregarcomando1Click()
{
    const QString answer = dialogs().InputBox(QStringLiteral("Introduciendo un nuevo comando"),
                                              QStringLiteral("Comando"), QString());
    const QString command = completion::withoutLeadingBackslash(answer);
    // A lone backslash names no command: it would only add an empty entry.
    if (command.isEmpty())
        return;
    if (commandPopup->commands().findIgnoringCase(command) >= 0) {
        dialogs().ShowMessage(u'\\' + command + QStringLiteral(" ya estaba en la lista"));
        return;
    }
    commandPopup->insertCommand(commandPopup->commands().insertionRow(command), command);
    CompletionGlue::saveList(*this, commandPopup->commands());
}

void MainWindow::Comandos1Click()
{
    completion::CommandListPanel *panel = CompletionGlue::panelOf(*this);
    panel->setCommands(commandEntries());
    panel->show();
    panel->raise();
    ec->setFocus();
}

void MainWindow::SalvarClick()
{
    completion::CommandList entries =
        completion::CommandList::fromEntries(CompletionGlue::panelOf(*this)->commands());
    entries.sort();
    commandPopup->setCommands(entries);
    CompletionGlue::saveList(*this, entries);
}

// ---------------------------------------------------------------------------------------
// Typing aids and the pop-up

void MainWindow::editorKeyDown(QKeyEvent *e)
{
    m_graphics->followCaretLine();
    if (editor->isReadOnly())
        return;
    // By the character typed, on any keyboard layout; "{" typed twice gives "{{}}".
    const QString typed = e->text();
    if (CompletionGlue::optionOn(*this, "Cerrasllavesautomticamente1")) {
        const QString closer = completion::closingBracket(typed);
        if (!closer.isEmpty()) {
            editor->takeKey();
            applyEdit({typed + closer, 1}); // one undo step, replacing the selection
            return;
        }
    }
    if (const QString accent = completion::functionKeyText(e->key()); !accent.isEmpty()) {
        editor->takeKey();
        InsClick(accent);
        return;
    }
    // The editor still types the backslash itself, behind the pop-up that takes the focus.
    if (typed == u"\\" && CompletionGlue::optionOn(*this, "Backslashactivo1"))
        CompletionGlue::openPopup(*this);
}

void MainWindow::Button2Click()
{
    InsClick(QStringLiteral("\\"));
    if (!CompletionGlue::optionOn(*this, "Backslashactivo1"))
        CompletionGlue::openPopup(*this);
}

void MainWindow::cdsKeyDown(QKeyEvent *e)
{
    const QString typed = e->text();
    // An apostrophe or a second backslash closes the list and is typed: "\'" or "\\".
    if (typed == u"'" || typed == u"\\") {
        commandPopup->takeKey();
        CompletionGlue::closePopupTyping(*this, typed);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commandPopup->takeKey();
        inserteClick();
        break;
    case Qt::Key_Delete:
        commandPopup->takeKey();
        deleteSelectedCommand();
        break;
    default:
        break;
    }
}

void MainWindow::cdsKeyUp(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        commandPopup->hide();
        editor->setFocus();
    }
}

void MainWindow::cdsDblClick()
{
    inserteClick();
}

void MainWindow::cdsClick()
{
    commandPopup->raise();
}

void MainWindow::cdsExit()
{
    commandPopup->hide();
}

void MainWindow::inserteClick()
{
    const int chosen = commandPopup->selectedRow();
    if (chosen < 0)
        return;
    const QString t = commandPopup->commands().at(chosen).toString();
    // Through the clipboard, as a paste: the command stays on it afterwards.
    PasteViaClipboard(t);
    commandPopup->hide();
    if (editor->isEnabled() && editor->isVisible())
        editor->setFocus();
    QTextCursor c = editor->textCursor();
    c.setPosition(c.position() - int(t.size() - app::insertionCaret(t)));
    editor->setTextCursor(c);
}

void MainWindow::deleteSelectedCommand()
{
    const int chosen = commandPopup->selectedRow();
    if (chosen < 0)
        return;
    const QString command = commandPopup->commands().at(chosen).toString();
    if (!dialogs().MessageDlg(QStringLiteral("¿Desea borrar ") + command + u'?'))
        return;
    commandPopup->removeCommand(chosen);
    CompletionGlue::saveList(*this, commandPopup->commands());
}
