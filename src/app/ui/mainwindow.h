#pragma once
// The main window: the editor, the menus, the two toolbars, the symbol column and the
// hidden panels. Its handlers keep the window's own names; each subsystem's handlers live
// in that subsystem's ui/ folder (mainform_<subsystem>.cpp).

#include "app/dialogs.h"
#include "app/edit.h"
#include "app/platform/textfile.h"
#include "app/ui/editorworkspace.h"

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
    void setupDocumentsActions();
    // The open documents: names, modified states, the current one (read only).
    const documents::Session &session() const;
    QString currentFileName() const;
    bool isDocumentModified() const;
    // A note in the status bar that never takes the keyboard.
    void showNote(const QString &text) { m_workspace->note(text); }
    QString noteText() const { return m_workspace->noteText(); }
    // False when the user keeps a document open (or cancels).
    bool closeAllDocuments();
    // The file commands. Those that give a bool tell whether the step was done.
    void Nuevo1Click();
    void Abrir1Click();
    bool Salvar1Click();
    bool Salvecomo1Click();
    void Imprima1Click();
    void Configurarimpresora1Click();
    void Ultimoarchivousado1Click();
    // The steps of a confirmed Open for a chosen name, once the document left is entered.
    void openChosen(const QString &path);
    // The editor's change handler: the size advice, the placeholder name, the caption and
    // the modified state. Reads the document's counts only, never its whole text.
    void editorChange();
    // The open-documents list: enter the current document and write its backup copy, write
    // the backup copy of one name, pick an entry (click, then change), close the current one.
    void ActArchClick();
    void SalveClick(const QString &name);
    void larchClick();
    void larchChange(int index);
    bool CerrarClick();
    QString OpenDialogFileName; // the file the open dialog shows chosen
    QPrinter &printer();        // kept between Print setup and Print
    // The folder a file dialog starts in: the current document's, else the one last used
    // in that dialog, else the home folder.
    QString dialogFolder(const QString &lastUsed) const;
    // ---- end documents ----


    // ---- graphics (src/graphics/ui/) ----
    std::function<bool(const QString &, const QString &)> m_startProgram; // the paint program
    // ---- end graphics ----
    // ---- source view (src/sourceview/ui/) ----
    // ---- end source view ----

    // ---- the features' controllers, made by createControllers ----
    // documents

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
    QFrame *fileToolbar = nullptr, *markupToolbar = nullptr, *documentsBar = nullptr,
           *symbolColumn = nullptr;
    QComboBox *documentList = nullptr, *sizeBox = nullptr, *typeStyleBox = nullptr;
    QPushButton *closeDocumentButton = nullptr;
    QLineEdit *documentFlags = nullptr;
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
    void connectEditor(Editor *e); // the window's handlers of a new editor
    // ---- documents ----
    struct DocumentsState; // the session and one text document per open document
    std::shared_ptr<DocumentsState> m_docs;
    void startDocuments(); // the backup folder and the session, at start-up
    void recoverSession(); // offers back what a session that did not end left
    void endDocuments();   // at the window's end
    void
    showSession(); // the caption, documentList, documentFlags and saveButton follow the session
    void writeSessionRecord();
    Editor *editorOf(quint64 id); // the editor of that document, made when first needed
    QTextDocument *textOf(quint64 id);
    void showText(quint64 id); // its editor becomes the one shown, its caret and view kept
    void dropText(quint64 id);
    Dialogs::Answer askToSave();
    void closeCurrentDocument();
    void showNoDocument(); // a new unnamed document, nothing modified
    void writeLastUsed(const QString &name);
    // Writes the editor's text to name in format and gives back the bytes written; nothing
    // when the write failed (told) or the user declined a change of encoding.
    std::optional<QByteArray> writeDocument(const QString &name, platform::TextFormat &format);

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
