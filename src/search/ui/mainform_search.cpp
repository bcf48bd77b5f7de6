// The search routine, the search menu entries, the panel's replacements, and the
// selection-only mode with its remainder file.

#include "app/platform/systemreason.h"
#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "documents/session.h"
#include "search/search.h"
#include "search/ui/searchpanel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

QString notFound(const QString &text)
{
    return QStringLiteral("No se hallaron más ocurrencias de \"") + text + u'"';
}

QString invalidExpression(const search::Pattern &p)
{
    return QStringLiteral("La expresión regular «%1» no es válida (falla en la posición %2); no "
                          "se buscó ni se reemplazó nada.")
        .arg(p.text())
        .arg(p.errorOffset());
}

void select(QPlainTextEdit *editor, qsizetype start, qsizetype length)
{
    QTextCursor c = editor->textCursor();
    c.setPosition(int(start));
    c.setPosition(int(start + length), QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Search and replace

void MainWindow::BuscarClick()
{
    BuscarClick(search::Options{});
}

void MainWindow::BuscarClick(const search::Options &options)
{
    SearchPanel &p = *searchPanel;
    const QTextCursor c = editor->textCursor();
    // An expression stays what the panel says: a selection then is an occurrence it found,
    // and taken as the text looked for it would stop matching anything else.
    if (c.hasSelection() && !options.regularExpression)
        p.searchText = selectedText();
    if (p.askFlag == 0)
        p.searchText = dialogs().InputBox(QStringLiteral("Buscando texto"),
                                          QStringLiteral("Digite el texto"), p.searchText);
    p.askFlag = 0;
    const search::Pattern pattern(p.searchText, options);
    if (!pattern.isValid()) {
        dialogs().ShowMessage(invalidExpression(pattern));
        p.runningFlag = 0;
        return;
    }
    const std::optional<search::Occurrence> found =
        pattern.findIn(wholeText(), c.selectionEnd()); // the caret when nothing is selected
    if (!found) {
        if (!p.exchanging())
            dialogs().ShowMessage(notFound(p.searchText));
        p.runningFlag = 0;
        return;
    }
    if (editor->isEnabled() && editor->isVisible())
        editor->setFocus();
    select(editor, found->start, found->length);
}

void MainWindow::Buscar1Click()
{
    BuscarClick();
}

void MainWindow::Reemplazar1Click()
{
    const QTextCursor noted = editor->textCursor();
    searchPanel->open(selectedText());
    editor->setTextCursor(noted);
}

void MainWindow::replaceSelection(const QString &text)
{
    if (editor->textCursor().hasSelection())
        InsClick(text);
    editor->setFocus();
}

void MainWindow::replaceAllClick(const QString &a, const QString &b, bool exchange,
                                 const search::Options &options)
{
    SearchPanel &p = *searchPanel;
    if (exchange) {
        // Three passes over the whole text, no message; one undo step takes all back.
        const search::Exchanged r = search::exchange(
            wholeText(), a, b, options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        applyWholeText(r.text, r.caret);
        p.searchText = a;
        p.runningFlag = 0;
        editor->setFocus();
        return;
    }
    p.runningFlag = 1;
    const search::Pattern rest(a, options);
    if (!rest.isValid()) {
        dialogs().ShowMessage(invalidExpression(rest));
        p.runningFlag = 0;
        return;
    }
    // The first search, like "Buscar Próx.", looks for the selection when there is one.
    const QTextCursor c = editor->textCursor();
    const search::Pattern first =
        c.hasSelection() && !options.regularExpression
            ? search::Pattern(selectedText(), {options.caseSensitive, false})
            : rest;
    const search::Replaced r =
        search::replaceForward(wholeText(), c.selectionEnd(), first, rest, b);
    if (!r.changes.isEmpty()) {
        applyChanges(r.changes, r.caret);
        editor->setFocus();
    }
    // The search that found nothing ends the loop with its message.
    p.searchText = r.changes.isEmpty() ? first.text() : a;
    dialogs().ShowMessage(notFound(p.searchText));
    p.runningFlag = 0;
}

// ---------------------------------------------------------------------------------------
// The selection-only mode

QString MainWindow::remainderPath() const
{
    // The backup folder is this window's own (respaldo, or a numbered one beside it).
    return session().backupFolder() + QStringLiteral("/tempo01.txt");
}

bool MainWindow::tsClick(bool on)
{
    QCheckBox *ts = searchPanel->ts;
    QTextDocument *doc = editor->document();
    if (on) {
        const QTextCursor c = editor->textCursor();
        auto stayOff = [ts] {
            const QSignalBlocker block(ts);
            ts->setChecked(false);
            return false;
        };
        if (!c.hasSelection())
            return stayOff();
        const search::Split parts =
            search::split(wholeText(), c.selectionStart(), c.selectionEnd() - c.selectionStart());
        // The rest of the document is on disk before anything leaves the editor: when it
        // cannot be written, the document and the selection stay as they were.
        const QString path = remainderPath();
        QString error;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            error = QStringLiteral("no se pudo crear la carpeta «%1»")
                        .arg(QFileInfo(path).absolutePath());
        else
            error = platform::writeBytesAtomically(path, search::remainderBytes(parts.remainder));
        if (!error.isEmpty()) {
            dialogs().ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2. Se sigue "
                                                 "trabajando con todo el texto.")
                                      .arg(path, error));
            return stayOff();
        }
        editoraTag = c.selectionStart();
        setScratchClipboard(parts.stretch); // the stretch was cut to the clipboard
        QTextCursor all(doc);
        all.select(QTextCursor::Document);
        all.insertText(parts.stretch);
        // Undo never brings back the whole text while the editor holds only the stretch.
        doc->clearUndoRedoStacks();
        editor->setTextCursor(all);
        return true;
    }
    QFile file(remainderPath());
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().ShowMessage(QStringLiteral("No se pudo leer «%1»: %2. El editor conserva el "
                                             "texto seleccionado; el resto del documento sigue "
                                             "en ese archivo.")
                                  .arg(file.fileName(), platform::fileReason(file)));
        return false;
    }
    const QString remainder = search::remainderText(file.readAll());
    editora = wholeText();
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.insertText(remainder);
    all.setPosition(int(qMin<qsizetype>(editoraTag, remainder.size())));
    editor->setTextCursor(all);
    pegarClick();
    // Nor does it take the document back to the stretch alone.
    doc->clearUndoRedoStacks();
    return true;
}

