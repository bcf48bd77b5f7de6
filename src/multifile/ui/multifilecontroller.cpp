#include "multifile/ui/multifilecontroller.h"

#include "app/dialogs.h"
#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "multifile/include.h"
#include "multifile/ui/filebrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

MultiFileController::MultiFileController(Workspace &workspace, DocumentFormat documentFormat,
                                         QObject *parent)
    : QObject(parent), m_workspace(workspace), m_documentFormat(std::move(documentFormat))
{
}

void MultiFileController::startUp(const app::StartupLayout &layout)
{
    m_browserPlace = layout.fileBrowser;
    m_placed = true;
    if (m_browser)
        m_browser->startUp(m_browserPlace);
}

FileBrowserPanel *MultiFileController::fileBrowser()
{
    if (!m_browser) {
        m_browser = new FileBrowserPanel(
            m_workspace.dialogs(), [this](const QString &t) { m_workspace.insertText(t); },
            [this] { return m_workspace.lastChosenFile(); }, m_workspace.panelArea());
        m_browser->hide();
        if (m_placed)
            m_browser->startUp(m_browserPlace);
    }
    return m_browser;
}

void MultiFileController::unifyIncludedFile()
{
    Editor &editor = m_workspace.editor();
    const QString master = multifile::toCrLf(Editor::text(editor.document()), false);
    const std::optional<QString> name = multifile::includedName(master);
    if (!name)
        return;
    const QString path =
        multifile::includedPath(m_workspace.currentFileName(), *name, QDir::homePath());
    const platform::ReadResult included = platform::readTextFile(path);
    if (!included.ok) {
        // The master is left as it was: text, caret and undo steps.
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo abrir «%1»: %2").arg(path, included.error));
        return;
    }
    // The editor takes the merged text as it reads a file: CR LF, and a carriage return
    // alone, end a line.
    QString merged = multifile::unify(master, multifile::toCrLf(included.text, true), path);
    merged.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    merged.replace(u'\r', u'\n');

    // Only the stretches that differ are replaced, as one undo step; the caret keeps its
    // offset and the view stays where it was.
    m_workspace.applyWholeText(merged, editor.textCursor().selectionStart());
}

void MultiFileController::exportSelection()
{
    // The dialog starts in the folder of the last document opened or named.
    QString folder = multifile::folderOf(m_workspace.lastChosenFile());
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (!m_workspace.editor().textCursor().hasSelection())
        return;
    Dialogs &dialogs = m_workspace.dialogs();
    const std::optional<QString> chosen = dialogs.saveFile(
        QStringLiteral("Exportar a un archivo"), folder, QStringLiteral("Archivo tEx (*.tex)"));
    if (!chosen)
        return;
    QString file = *chosen;
    if (!QFileInfo(file).fileName().contains(u'.'))
        file += QStringLiteral(".tex");
    // Written before the selection is taken out: a file that cannot be written leaves the
    // text in the document. It keeps the document's encoding and line ends.
    const QString error = platform::writeTextFile(
        file, multifile::exportedText(m_workspace.selectedText()), m_documentFormat());
    if (!error.isEmpty()) {
        dialogs.ShowMessage(
            QStringLiteral("No se pudo escribir «%1»: %2. El texto sigue en el documento.")
                .arg(file, error));
        return;
    }
    // The \input line replaces the selection in one undo step.
    m_workspace.insertText(QStringLiteral("\\input{") + multifile::inputName(file) + u'}');
}

void MultiFileController::toggleFileBrowser()
{
    fileBrowser()->toggle();
}

QPlainTextEdit *MultiFileController::shownPreview() const
{
    return m_browser ? m_browser->shownPreview() : nullptr;
}
