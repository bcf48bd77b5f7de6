#include "app/ui/editor.h"

#include "app/platform/processend.h"
#include "app/platform/textfile.h"
#include "app/softbreaks.h"
#include "app/ui/editoraccessible.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

Editor::Editor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("editor"));
    installEditorAccessibility();
    viewport()->setMouseTracking(true);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &Editor::keepCaretOffMarks);
}

Editor::~Editor()
{
    // At the process's end the text it holds, a layout for each of its lines, is left to the
    // process, which gives its memory back at once: freeing a large one piece by piece is
    // most of what closing the window would take. Its undo steps and marks go with it.
    if (platform::processEnding()) {
        if (QTextDocument *doc = document(); doc && doc->parent() == this)
            doc->setParent(nullptr);
    }
}

namespace {

// The documents held in pieces. Asked at every key and for every block painted, so a plain
// set, empty in nearly every run, where a property lookup by name would cost a string search.
QSet<const QTextDocument *> &documentsInPieces()
{
    static QSet<const QTextDocument *> documents;
    return documents;
}

// Whether a block ends with a piece's mark, the break after it belonging to no file.
bool endsPiece(const QTextBlock &b)
{
    return b.length() >= 2 && b.next().isValid() &&
           b.document()->characterAt(b.position() + b.length() - 2) == app::pieceMark;
}

int countMarks(const QTextDocument *doc)
{
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        n += endsPiece(b);
    return n;
}

} // namespace

QString Editor::text(const QTextDocument *doc)
{
    QString s = doc->toRawText();
    platform::separatorsToLineEnds(s);
    return hasPieces(doc) ? app::withoutPieces(s) : s;
}

QString Editor::selectedText(const QTextCursor &c)
{
    const QString s = plain(c.selectedText());
    return hasPieces(c.document()) ? app::withoutPieces(s) : s;
}

void Editor::setFileText(const QString &text)
{
    const bool pieces = app::needsPieces(text);
    QTextDocument *doc = document();
    if (pieces && !documentsInPieces().contains(doc)) {
        documentsInPieces().insert(doc);
        connect(doc, &QObject::destroyed, [doc] { documentsInPieces().remove(doc); });
    } else if (!pieces) {
        documentsInPieces().remove(doc);
    }
    setPlainText(pieces ? app::withPieces(text) : text);
    m_marks = pieces ? countMarks(document()) : 0;
    m_lastPosition = textCursor().position();
}

bool Editor::hasPieces(const QTextDocument *doc)
{
    const QSet<const QTextDocument *> &in = documentsInPieces();
    return !in.isEmpty() && in.contains(doc);
}

qsizetype Editor::textOffset(const QTextDocument *doc, int position)
{
    if (!hasPieces(doc))
        return position;
    qsizetype offset = position;
    for (QTextBlock b = doc->begin(); b.isValid() && b.position() <= position; b = b.next()) {
        if (!endsPiece(b))
            continue;
        const int mark = b.position() + b.length() - 2;
        if (mark < position)
            offset -= mark + 1 < position ? 2 : 1;
    }
    return offset;
}

int Editor::position(const QTextDocument *doc, qsizetype offset)
{
    if (!hasPieces(doc))
        return int(offset);
    qsizetype skipped = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (!endsPiece(b))
            continue;
        const int mark = b.position() + b.length() - 2;
        if (offset <= mark - skipped)
            break;
        skipped += 2;
    }
    return int(offset + skipped);
}

int Editor::lineOf(const QTextBlock &block)
{
    if (!hasPieces(block.document()))
        return block.blockNumber();
    int line = 0;
    for (QTextBlock b = block.document()->begin(); b.isValid() && b != block; b = b.next())
        line += !endsPiece(b);
    return line;
}

bool Editor::continuesLine(const QTextBlock &block)
{
    return hasPieces(block.document()) && block.previous().isValid() && endsPiece(block.previous());
}

Editor::TextChange Editor::textChange(int position, int removed, int added)
{
    if (!hasPieces(document()))
        return {position, removed};
    // The marks before the change stand where they stood; those it removed are the count
    // missing now, less those it brought (an undo puts pieces back).
    const int now = countMarks(document());
    int brought = 0;
    for (QTextBlock b = document()->findBlock(position);
         b.isValid() && b.position() <= position + added; b = b.next())
        if (endsPiece(b) && b.position() + b.length() - 2 < position + added &&
            b.position() + b.length() - 2 >= position)
            ++brought;
    const int gone = m_marks - (now - brought);
    m_marks = now;
    return {textOffset(document(), position), qMax(0, removed - 2 * gone)};
}

void Editor::keepCaretOffMarks()
{
    QTextCursor c = textCursor();
    const int at = c.position();
    if (hasPieces(document()) && c.atBlockEnd() && endsPiece(c.block())) {
        // Just past a mark: Right from before it goes on into the next piece; End, a click
        // or Left come back before it.
        const int to = m_lastPosition == at - 1 ? at + 1 : at - 1;
        c.setPosition(to, c.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        m_lastPosition = to;
        setTextCursor(c);
        return;
    }
    m_lastPosition = at;
}

bool Editor::deleteAcrossPiece(const QKeyEvent *e)
{
    if (!hasPieces(document()) || e->modifiers() != Qt::NoModifier)
        return false;
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return false;
    if (e->key() == Qt::Key_Backspace && c.atBlockStart() && continuesLine(c.block())) {
        QTextCursor before(document());
        before.setPosition(c.position() - 2); // before the mark
        if (before.atBlockStart())
            return false;
        before.deletePreviousChar();
        return true;
    }
    if (e->key() == Qt::Key_Delete && c.block().next().isValid() && endsPiece(c.block()) &&
        c.position() == c.block().position() + c.block().length() - 2) {
        QTextCursor after(document());
        after.setPosition(c.position() + 2); // past the break
        if (after.atBlockEnd())
            return false;
        after.deleteChar();
        return true;
    }
    return false;
}

QString Editor::plain(const QString &fromCursor)
{
    QString s = fromCursor;
    platform::separatorsToLineEnds(s);
    return s;
}

QMimeData *Editor::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedText(textCursor()));
    return data;
}

void Editor::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // One undo step of its own, through a copy of the caret's cursor: the editor's own, at
    // the same place, is moved on past the text by the document. The view comes to the
    // caret once the step has ended and the layout holds the new text.
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.insertText(text);
    c.endEditBlock();
    ensureCursorVisible();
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
    if (m_keyTaken || deleteAcrossPiece(e)) {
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
