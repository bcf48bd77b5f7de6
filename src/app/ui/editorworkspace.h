#pragma once
// The workspace of one window: a stack of editors (one per open document, the current one
// shown), the status note, and the services the window's features register. Tests build one
// without a window.

#include "app/ui/workspace.h"

#include <functional>

class QLabel;
class QStackedWidget;

class EditorWorkspace : public Workspace
{
    Q_OBJECT
public:
    struct Setup
    {
        Dialogs *dialogs = nullptr;
        app::Options *options = nullptr;
        QWidget *area = nullptr; // the parent of the editors and the panels
        QSize screen{1024, 768};
        std::function<QDateTime()> now; // empty: the system clock
    };
    // Makes the first editor, shown.
    explicit EditorWorkspace(const Setup &setup, QObject *parent = nullptr);

    // The widget that holds the editors, for the window's layout.
    QStackedWidget *editorStack() const { return m_stack; }
    // The status note, for the window's status bar.
    QLabel *noteLabel() const { return m_note; }
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }

    // The services the features offer each other; the window sets them.
    std::function<QString()> currentFileNameService;
    std::function<QString()> lastChosenFileService;
    std::function<QString(const QString &)> dialogFolderService;
    std::function<bool()> leaveSelectionOnlyService;

    Editor &editor() const override { return *m_current; }
    QList<Editor *> editors() const override;
    Editor *createEditor() override;
    void showEditor(Editor *e) override;
    void removeEditor(Editor *e) override;

    QString selectedText() const override;
    QString wholeText() const override;
    void applyEdit(const app::Edit &e) override;
    void insertText(const QString &t) override;
    void pasteText(const QString &t) override;
    void applyWholeText(const QString &after, qsizetype caret) override;
    void applyChanges(const QList<convert::Change> &changes, qsizetype caret,
                      bool joinPrevious = false) override;
    void setScratchClipboard(const QString &text) override;

    Dialogs &dialogs() const override { return *m_dialogs; }
    app::Options &options() const override { return *m_options; }
    void note(const QString &text) override;
    QString noteText() const override;
    QString dataFolder() const override { return m_dataFolder; }
    QDateTime now() const override;
    QSize screenSize() const override { return m_screen; }
    QWidget *panelArea() const override { return m_area; }

    QString currentFileName() const override;
    QString lastChosenFile() const override;
    QString dialogFolder(const QString &lastUsed) const override;
    bool leaveSelectionOnly() override;

    // The menus' shortcuts, which no editor takes for itself.
    void setMenuShortcuts(const QList<QKeySequence> &keys);

    // Whether the clipboard's data is a scratch copy of the program's own.
    static bool isScratch(const class QMimeData *data);

private:
    // A document open only for reading takes no command's edit: says so and answers true.
    bool refusesEdits();

    Dialogs *m_dialogs;
    app::Options *m_options;
    QWidget *m_area;
    QSize m_screen;
    std::function<QDateTime()> m_now;
    QStackedWidget *m_stack;
    QLabel *m_note;
    Editor *m_current = nullptr;
    QString m_dataFolder;
    QList<QKeySequence> m_menuKeys;
};
