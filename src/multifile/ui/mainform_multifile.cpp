// Multi-file documents: "Unificar" merges the definitions of the document's first \input
// file into it, "Exportar a un archivo" puts the selection into a file of its own, and F12
// opens the file browser panel.

#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "app/ui/mainform.h"
#include "documents/session.h"
#include "multifile/include.h"
#include "multifile/ui/filebrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

void TMainForm::Unificar1Click()
{
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    const QString master = multifile::toCrLf(text, false);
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

    // Only the part that differs is replaced, as one undo step; the caret keeps its offset.
    const int caret = editor->textCursor().selectionStart();
    qsizetype head = 0;
    while (head < text.size() && head < merged.size() && text.at(head) == merged.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < text.size() - head && tail < merged.size() - head &&
           text.at(text.size() - 1 - tail) == merged.at(merged.size() - 1 - tail))
        ++tail;
    QTextCursor c(editor->document());
    c.beginEditBlock();
    c.setPosition(int(head));
    c.setPosition(int(text.size() - tail), QTextCursor::KeepAnchor);
    c.insertText(merged.mid(head, merged.size() - head - tail));
    editor->startUndoStep();
    c.endEditBlock();
    c.setPosition(qMin(caret, editor->document()->characterCount() - 1));
    editor->setTextCursor(c);
}

void TMainForm::Exportaraunarchivo1Click()
{
    // The dialog starts in the folder of the last document opened or named.
    QString folder = multifile::folderOf(OpenDialogFileName);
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

void TMainForm::input1Click()
{
    fileBrowser->input1Click();
}
