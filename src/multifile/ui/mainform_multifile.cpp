// Multi-file documents: "Unificar" merges the definitions of the document's first \input
// file into it, "Exportar a un archivo" puts the selection into a file of its own, and F12
// opens the file browser panel.

#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "documents/session.h"
#include "multifile/include.h"
#include "multifile/ui/filebrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

void MainWindow::Unificar1Click()
{
    const QString master = multifile::toCrLf(Editor::text(editor->document()), false);
    const std::optional<QString> name = multifile::includedName(master);
    if (!name)
        return;
    const QString path = multifile::includedPath(currentFileName(), *name, QDir::homePath());
    const platform::ReadResult included = platform::readTextFile(path);
    if (!included.ok) {
        // The master is left as it was: text, caret and undo steps.
        dialogs().ShowMessage(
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
    applyWholeText(merged, editor->textCursor().selectionStart());
}

void MainWindow::Exportaraunarchivo1Click()
{
    // The dialog starts in the folder of the last document opened or named.
    QString folder = multifile::folderOf(m_workspace->lastChosenFile());
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (!editor->textCursor().hasSelection())
        return;
    const std::optional<QString> chosen = dialogs().saveFile(
        QStringLiteral("Exportar a un archivo"), folder, QStringLiteral("Archivo tEx (*.tex)"));
    if (!chosen)
        return;
    QString file = *chosen;
    if (!QFileInfo(file).fileName().contains(u'.'))
        file += QStringLiteral(".tex");
    // Written before the selection is taken out: a file that cannot be written leaves the
    // text in the document. It keeps the document's encoding and line ends.
    const QString error = platform::writeTextFile(file, multifile::exportedText(selectedText()),
                                                  session().currentDocument().format);
    if (!error.isEmpty()) {
        dialogs().ShowMessage(
            QStringLiteral("No se pudo escribir «%1»: %2. El texto sigue en el documento.")
                .arg(file, error));
        return;
    }
    // The \input line replaces the selection in one undo step.
    InsClick(QStringLiteral("\\input{") + multifile::inputName(file) + u'}');
}

void MainWindow::input1Click()
{
    fileBrowser->input1Click();
}
