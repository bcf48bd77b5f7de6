// Exam tools behind their hidden entries: "&Barajar" shuffles a multiple-choice question,
// the button "C" ("&Cambiar") makes a letter-renaming variant of the selection and "AR"
// writes the answer sheet from the exam's glossary.

#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "exam/exam.h"
#include "multifile/include.h"

#include <QDir>
#include <QMouseEvent>
#include <QTextCursor>
#include <QToolButton>

void MainWindow::setupExamActions()
{
    // A right press on "C" chooses the next scheme; the button keeps its left click.
    variantButton->setContextMenuPolicy(Qt::PreventContextMenu);
    variantButton->installEventFilter(new ui::EventWatcher(
        QEvent::MouseButtonPress,
        [this](QEvent *e) {
            ConvertirMouseDown(static_cast<QMouseEvent *>(e)->button());
            return static_cast<QMouseEvent *>(e)->button() == Qt::RightButton;
        },
        variantButton));
}

void MainWindow::Barajar1Click()
{
    if (!editor->textCursor().hasSelection())
        return;
    if (const std::optional<QString> shuffled = exam::shuffleQuestion(selectedText()))
        PasteViaClipboard(*shuffled);
}

void MainWindow::ConvertirClick()
{
    if (!editor->textCursor().hasSelection())
        return;
    PasteViaClipboard(exam::variant(selectedText(), variantScheme));
    editor->setFocus();
}

void MainWindow::ConvertirMouseDown(Qt::MouseButton pressed)
{
    if (pressed != Qt::RightButton)
        return;
    variantScheme = exam::nextScheme(variantScheme);
    ui::setHint(variantButton, QStringLiteral("tp = %1").arg(variantScheme));
}

void MainWindow::AR1Click()
{
    // The glossary lies beside the exam, and the answer sheet is written there too. A
    // document without a folder (not named yet) stands for one in the home folder.
    QString exam = currentFileName();
    if (multifile::folderOf(exam).isEmpty())
        exam = QDir::homePath() + u'/' + exam;
    const QString glossary = exam::glossaryPath(exam);
    const platform::ReadResult r = platform::readTextFile(glossary);
    if (!r.ok) {
        dialogs().ShowMessage(QStringLiteral("No se pudo abrir «%1»: %2").arg(glossary, r.error));
        return;
    }
    const QString sheet = multifile::folderOf(exam) + exam::answerSheetName(exam);
    const QString error = platform::writeTextFile(sheet, exam::answerSheet(r.text), r.format);
    if (!error.isEmpty())
        dialogs().ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2").arg(sheet, error));
}
