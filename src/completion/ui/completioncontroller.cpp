#include "completion/ui/completioncontroller.h"

#include "app/dialogs.h"
#include "app/options.h"
#include "app/platform/textfile.h"
#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "completion/commandlist.h"
#include "completion/listoriginal.h"
#include "completion/ui/commandlistpanel.h"
#include "completion/ui/commandpopup.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace completion {

namespace {
// A personal list this long (some 25,000 commands) is read beside the window's start.
constexpr qint64 largeListBytes = 256 * 1024;
} // namespace

CompletionController::CompletionController(Workspace &workspace, std::function<void()> beforeKey,
                                           QObject *parent)
    : QObject(parent), m_workspace(workspace), m_beforeKey(std::move(beforeKey)),
      m_popup(new CommandPopup(workspace.panelArea())),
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

CompletionController::TrackedChar::TrackedChar(QTextDocument *doc, int position)
    : before(doc), after(doc)
{
    before.setPosition(position);
    after.setPosition(position + 1);
    after.setKeepPositionOnInsert(true);
}

void CompletionController::connectEditor(Editor *e)
{
    connect(e, &Editor::keyDown, this, [this, e](QKeyEvent *k) { editorKeyDown(*e, k); });
    connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, e] { followCaret(e); });
    e->installEventFilter(this);
}

// The focus going from the editor to another control of the window closes the pop-up; a
// question asked, or a menu opened over it, leaves it open.
// While the pop-up is open, its keys come to the editor as keys even where a menu entry has
// them (Delete is "Borrar"'s): the pop-up's handling goes first.
bool CompletionController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && watched == m_popupEditor &&
        m_popup->isVisible()) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool plain = !(k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        switch (k->key()) {
        case Qt::Key_Delete:
            if (m_popup->selectedRow() < 0)
                break;
            [[fallthrough]];
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Escape:
            if (plain) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == m_popupEditor) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason)
            closePopup();
    }
    return QObject::eventFilter(watched, event);
}

void CompletionController::startUp(const app::StartupLayout &layout)
{
    m_popup->setGeometry(layout.commandPopup);
    m_listCopies = std::make_unique<ListCopies>(m_workspace.dataFolder());
    // A first run takes the personal list the program comes with as it goes to the disk.
    if (const QByteArray copied = m_listCopies->bytesCopied(ListKind::Personal);
        !copied.isEmpty()) {
        CommandList list = CommandList::parse(platform::decodeText(copied).text);
        list.sort();
        m_popup->setCommands(std::move(list));
    } else if (QFileInfo(listPath(ListKind::Personal)).size() >= largeListBytes) {
        // A long list is read and sorted beside the window's start; whatever needs the list
        // before it is in waits for it.
        m_startLoad = QtConcurrent::run(
            [path = listPath(ListKind::Personal)] { return loadCommandFile(path); });
        auto *watcher = new QFutureWatcher<LoadResult>(this);
        connect(watcher, &QFutureWatcher<LoadResult>::finished, this, [this, watcher] {
            watcher->deleteLater();
            settleStartList();
        });
        watcher->setFuture(m_startLoad);
    } else {
        usePersonalList();
    }
    m_panelPlace = layout.commandListPanel;
    if (m_panel)
        m_panel->setGeometry(m_panelPlace);
}

CommandListPanel *CompletionController::commandListPanel()
{
    if (!m_panel) {
        m_panel = new CommandListPanel(m_workspace.panelArea());
        m_panel->hide();
        m_panel->setGeometry(m_panelPlace);
        connect(m_panel, &CommandListPanel::commandsSaved, this,
                &CompletionController::saveCommandList);
        // Edits not saved are overwritten at the next opening.
        connect(m_panel, &CommandListPanel::closeRequested, m_panel, &QWidget::hide);
    }
    return m_panel;
}

// ---------------------------------------------------------------------------------------
// The command lists

QString CompletionController::listPath(ListKind kind) const
{
    return m_workspace.dataFolder() + u'/' + listFileName(kind);
}

void CompletionController::finishListCopies()
{
    if (m_listCopies) {
        m_listCopies->finish(); // a copy that failed is a missing file, said when it is loaded
        m_listCopies.reset();
    }
}

void CompletionController::settleStartList() const
{
    if (!m_startLoad.isValid())
        return;
    m_startLoad.waitForFinished();
    LoadResult list = m_startLoad.result(); // shared, not copied
    m_startLoad = {};
    useLoaded(ListKind::Personal, std::move(list));
}

// Replaces the list by a file's entries. A file that cannot be read leaves the list as it was.
void CompletionController::loadList(ListKind kind)
{
    finishListCopies();
    settleStartList();
    useLoaded(kind, loadCommandFile(listPath(kind)));
}

