// The text conversions of the "Editar" menu: the three that rewrite the whole text, the case
// toggle and the copy as one line; and the option that converts after every paste.

#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "convert/convert.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString pasteOptionKey = QStringLiteral("Opciones/convertirAcentosAlPegar");

// Where a caret at offset p of the text before stands in the text after the changes: after
// the text inserted before it, at the start of a stretch that covered it.
qsizetype followCaret(qsizetype p, const convert::Changes &changes)
{
    qsizetype shift = 0;
    for (const convert::Change &c : changes) {
        if (c.start + c.removed <= p)
            shift += c.inserted.size() - c.removed;
        else if (c.start < p)
            return c.start + shift + c.inserted.size();
        else
            break;
    }
    return p + shift;
}

} // namespace

void MainWindow::CambiarcaracteresdeespaolaTeX1Click()
{
    const qsizetype caret = editor->textCursor().selectionStart();
    applyWholeText(convert::spanishToTex(wholeText()), caret);
}

void MainWindow::pasteConversion()
{
    const QString before = wholeText();
    const QString after = convert::spanishToTex(before);
    if (after.isSharedWith(before))
        return; // nothing to convert: the caret and the view stay as Paste left them
    const convert::Changes changes = convert::difference(before, after);
    applyChanges(changes, followCaret(editor->textCursor().position(), changes));
}

void MainWindow::CambiardeTexaWindows1Click()
{
    if (!dialogs().MessageDlg(
            QStringLiteral("¿Desea convertir el texto al formato estándar (sin macros) ?\n"
                           " Nota: Esta opción no se puede deshacer"),
            false))
        return;
    const qsizetype caret = editor->textCursor().selectionStart();
    applyWholeText(convert::texToPlain(wholeText()), caret);
}

void MainWindow::Cambiarelpuntoporcomasenlosnmeros1Click()
{
    const qsizetype caret = editor->textCursor().selectionStart();
    applyWholeText(convert::decimalComma(wholeText()), caret);
}

void MainWindow::ConvertiraMaysculaMinscula1Click()
{
    const QString s = selectedText();
    if (s.isEmpty())
        return;
    PasteViaClipboard(convert::toggleCase(s));
}

void MainWindow::Copiarcomounalnea1Click()
{
    const QString s = selectedText();
    if (s.isEmpty()) {
        dialogs().ShowMessage(QStringLiteral("Debe marcar el texto primero"));
        return;
    }
    // A copy of the user's: Paste pastes it from now on.
    QGuiApplication::clipboard()->setText(convert::asOneLine(s));
}

void MainWindow::loadConvertOptions()
{
    const QSettings view(DataFolder + QStringLiteral("/vista.ini"), QSettings::IniFormat);
    if (view.contains(pasteOptionKey))
        action(QStringLiteral("Convertiracentosalpegar1"))
            ->setChecked(view.value(pasteOptionKey).toBool());
}

void MainWindow::Convertiracentosalpegar1Click()
{
    const QString path = DataFolder + QStringLiteral("/vista.ini");
    QSettings view(path, QSettings::IniFormat); // written aside and renamed into place
    view.setValue(pasteOptionKey, action(QStringLiteral("Convertiracentosalpegar1"))->isChecked());
    view.sync();
    if (view.status() != QSettings::NoError)
        dialogs().ShowMessage(
            QStringLiteral("No se pudo escribir «%1»: la opción vale solo hasta salir.").arg(path));
}
