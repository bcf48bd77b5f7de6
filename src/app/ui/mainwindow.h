#pragma once
// The main window: the editor, the menus, the two toolbars, the symbol column and the
// hidden panels. Its handlers keep the window's own names; each subsystem's handlers live
// in that subsystem's ui/ folder (mainform_<subsystem>.cpp).

#include "app/dialogs.h"
#include "app/edit.h"
#include "app/platform/textfile.h"
#include "app/ui/editorworkspace.h"
#include "documents/ui/documentsbar.h"

#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

class Editor;
class QTextDocument;
class QStackedWidget;
namespace documents {
class Session;
}
namespace app {
class Options;
}
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
namespace completion {
class CompletionController;
}
namespace convert {
struct Change;
}
class GraphicsController;
class SourceViewController;
class DocumentsController;

// What the window needs from outside; tests give their own.
struct MainWindowSetup
{
    Dialogs *dialogs = nullptr;
    QSize screen;                   // empty: the primary screen's geometry
    std::function<QDateTime()> now; // empty: the system clock
    // Starts a program on a file without waiting (an empty program: the desktop's default
    // program for the file); empty: a process of its own.
    std::function<bool(const QString &program, const QString &file)> startProgram;
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the window and runs its creation steps: the welcome message and the start-up
    // state (inicioClick). It is not shown yet.
    explicit MainWindow(const MainWindowSetup &setup, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens each file in turn as a confirmed Open would; those that fail are told about.
    void openDocuments(const QStringList &paths);
    // The folder inicioClick makes DataFolder: "Zembra" in the user's data location.
    static QString defaultDataFolder();

    // Everything below is the window's own. Tests and benchmarks reach it through
    // MainFormAccess (app/ui/mainformaccess.h), the one class allowed to.
private:
    friend class MainFormAccess;

    // ---- shared state ----
    QString DataFolder; // the data folder, without a trailing separator

    Dialogs &dialogs() const { return *m_dialogs; }
    QDateTime now() const { return m_workspace->now(); }
    QSize screenSize() const { return m_screen; }
    // A menu entry by its object name (such as "Vietas1"); null when there is none.
    QAction *action(const QString &name) const;
    // The symbol-column button symbolButton<n>, n from 4 to 26.
    QToolButton *symbolButton(int n) const;

    // ---- the workspace the features reach the window through ----
    app::Options *m_options = nullptr;
    EditorWorkspace *m_workspace = nullptr;
    Workspace &workspace() const { return *m_workspace; }
    app::Options &options() const { return *m_options; }

    // ---- text of the editor (the workspace's) ----
    QString selectedText() const { return m_workspace->selectedText(); }
    void applyEdit(const app::Edit &e) { m_workspace->applyEdit(e); }

    // ---- start-up ----
    void FormCreate();
    void inicioClick();

    // ---- insertion and clipboard ----
    void InsClick(const QString &t) { m_workspace->insertText(t); }
    void PasteViaClipboard(const QString &t) { m_workspace->pasteText(t); }
    // Puts text on the clipboard as a scratch copy of the program's own, marked by a private
    // format of its own, which is not taken for the user's clipboard text.
    void setScratchClipboard(const QString &text) { m_workspace->setScratchClipboard(text); }


    // ---- search and the selection-only mode (src/search/ui/) ----
    // The documents' commands leave the mode first through the workspace's service.
    bool leaveSelectionOnly() { return m_workspace->leaveSelectionOnly(); }
    // ---- end search ----

    // ---- conversions (src/convert/ui/) ----
    // The whole text, '\n' line ends, as the document holds it.
    QString wholeText() const { return m_workspace->wholeText(); }
    // Turns the editor's text into after as one undo step, editing only the stretches that
    // differ; the view stays where it was and the caret goes to caret (clamped).
    void applyWholeText(const QString &after, qsizetype caret)
    {
        m_workspace->applyWholeText(after, caret);
    }
    void applyChanges(const QList<convert::Change> &changes, qsizetype caret)
    {
        m_workspace->applyChanges(changes, caret);
    }
    // ---- end conversions ----

    // ---- leaving ----
    // "Sa&lir": closes every document (asking about modified ones), saves the buttons and
    // ends the program.
    void FileExit();

    // ---- documents (src/documents/ui/) ----
    // The open documents, for the other features' handlers (read only).
    const documents::Session &session() const;
    QString currentFileName() const { return m_workspace->currentFileName(); }
    QString dialogFolder(const QString &lastUsed) const
    {
        return m_workspace->dialogFolder(lastUsed);
    }
    // A note in the status bar that never takes the keyboard.
    void showNote(const QString &text) { m_workspace->note(text); }
    QString noteText() const { return m_workspace->noteText(); }
    // ---- end documents ----


    // ---- graphics (src/graphics/ui/) ----
    std::function<bool(const QString &, const QString &)> m_startProgram; // the paint program
    // ---- end graphics ----
    // ---- source view (src/sourceview/ui/) ----
    // ---- end source view ----

    // ---- the features' controllers, made by createControllers ----
    // documents
    DocumentsController *m_documents = nullptr;

    // completion
    completion::CompletionController *m_completion = nullptr;

    // markup and palette
    class MarkupController *m_markup = nullptr;
    class PaletteController *m_palette = nullptr;

    // search and conversions
    class SearchController *m_search = nullptr;
    class ConvertController *m_convert = nullptr;

    // tables, multi-file documents and exam tools
    class TableController *m_tables = nullptr;
    class MultiFileController *m_multiFile = nullptr;
    class ExamController *m_exam = nullptr;

    // graphics and source view
    GraphicsController *m_graphics = nullptr;
    SourceViewController *m_sourceView = nullptr;

    // editing and view
    class EditController *m_edit = nullptr;
    class ViewController *m_view = nullptr;

    // ---- end of controllers ----

    // ---- controls ----
    Editor *editor = nullptr;
    QFrame *fileToolbar = nullptr, *markupToolbar = nullptr, *symbolColumn = nullptr;
    DocumentsBar *documentsBar = nullptr; // "Barra # 3", the open documents
    QComboBox *sizeBox = nullptr, *typeStyleBox = nullptr;
    QToolButton *newButton = nullptr, *openButton = nullptr, *lastFileButton = nullptr,
                *saveButton = nullptr, *saveAsButton = nullptr, *printButton = nullptr,
                *printSetupButton = nullptr, *exitButton = nullptr, *undoButton = nullptr,
                *cutButton = nullptr, *copyButton = nullptr, *pasteButton = nullptr,
                *removeCommandButton = nullptr;
    std::array<QToolButton *, 5> quickButtons{};  // "%" .. "\"": shown by PaletteController
    std::array<QToolButton *, 5> memoryButtons{}; // M1..M5: shown by PaletteController
    QToolButton *displayMathButton = nullptr, *inlineMathButton = nullptr, *mboxButton = nullptr,
                *sizedParenthesesButton = nullptr, *sizedBracketsButton = nullptr,
                *sizedBracesButton = nullptr, *bracesButton = nullptr, *bulletsButton = nullptr,
                *commandListButton = nullptr, *boldButton = nullptr, *alignLeftButton = nullptr,
                *centerButton = nullptr, *alignRightButton = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // ---- the editors: one per open document, the current one is `editor` ----
    Editor *newEditor() { return m_workspace->createEditor(); }
    QList<Editor *> editors() const { return m_workspace->editors(); }
    void buildMenus();
    void buildToolbars();
    void buildSymbolColumn();
    void setupActions();
    void connectOptions();    // the options' check marks follow the options model
    void createControllers(); // one per feature

    Dialogs *m_dialogs;
    QSize m_screen;
    std::array<QToolButton *, 23> m_symbols{};
    QHash<QString, QAction *> m_actions; // menu entries by object name
    bool m_leaving = false;              // FileExit has run its steps; the window may close
};