void CompletionController::useLoaded(ListKind kind, LoadResult list) const
{
    if (!list.ok) {
        const QString name = listDescription(kind);
        const QString path = listPath(kind);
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
    finishListCopies(); // the first run's copy of "cmd.txt" must not come after this one
    settleStartList();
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
    settleStartList();
    if (m_popup->commands().findIgnoringCase(command) >= 0) {
        dialogs.ShowMessage(u'\\' + command + QStringLiteral(" ya estaba en la lista"));
        return;
    }
    m_popup->insertCommand(m_popup->commands().insertionRow(command), command);
    saveList();
}

void CompletionController::openCommandList()
{
    commandListPanel()->open(commands());
}

void CompletionController::saveCommandList(const QStringList &lines)
{
    settleStartList(); // the panel's list replaces the one still being read
    CommandList entries = CommandList::fromEntries(lines);
    entries.sort();
    m_popup->setCommands(std::move(entries));
    saveList();
}

QStringList CompletionController::commands() const
{
    settleStartList();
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
    if (m_popup->isVisible() && m_popupEditor == &e && popupKey(e, k)) {
        e.takeKey();
        return;
    }
    const app::Options &options = m_workspace.options();
    // By the character typed, on any keyboard layout (AltGr brackets included).
    const QString typed = k->text();
    if (options.value(app::Option::AutoCloseBrackets) && closerKey(e, typed, k->key())) {
        e.takeKey();
        return;
    }
    if (const QString accent = functionKeyText(k->key()); !accent.isEmpty()) {
        e.takeKey();
        m_workspace.insertText(accent);
        return;
    }
    if (typed == u"\\" && options.value(app::Option::ActiveBackslash)) {
        // Typed here rather than by the editor, so that the pop-up opens after it.
        e.takeKey();
        QTextCursor c = e.textCursor();
        c.insertText(typed);
        e.setTextCursor(c);
        openPopup();
    }
}

// The open pop-up's keys. The list moves on the arrow and page keys; Enter and Tab insert
// the chosen entry, Escape closes the list. Delete removes the chosen entry (after asking)
// while the list is open with an entry chosen, the caret being then always right after the
// name typed; with nothing chosen it deletes text as usual. The key reaches the editor as a
// key, not as "Borrar"'s shortcut (see eventFilter). A second
// backslash right after the first closes the list and is typed ("\\"), as the apostrophe is
// ("\'"); a backslash after a name starts the next command. Every other key goes to the
// editor, and followCaret narrows or closes the list by the text it leaves.
bool CompletionController::popupKey(Editor &e, QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        m_popup->moveByKey(k);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        insertChosenCommand(); // nothing chosen: nothing happens and the list stays open
        return true;
    case Qt::Key_Escape:
        closePopup();
        return true;
    case Qt::Key_Delete:
        if (m_popup->selectedRow() < 0)
            return false;
        deleteChosenCommand();
        return true;
    default:
        break;
    }
    const QString typed = k->text();
    if (typed == u"'" || typed == u"\\") {
        QString name;
        const bool rightAfter = typedName(e, name) && name.isEmpty();
        closePopup();
        if (typed == u"\\" && rightAfter) {
            // Typed here, so that it opens no list of its own.
            QTextCursor c = e.textCursor();
            c.insertText(typed);
            e.setTextCursor(c);
            return true;
        }
    }
    return false;
}

void CompletionController::typeBackslash()
{
    m_workspace.insertText(QStringLiteral("\\"));
    if (!m_workspace.options().value(app::Option::ActiveBackslash))
        openPopup();
}

// Opens the pop-up for the backslash just before the caret of the current editor, below
// the caret's line (above it when there is no room below), the whole list shown.
void CompletionController::openPopup()
{
    Editor &e = m_workspace.editor();
    const int caret = e.textCursor().position();
    if (caret < 1)
        return;
    settleStartList();
    m_popupEditor = &e;
    m_backslash = TrackedChar(e.document(), caret - 1);
    m_shownPrefix.clear();
    m_popup->showAll();

    QWidget *area = m_workspace.panelArea();
    const QRect line = e.cursorRect();
    const QPoint below = e.viewport()->mapTo(e.window(), line.bottomLeft() + QPoint(0, 1));
    const QPoint above = e.viewport()->mapTo(e.window(), line.topLeft());
    const QPoint belowInArea = area->mapFrom(e.window(), below);
    const QPoint aboveInArea = area->mapFrom(e.window(), above);
    const QSize size = m_popup->size();
    // Where neither side has room, the side with more: the line typed on stays in view.
    const int roomBelow = area->height() - belowInArea.y();
    const int roomAbove = aboveInArea.y();
    const bool placeBelow = size.height() <= roomBelow || roomBelow >= roomAbove;
    const int y = placeBelow ? belowInArea.y() : aboveInArea.y() - size.height();
    const int x = std::clamp(belowInArea.x(), 0, std::max(0, area->width() - size.width()));
    m_popup->move(x, y);

    m_popup->show();
    m_popup->raise();
    if (const QModelIndex current = m_popup->currentIndex();
        current.isValid() && m_popup->selectionModel()->isSelected(current))
        m_popup->scrollTo(current);
}

