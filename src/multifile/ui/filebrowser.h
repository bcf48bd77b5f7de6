#pragma once
// The file browser panel, laid over the editor: the ".tex" files of the last
// document's folder in its list, the one chosen shown and edited in the preview,
// "Salvar" to write it back and "Insertar" to put its \input line into the document.

#include "app/platform/textfile.h"

#include <QFrame>
#include <functional>

class Dialogs;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class FileBrowserPanel : public QFrame
{
    Q_OBJECT
public:
    // insert puts a text at the editor's caret; lastDocument gives the name of the document
    // last opened or named, whose folder the list shows.
    using InsertText = std::function<void(const QString &)>;
    using FileName = std::function<QString()>;
    FileBrowserPanel(Dialogs &dialogs, InsertText insert, FileName lastDocument,
                     QWidget *parent = nullptr);

    // The start-up state: the panel's place and its controls' within it, hidden on top.
    void startUp(const QRect &geometry);
    void toggle(); // F12: reads the folder again and shows the panel, or hides it

    QString folder() const { return m_folder; } // the folder listed, ending with "/"
    QString previewedFile() const { return m_previewed; }
    bool previewChanged() const { return m_changed; }
    // The preview while the panel is shown, for the window's Cut, Copy and Paste; null when
    // the panel is hidden.
    QPlainTextEdit *shownPreview() const;

private:
    void previewChosenFile();  // a file chosen in the list: shown in the preview
    void insertChosenFile();   // a double click: "Insertar"
    bool insertInputLine();    // "Insertar": saves the preview, inserts the \input line, hides
    bool savePreview();        // "Salvar": writes the preview to its file; false when it cannot
    void leave();              // the focus left the panel for the window: asks, then hides
    void markPreviewChanged(); // a key released in the preview, or a change of its text
    // When the preview changed: asks whether to save it; "Sí" saves, "No" forgets the change.
    void askToSaveChanges();
    QString selectedPath() const; // empty when no file is chosen
    void readFolder();

    QListWidget *m_files = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QPushButton *m_insertButton = nullptr, *m_closeButton = nullptr, *m_saveButton = nullptr;

    Dialogs &m_dialogs;
    InsertText m_insert;
    FileName m_lastDocument;
    QString m_folder;
    QString m_previewed;           // the file in the preview; empty until one is shown
    platform::TextFormat m_format; // the previewed file's, kept when it is written back
    // A key was released in the preview, or its text changed, since it was read or saved.
    bool m_changed = false;
    bool m_loading = false; // a file is being read into the preview
};
