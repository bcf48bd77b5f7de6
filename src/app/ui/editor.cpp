#include "app/ui/editor.h"

#include "app/ui/editoraccessible.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>

Editor::Editor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("editor"));
    installEditorAccessibility();
    viewport()->setMouseTracking(true);
}

namespace {

// The document's separators become line ends in one pass, in place: a text of megabytes is
// neither scanned twice nor copied when nothing else holds it.
void turnSeparatorsIntoLineEnds(QString &s)
{
    const auto separator = [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    const QChar *begin = s.constData();
    const qsizetype first = std::find_if(begin, begin + s.size(), separator) - begin;
    if (first == s.size())
        return;
    QChar *d = s.data();
    for (qsizetype i = first, n = s.size(); i < n; ++i) {
        if (separator(d[i]))
            d[i] = u'\n';
    }
}

} // namespace

QString Editor::text(const QTextDocument *doc)
{
    QString s = doc->toRawText();
    turnSeparatorsIntoLineEnds(s);
    return s;
}

QString Editor::plain(const QString &fromCursor)
{
    QString s = fromCursor;
    turnSeparatorsIntoLineEnds(s);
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
