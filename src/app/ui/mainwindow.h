#pragma once
// The main window, the program's composition root: it lays out the toolbars, the symbol
// column, the editors and the status bar, builds the menus from the command table, makes one
// controller per feature and connects them. It holds no feature's logic or state.

#include "app/ui/commandtable.h"
#include "app/ui/toolbars.h"

#include <QDateTime>
#include <QMainWindow>
#include <functional>

class Dialogs;
class DocumentsBar;
class QSplitter;
class EditorWorkspace;
class Workspace;
namespace app {
class Options;
}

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
    // Builds the window and runs its start-up: the welcome message, the data folder, the
    // options, the lists and buttons, and the offer of what a crashed session left. It is
    // not shown yet.
    explicit MainWindow(const MainWindowSetup &setup, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the window where the last run left it (its normal geometry, maximised or not);
    // on the first start, or when the kept place does not fit the screen, maximised.
    void showAtKeptPlace();
    // Whether showAtKeptPlace maximises the window.
    bool startsMaximised() const { return m_startMaximised; }

    // Opens each file in turn as a confirmed Open would; those that fail are told about.
    void openDocuments(const QStringList &paths);
    // The data folder: "Zembra" in the user's data location.
    static QString defaultDataFolder();

    // What the features share: the editors, the text, the options, the data folder.
    Workspace &workspace() const;
    // A menu entry by its object name (such as "Vietas1"); null when there is none.
    QAction *action(const QString &name) const;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void createControllers();
    void connectOptions(); // each option's entry sets the options model and shows it
    void startUp();
    // "Sa&lir": closes every document (asking about modified ones), saves the buttons and
    // ends the program.
    void exit();
    // The window's place from the options, set before the window shows, and kept at exit.
    void restorePlace();
    void keepPlace();
    // Enables Undo and Redo, entries and buttons, as the current document allows.
    void showUndoRedo(bool canUndo, bool canRedo);

    Dialogs *m_dialogs;
    QSize m_screen;
    std::function<bool(const QString &, const QString &)> m_startProgram; // the paint program
    app::Options *m_options = nullptr;
    EditorWorkspace *m_workspace = nullptr;
    Toolbars m_bars;
    DocumentsBar *m_documentsBar = nullptr; // "Barra # 3", the open documents
    QSplitter *m_editorSplit = nullptr;     // the editors over the panels under them
    Controllers m_controllers;
    Menus m_menus;
    bool m_leaving = false; // exit has run its steps; the window may close
    bool m_startMaximised = true;
};
