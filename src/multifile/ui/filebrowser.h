#pragma once
// The file browser panel ("Panel9"), laid over the editor: the ".tex" files of the last
// document's folder in the list fl, the one chosen shown and edited in the preview re1,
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

    // ---- handlers, by the names of the panel's controls ----
    void input1Click();   // F12: reads the folder again and shows the panel, or hides it
    void flClick();       // a file chosen in the list: shown in the preview
    void flDblClick();    // a double click: "Insertar"
    bool Button15Click(); // "Insertar": saves the preview, inserts the \input line, hides
    void Button16Click(); // "Salir"
    bool Button17Click(); // "Salvar": writes the preview to its file; false when it cannot
    void Panel9Exit();    // the focus left the panel for the window: asks, then hides
    void re1KeyUp();      // any key released in the preview marks it changed

    QString folder() const { return m_folder; } // the folder listed, ending with "/"
    QString previewedFile() const { return m_previewed; }
    bool previewChanged() const { return m_changed; }

    QListWidget *fl = nullptr;
    QPlainTextEdit *re1 = nullptr;
    QPushButton *Button15 = nullptr, *Button16 = nullptr, *Button17 = nullptr;

private:
    // When the preview changed: asks whether to save it; "Sí" saves, "No" forgets the change.
    void askToSaveChanges();
    QString selectedPath() const; // empty when no file is chosen
    void readFolder();

    Dialogs &m_dialogs;
    InsertText m_insert;
    FileName m_lastDocument;
    QString m_folder;
    QString m_previewed;           // the file in the preview; empty until one is shown
    platform::TextFormat m_format; // the previewed file's, kept when it is written back
    bool m_changed = false;        // a key was released in the preview since it was read or saved
};
