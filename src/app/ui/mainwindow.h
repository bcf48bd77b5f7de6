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
#include <QPointer>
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
class QCalendarWidget;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class StatusText;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextBrowser;
class QToolButton;
namespace completion {
class CommandPopup;
}

namespace completion {
class OriginalGuard;
}
namespace search {
struct Options;
}
namespace markup {
enum class Alignment;
}
namespace convert {
struct Change;
}
class SearchPanel;
class SourceViews;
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
    // Builds the window and runs its creation steps: the welcome message, the size of the
    // completion pop-up and the start-up state (inicioClick). It is not shown yet.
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
    friend struct CompletionGlue;
    friend struct MarkupGlue;

    // ---- shared state ----
    QString DataFolder; // the data folder, without a trailing separator
    QString miclip;     // the user's saved clipboard text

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
    void mclipClick();
    // Takes the clipboard's text as the user's, unless it is a scratch copy of the program's
    // own; runs whenever the clipboard changes.
    void captureClipboard();
    // Puts text on the clipboard as a scratch copy of the program's own, marked by a private
    // format of its own, which is not taken for the user's clipboard text.
    void setScratchClipboard(const QString &text) { m_workspace->setScratchClipboard(text); }
    void Deshacer1Click();
    void Cortar1Click();
    void Copiar1Click();
    void Pegar1Click();
    void Seleccionartodo1Click();

    // ---- caret display and editor events ----
    void editorKeyDown(QKeyEvent *e);
    void editorMouseDown(QMouseEvent *e);
    void editorMouseUp(QMouseEvent *e);
    // The status text from the caret's position, at every move of the caret, whatever moved
    // it: a key, the mouse, a command, a loaded document.
    void updateCaretText();
    QString statusText() const;
    void vdClick(); // the picture of the caret's line

    // ---- view, options, window menu, help ----
    void Barrar11Click();
    void Barra21Click();
    void Barra31Click();
    void WordWrap1Click();
    void WindowTile();
    void WindowCascade();
    void WindowArrange();
    void Ayuda1Click();

    // ---- search and the selection-only mode (src/search/ui/) ----
    void BuscarClick(); // the search routine, the Parts' literal, case-sensitive search
    void BuscarClick(const search::Options &options);
    void Buscar1Click();
    void Reemplazar1Click(); // opens the panel
    void replaceSelection(const QString &text);
    void replaceAllClick(const QString &a, const QString &b, bool exchange,
                         const search::Options &options);
    // Enters or leaves the mode; false when it could not (told, the mode box then off).
    bool tsClick(bool on);
    void tipotextoClick();
    void Trabajarsolocontextoseleccionado1Click();
    void todotextoClick();
    void pegarClick(); // puts the stretch (editora) back at the caret
    // Leaves the mode, if it is on, before a command that needs the whole document; false
    // when the rest of the document could not be read back (the user has been told).
    bool leaveSelectionOnly();
    QString remainderPath() const;
    SearchPanel *searchPanel = nullptr;
    QToolButton *selectionOnlyButton = nullptr;
    int tipotextoTag = 0;     // the stretch start, for the toolbar toggle
    qsizetype editoraTag = 0; // the stretch start
    QString editora;          // the stretch while it is put back
    // ---- end search ----

    // ---- conversions (src/convert/ui/) ----
    void CambiarcaracteresdeespaolaTeX1Click();
    // The same conversion at the end of Paste: the caret stays after the pasted text.
    void pasteConversion();
    void CambiardeTexaWindows1Click();
    void Cambiarelpuntoporcomasenlosnmeros1Click();
    void ConvertiraMaysculaMinscula1Click();
    void Copiarcomounalnea1Click();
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
    // "Convertir acentos al pegar", remembered in DataFolder/vista.ini.
    void loadConvertOptions();
    void Convertiracentosalpegar1Click();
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

    // ---- completion (src/completion/ui/) ----
    void setupCompletionActions();
    // The command lists: the entries of commandPopup, always sorted; every change is saved to
    // "cmd.txt", whichever file the list came from.
    void Usandocomandospersonales1Click(); // loads "cmd.txt"
    void UsandocomandosLaTeX1Click();      // loads "clatex.txt"
    void UsandocomandosTeX1Click();        // loads "ctex.txt"
    void Agregarcomando1Click();           // asks for a command and adds it
    void Comandos1Click();                 // the list into ec; shows Panel1
    void SalvarClick();                    // the lines of ec become the list
    // The completion pop-up.
    void Button2Click();
    void cdsKeyDown(QKeyEvent *e);
    void cdsKeyUp(QKeyEvent *e);
    void cdsDblClick();
    void cdsClick();
    void cdsExit();
    void inserteClick();                // the chosen entry, the caret in its first "{}"
    void deleteSelectedCommand();       // asks, then removes the chosen entry
    QStringList commandEntries() const; // the entries of commandPopup, in their order
    // Keeps the original of "cmd.txt" before its first rewrite when reading left entries out.
    std::shared_ptr<completion::OriginalGuard> m_listOriginals;
    // ---- end completion ----

    // ---- markup (src/markup/ui/) ----
    void setupMarkupActions();
    void SpeedButton13Click();                            // "$$" display mathematics
    void SpeedButton15Click();                            // "$": \mate
    void SpeedButton15MouseDown(Qt::MouseButton pressed); // right button: its definition
    void textoClick();                                    // "T": \mbox
    void Button3Click();                                  // "{}"
    void l1Click();                                       // "(..)"
    void l2Click();                                       // "[..]"
    void l3Click();                                       // "{..}"
    void Entrecomillar1Click();
    void Saltodepgina1Click();
    void JustificarClick(markup::Alignment kind);               // left, centre, right
    int Justificar = 0;                                         // alignment kind while it runs
    void Vietas1Click();                                        // numbered list
    void EncabezadoTexto1Click();                               // a header or text file
    void Fecha1Click();                                         // shows the calendar
    void calDblClick(const QDate &date);                        // inserts the date
    void Button5Click(int button);                              // quick button 5..9
    void Button5MouseDown(int button, Qt::MouseButton pressed); // right button redefines it
    void Button1Click();                                        // bold
    void ComboBox1Click();                                      // the size chosen in tam
    void tamClick();                                            // double-click on tam
    void TipoClick();                                           // the type style chosen
    void quiteClick();                                          // removes a command
    void Comentario1Click();
    void Quitarcomentario1Click();
    // ---- end markup ----

    // ---- tables and palette (src/tables/ui/, src/palette/ui/) ----
    void setupPaletteActions();
    void Matriz1Click();                    // "Tabla/Matriz": opens the table panel
    class TablePanel *tablePanel = nullptr; // Panel3, the table and matrix panel
    // Memory buttons by number: 0 to 4 are M1 to M5 on the toolbar, 5 the hidden one.
    static constexpr int hiddenMemory = 5;
    struct MemoryButton
    {
        QString caption, hint;
    };
    MemoryButton m{QStringLiteral("M"), {}}; // the hidden memory button
    QString memoryText(int button) const;
    void setMemoryText(int button, const QString &hint);
    void mMouseDown(int button, Qt::MouseButton pressed); // the right button remembers
    void mClick(int button);                              // inserts the remembered text
    void CargbotonClick();                                // reads the button files
    void SalBotonClick();                                 // writes the button files
    // ---- end tables and palette ----

    // ---- multi-file documents and exam tools (src/multifile/ui/, src/exam/ui/) ----
    void setupExamActions();
    void Unificar1Click();
    void Exportaraunarchivo1Click();               // Ctrl+I
    void input1Click();                            // F12: opens or closes the file browser
    class FileBrowserPanel *fileBrowser = nullptr; // Panel9
    void Barajar1Click();
    void ConvertirClick(); // also "&Cambiar"
    void ConvertirMouseDown(Qt::MouseButton pressed);
    void AR1Click();
    QToolButton *variantButton = nullptr; // "C", hidden inside fileToolbar
    int variantScheme = 1;                // the scheme of the variants, its hint "tp = " k
    // ---- end multi-file documents and exam tools ----
    // ---- graphics (src/graphics/ui/) ----
    void Dibujo1Click();                            // a picture from a file as TeX code
    void Insertargrficadesdeelportapapeles1Click(); // the clipboard's picture, then Dibujo1Click
    bool GraficaClick(); // saves the clipboard's picture; false when none was saved
    void Grficaseleccionadasiesbmp1Click();     // shows the picture the selection names
    class PicturePanel *picturePanel = nullptr; // Panel8, the picture viewer
    QString PictureDialogFileName;              // where the picture dialog starts, when set
    std::function<bool(const QString &, const QString &)> m_startProgram;
    // ---- end graphics ----
    // ---- source view (src/sourceview/ui/) ----
    // Line numbers, colouring, matching brackets and spell checking of every editor.
    SourceViews *m_sourceViews = nullptr;
    SourceViews &sourceViews() const { return *m_sourceViews; }
    void startSourceView(); // the stored view options and the dictionary, once DataFolder is set
    void Nmerosdelnea1Click();
    void Resaltarlasintaxis1Click();
    void Revisarlaortografa1Click();
    void Letradeanchofijo1Click();
    // ---- end source view ----

    // ---- the features' controllers, made by createControllers ----
    // documents
    DocumentsController *m_documents = nullptr;

    // completion

    // markup and palette

    // search and conversions

    // tables, multi-file documents and exam tools

    // graphics and source view

    // editing and view

    // ---- end of controllers ----

    // ---- controls ----
    Editor *editor = nullptr;
    QFrame *fileToolbar = nullptr, *markupToolbar = nullptr, *symbolColumn = nullptr;
    DocumentsBar *documentsBar = nullptr; // "Barra # 3", the open documents
    StatusText *caretStatus = nullptr;    // the status bar's text
    completion::CommandPopup *commandPopup = nullptr;
    QFrame *Panel1 = nullptr, *Panel3 = nullptr, *Panel6 = nullptr, *Panel8 = nullptr,
           *Panel9 = nullptr;
    QPlainTextEdit *ec = nullptr, *re1 = nullptr;
    QListWidget *fl = nullptr;
    QTableWidget *matriz = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QSpinBox *sp1 = nullptr, *sp2 = nullptr;
    // The date picker, built the first time it is needed: it is costly and seldom used.
    QCalendarWidget *calendar();
    QComboBox *sizeBox = nullptr, *typeStyleBox = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *Button10 = nullptr, *Button11 = nullptr, *todas = nullptr, *Button13 = nullptr,
                *Button12 = nullptr, *Editar = nullptr, *Button14 = nullptr, *mas = nullptr,
                *Button15 = nullptr, *Button16 = nullptr, *Button17 = nullptr, *Salvar = nullptr,
                *Salir = nullptr;
    QToolButton *newButton = nullptr, *openButton = nullptr, *lastFileButton = nullptr,
                *saveButton = nullptr, *saveAsButton = nullptr, *printButton = nullptr,
                *printSetupButton = nullptr, *exitButton = nullptr, *undoButton = nullptr,
                *cutButton = nullptr, *copyButton = nullptr, *pasteButton = nullptr,
                *removeCommandButton = nullptr;
    std::array<QToolButton *, 5> quickButtons{};  // Button5..Button9
    std::array<QToolButton *, 5> memoryButtons{}; // M1..M5
    QToolButton *displayMathButton = nullptr, *inlineMathButton = nullptr, *mboxButton = nullptr,
                *sizedParenthesesButton = nullptr, *sizedBracketsButton = nullptr,
                *sizedBracesButton = nullptr, *bracesButton = nullptr, *bulletsButton = nullptr,
                *commandListButton = nullptr, *boldButton = nullptr, *alignLeftButton = nullptr,
                *centerButton = nullptr, *alignRightButton = nullptr;

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // ---- the editors: one per open document, the current one is `editor` ----
    Editor *newEditor() { return m_workspace->createEditor(); }
    QList<Editor *> editors() const { return m_workspace->editors(); }
    void connectEditor(Editor *e); // the window's handlers of a new editor
    void buildMenus();
    void buildToolbars();
    void buildSymbolColumn();
    void buildPanels();
    void setupActions();
    void connectOptions();    // the options' check marks follow the options model
    void createControllers(); // one per feature
    void loadPersonalCommands();
    // Cut or Copy in one of the text controls, keeping what it copied as the saved text.
    void copyToClipboard(QPlainTextEdit *from, void (QPlainTextEdit::*copy)());

    Dialogs *m_dialogs;
    QSize m_screen;
    std::array<QToolButton *, 23> m_symbols{};
    // While Cut or Copy runs: the selection they put on the clipboard, which becomes the
    // saved clipboard text when the clipboard takes it, without reading the clipboard back.
    std::optional<QString> m_copying;
    QPointer<QTextBrowser> m_help;
    QHash<QString, QAction *> m_actions; // menu entries by object name
    QCalendarWidget *m_cal = nullptr;
    QDate m_startDate;      // the calendar opens on the day the program started
    bool m_leaving = false; // FileExit has run its steps; the window may close
};