void MainWindow::pegarClick()
{
    PasteViaClipboard(editora);
}

void MainWindow::tipotextoClick()
{
    QCheckBox *ts = searchPanel->ts;
    if (selectionOnlyButton->text() == u"S") {
        if (!editor->textCursor().hasSelection()) {
            dialogs().ShowMessage(QStringLiteral("Debe seleccion texto antes de usar este botón"));
            return;
        }
        tipotextoTag = editor->textCursor().selectionStart();
        ts->setChecked(true);
        if (!ts->isChecked())
            return; // not entered (told): the toggle still offers to enter
        selectionOnlyButton->setText(QStringLiteral("G"));
        ui::setHint(selectionOnlyButton, QStringLiteral("Trabajar con todo el texto"));
        return;
    }
    if (!leaveSelectionOnly())
        return;
    QTextCursor c = editor->textCursor();
    c.setPosition(qMin(tipotextoTag, editor->document()->characterCount() - 1));
    editor->setTextCursor(c);
    editor->setFocus();
}

void MainWindow::Trabajarsolocontextoseleccionado1Click()
{
    searchPanel->ts->setChecked(true);
}

void MainWindow::todotextoClick()
{
    searchPanel->ts->setChecked(false);
}

bool MainWindow::leaveSelectionOnly()
{
    QCheckBox *ts = searchPanel->ts;
    if (selectionOnlyButton->text() != u"S") {
        selectionOnlyButton->setText(QStringLiteral("S"));
        ui::setHint(selectionOnlyButton, QStringLiteral("Trabajar con solo texto seleccionado"));
    }
    if (!ts->isChecked())
        return true;
    {
        const QSignalBlocker block(ts);
        ts->setChecked(false);
    }
    return tsClick(false);
}
