#pragma once
// Multi-file documents: "Unificar" merges the definitions of the document's first \input
// file into it, "Exportar a un archivo" (Ctrl+I) puts the selection into a file of its own,
// and "\input{??}" (F12) opens or closes the file browser panel.

#include "app/platform/textfile.h"

#include <QObject>
#include <QRect>
#include <functional>

class FileBrowserPanel;
class QPlainTextEdit;
class Workspace;
namespace app {
struct StartupLayout;
}

class MultiFileController : public QObject
{
    Q_OBJECT
public:
    // documentFormat gives the current document's encoding and line ends, which an exported
    // file keeps. The file browser is made over the workspace's panel area, hidden, when it
    // is first asked for.
    using DocumentFormat = std::function<platform::TextFormat()>;
    MultiFileController(Workspace &workspace, DocumentFormat documentFormat,
                        QObject *parent = nullptr);

    // The file browser's place at start-up.
    void startUp(const app::StartupLayout &layout);
    // The file browser, made the first time it is asked for ("\input{??}" opens it).
    FileBrowserPanel *fileBrowser();

    void unifyIncludedFile(); // "Unificar"
    void exportSelection();   // "Exportar a un archivo"
    void toggleFileBrowser(); // "\input{??}"
    // The file browser's preview while the browser is shown, where the window's Cut, Copy
    // and Paste act then; null while it is hidden.
    QPlainTextEdit *shownPreview() const;

private:
    Workspace &m_workspace;
    DocumentFormat m_documentFormat;
    FileBrowserPanel *m_browser = nullptr;
    QRect m_browserPlace; // from the start-up layout
    bool m_placed = false;
};