void CompletionController::closePopup()
{
    m_popup->hide();
    m_popupEditor.clear();
    m_backslash = TrackedChar();
}

bool CompletionController::typedName(const Editor &e, QString &name) const
{
    if (!m_backslash.isValid() || m_backslash.before.document() != e.document() ||
        e.document()->characterAt(m_backslash.position()) != u'\\')
        return false;
    const QTextCursor caret = e.textCursor();
    const int start = m_backslash.position() + 1;
    if (caret.hasSelection() || caret.position() < start || caret.position() - start > 200)
        return false;
    QTextCursor span(e.document());
    span.setPosition(start);
    span.setPosition(caret.position(), QTextCursor::KeepAnchor);
    name = span.selectedText();
    // A command's name: letters (accented ones too), "@" and the "*" of the starred forms.
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c.isLetter() || c == u'@' || c == u'*'; });
}

void CompletionController::followCaret(Editor *e)
{
    if (!m_popup->isVisible() || m_popupEditor != e)
        return;
    QString name;
    if (!typedName(*e, name)) {
        closePopup();
        return;
    }
    if (name == m_shownPrefix)
        return;
    m_shownPrefix = name;
    // No entry begins with the name: the list closes and the text keeps what was typed.
    if (!m_popup->narrowTo(name))
        closePopup();
}

// "}", "]" or ")" typed just before a closer the program added steps over it; "{", "[" or
// "(" adds its closer; Backspace just after an opener whose added closer follows it at once
// deletes both. A closer the user typed or pasted is never stepped over.
bool CompletionController::closerKey(Editor &e, const QString &typed, int key)
{
    QTextDocument *doc = e.document();
    // Records whose characters were deleted, or are no longer an opener and its closer.
    std::erase_if(m_closers, [doc](const AddedCloser &a) {
        if (!a.closer.isValid() || !a.opener.isValid())
            return true;
        if (a.closer.before.document() != doc)
            return false;
        const QString closer = closingBracket(QString(doc->characterAt(a.opener.position())));
        return closer.isEmpty() || doc->characterAt(a.closer.position()) != closer.front();
    });
    const QTextCursor caret = e.textCursor();
    const auto addedAt = [&](int position) {
        return std::find_if(m_closers.begin(), m_closers.end(), [&](const AddedCloser &a) {
            return a.closer.before.document() == doc && a.closer.position() == position;
        });
    };
    if (!caret.hasSelection() && (typed == u"}" || typed == u"]" || typed == u")")) {
        const auto added = addedAt(caret.position());
        if (added == m_closers.end() || doc->characterAt(caret.position()) != typed.front())
            return false;
        m_closers.erase(added);
        QTextCursor c = caret;
        c.movePosition(QTextCursor::NextCharacter);
        e.setTextCursor(c);
        return true;
    }
    if (key == Qt::Key_Backspace && !caret.hasSelection()) {
        const auto added = addedAt(caret.position());
        if (added == m_closers.end() || added->opener.position() != caret.position() - 1)
            return false;
        m_closers.erase(added);
        QTextCursor pair = caret;
        pair.setPosition(caret.position() - 1);
        pair.setPosition(caret.position() + 1, QTextCursor::KeepAnchor);
        e.setTextCursor(pair);
        m_workspace.applyEdit({QString(), 0}); // one undo step
        return true;
    }
    const QString closer = closingBracket(typed);
    if (closer.isEmpty())
        return false;
    const int start = caret.selectionStart();
    m_workspace.applyEdit({typed + closer, 1}); // one undo step, replacing the selection
    AddedCloser added{TrackedChar(doc, start), TrackedChar(doc, start + 1)};
    m_closers.push_back(std::move(added));
    return true;
}

void CompletionController::insertChosenCommand()
{
    const int chosen = m_popup->selectedRow();
    if (chosen < 0)
        return;
    const QString t = m_popup->commands().at(chosen).toString();
    Editor &editor = m_workspace.editor();
    // The entry replaces the name typed since the backslash (the pop-up's own editor is the
    // current one: leaving it closes the list).
    QString typed;
    const bool inName =
        m_popup->isVisible() && m_popupEditor == &editor && typedName(editor, typed);
    const int nameStart = inName ? m_backslash.position() + 1 : -1;
    closePopup();
    if (inName && !typed.isEmpty()) {
        QTextCursor name = editor.textCursor();
        name.setPosition(nameStart);
        name.setPosition(nameStart + int(typed.size()), QTextCursor::KeepAnchor);
        editor.setTextCursor(name);
    }
    // Through the clipboard, as a paste: the command stays on it afterwards.
    m_workspace.pasteText(t);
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
    // The last entry that began with the name typed is gone: as when none begins so.
    if (m_popup->isVisible() && m_popup->model()->rowCount() == 0)
        closePopup();
    saveList();
}

} // namespace completion
