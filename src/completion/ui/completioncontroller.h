#pragma once
// The command lists and their editing, the completion pop-up and the editor's typing aids
// (closing brackets, the accents on the function keys, the backslash that opens the list).
// The lists are the entries of the pop-up, always sorted; every change is saved to "cmd.txt",
// whichever file the list came from.

#include "completion/commandlist.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <vector>

class Editor;
class QTextDocument;
class QKeyEvent;
class Workspace;
namespace app {
struct StartupLayout;
}

namespace completion {

class CommandListPanel;
class CommandPopup;
class OriginalGuard;

class CompletionController : public QObject
{
    Q_OBJECT
public:
    // beforeKey runs first on every key pressed in an editor (the picture of the caret's line).
    CompletionController(Workspace &workspace, std::function<void()> beforeKey, QObject *parent);
    ~CompletionController() override;

    // At start-up, once the data folder is set: places the pop-up and the list editor, starts
    // copying the lists the program comes with on a first run, and loads the personal list
    // (on a first run the one being copied). A copy that failed shows as a failed load the
    // next time its list is loaded.
    void startUp(const app::StartupLayout &layout);
    // Waits until the copies of a first run are on the disk: every read or write of a list
    // file waits for them, and so may a test before it changes the files.
    void finishListCopies();

    // ---- the command lists ----
    void usePersonalList(); // "Usando comandos personales": loads "cmd.txt"
    void useLaTeXList();    // "Usando comandos LaTeX": loads "clatex.txt"
    void useTeXList();      // "Usando comandos TeX": loads "ctex.txt"
    void addCommand();      // "Comando": asks for a command and adds it
    void openCommandList(); // "Editar comandos": the list into the panel's memo
    // The command-list editor, made hidden the first time it is asked for.
    CommandListPanel *commandListPanel();
    // The panel's "Salvar": the memo's lines, sorted, become the list.
    void saveCommandList(const QStringList &lines);
    // The entries of the pop-up, in their order.
    QStringList commands() const;

    // ---- the completion pop-up ----
    // The "\" button: types a backslash, and opens the list when the key does not.
    void typeBackslash();
    // The chosen entry at the caret, the caret in its first "{}"; nothing when none is chosen.
    void insertChosenCommand();
    // Asks, then removes the chosen entry.
    void deleteChosenCommand();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectEditor(Editor *e);
    void editorKeyDown(Editor &e, QKeyEvent *k);
    // The keys the open pop-up takes from the editor; true when the key was dealt with.
    bool popupKey(Editor &e, QKeyEvent *k);
    bool closerKey(Editor &e, const QString &typed, int key);
    void openPopup();
    void closePopup();
    // After every change of the text or the caret: narrows the pop-up to what was typed
    // since the backslash, or closes it.
    void followCaret(Editor *e);
    // What was typed since the backslash, when the caret is still in the command's name.
    bool typedName(const Editor &e, QString &name) const;
    QString listPath(ListKind kind) const;
    void loadList(ListKind kind);
    // The list a load gave, or its failure said.
    void useLoaded(ListKind kind, LoadResult list) const;
    // The personal list read at start-up beside the window, once it is in.
    void settleStartList() const;
    void saveList();

    Workspace &m_workspace;
    std::function<void()> m_beforeKey;
    CommandPopup *m_popup;
    CommandListPanel *m_panel = nullptr; // made when first opened
    QRect m_panelPlace;
    // One character of a document, followed through the edits around it: a cursor before it
    // that text typed there pushes on, and one after it that text typed there leaves in place.
    // Deleting the character brings them together.
    struct TrackedChar
    {
        TrackedChar() = default;
        TrackedChar(QTextDocument *doc, int position);
        bool isValid() const
        {
            return !before.isNull() && after.position() - before.position() == 1;
        }
        int position() const { return before.position(); }
        QTextCursor before, after;
    };
    // While the pop-up is open: the editor it belongs to, and the backslash that opened it.
    QPointer<Editor> m_popupEditor;
    TrackedChar m_backslash;
    QString m_shownPrefix;
    // The closers the program added after an opener, with their openers.
    struct AddedCloser
    {
        TrackedChar opener, closer;
    };
    std::vector<AddedCloser> m_closers;
    // Keeps the original of "cmd.txt" before its first rewrite when reading left entries out.
    std::unique_ptr<OriginalGuard> m_originals;
    // The lists of a first run on their way to the disk, until they are there.
    std::unique_ptr<ListCopies> m_listCopies;
    // A long personal list being read at start-up, until it is in the pop-up.
    mutable QFuture<LoadResult> m_startLoad;
};

} // namespace completion
