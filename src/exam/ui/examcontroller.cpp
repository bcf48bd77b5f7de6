/*
 * Carries the exam buttons' actions from the editor or the current file to the text functions in
 * exam and hands their results back. Shuffling and variants work on the selection and do nothing
 * without one, while the answer sheet goes from file to file. The scheme number ties the variant
 * parts together: a right press steps it, the button's hint shows it and the next variant is made
 * with it.
 */
#include "exam/ui/examcontroller.h"

#include "app/dialogs.h"
#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "exam/exam.h"
#include "multifile/include.h"

#include <QDir>
#include <QMouseEvent>
#include <QTextCursor>
#include <QToolButton>

ExamController::ExamController(Workspace &workspace, QToolButton *variantButton, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_variantButton(variantButton)
{
    Q_ASSERT(m_variantButton);
    showScheme();
    // A right press on "C" chooses the next scheme; the button keeps its left click.
    m_variantButton->setContextMenuPolicy(Qt::PreventContextMenu);
    m_variantButton->installEventFilter(new ui::EventWatcher(
        QEvent::MouseButtonPress,
        [this](QEvent *e) {
            if (static_cast<QMouseEvent *>(e)->button() != Qt::RightButton)
                return false;
            nextScheme();
            return true;
        },
        m_variantButton));
}

// Runs at construction and after every step, so the hint always agrees with m_scheme.
void ExamController::showScheme()
{
    ui::setHint(m_variantButton, QStringLiteral("tp = %1").arg(m_scheme));
}

void ExamController::shuffleQuestion()
{
    if (!m_workspace.editor().textCursor().hasSelection())
        return;
    // A selection of blanks, or one whose answer group has no letter from "a" to "e", gives no
    // result and nothing is pasted.
    if (const std::optional<QString> shuffled = exam::shuffleQuestion(m_workspace.selectedText()))
        m_workspace.pasteText(*shuffled);
}

void ExamController::makeVariant()
{
    if (!m_workspace.editor().textCursor().hasSelection())
        return;
    m_workspace.pasteText(exam::variant(m_workspace.selectedText(), m_scheme));
    m_workspace.editor().setFocus();
}

void ExamController::nextScheme()
{
    m_scheme = exam::nextScheme(m_scheme);
    showScheme();
}

void ExamController::writeAnswerSheet()
{
    // The glossary lies beside the exam, and the answer sheet is written there too. A
    // document without a folder (not named yet) stands for one in the home folder.
    QString exam = m_workspace.currentFileName();
    // With the home folder put in front, folderOf below has a folder to return too, so
    // "Parcial1.tex" reads Parcial1.glo and writes I-parcia.tex in the same place.
    if (multifile::folderOf(exam).isEmpty())
        exam = QDir::homePath() + u'/' + exam;
    const QString glossary = exam::glossaryPath(exam);
    const platform::ReadResult r = platform::readTextFile(glossary);
    if (!r.ok) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo abrir «%1»: %2").arg(glossary, r.error));
        return;
    }
    const QString sheet = multifile::folderOf(exam) + exam::answerSheetName(exam);
    // The format found when reading the glossary is passed on, so the sheet is written with it.
    const QString error = platform::writeTextFile(sheet, exam::answerSheet(r.text), r.format);
    if (!error.isEmpty())
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo escribir «%1»: %2").arg(sheet, error));
}
