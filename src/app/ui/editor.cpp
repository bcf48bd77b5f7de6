#include "app/ui/editor.h"

#include "app/ui/editoraccessible.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

Editor::Editor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("editor"));
    installEditorAccessibility();
    viewport()->setMouseTracking(true);
}

QString Editor::text(const QTextDocument *doc)
{
    return plain(doc->toRawText());
}

QString Editor::plain(const QString &fromCursor)
{
    QString s = fromCursor;
    s.replace(QChar::ParagraphSeparator, u'\n');
    s.replace(QChar::LineSeparator, u'\n');
    return s;
}

QMimeData *Editor::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(plain(textCursor().selectedText()));
    return data;
}

bool Editor::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QKeySequence pressed(k->keyCombination());
        if (m_menuKeys.contains(pressed)) {
            e->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void Editor::keyPressEvent(QKeyEvent *e)
{
    m_keyTaken = false;
    emit keyDown(e);
    if (m_keyTaken) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

namespace {

// An undo entry that does nothing either way. Qt folds typed text into the insertion just
// before it, even across the end of an edit block; the last entry of a command being no
// insertion, nothing typed after it can join it.
class StepEnd : public QAbstractUndoItem
{
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

void Editor::startUndoStep()
{
    document()->appendUndoItem(new StepEnd);
}

void Editor::keyReleaseEvent(QKeyEvent *e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    emit keyUp(e);
}

void Editor::mousePressEvent(QMouseEvent *e)
{
    QPlainTextEdit::mousePressEvent(e);
    emit mouseDown(e);
}

void Editor::mouseMoveEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseMoveEvent(e);
    emit mouseMove(e);
}

void Editor::mouseReleaseEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    emit mouseUp(e);
}

void Editor::wheelEvent(QWheelEvent *e)
{
    // The text editor would scroll faster with Ctrl; here Ctrl and the wheel zoom.
    if (e->modifiers() & Qt::ControlModifier) {
        if (const int delta = e->angleDelta().y())
            emit zoomWheel(delta);
        e->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(e);
}
