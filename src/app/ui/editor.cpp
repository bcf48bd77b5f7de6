#include "app/ui/editor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

Editor::Editor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("editor"));
    viewport()->setMouseTracking(true);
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
    asOwnUndoStep([this, e] { QPlainTextEdit::keyPressEvent(e); });
}

void Editor::inputMethodEvent(QInputMethodEvent *e)
{
    asOwnUndoStep([this, e] { QPlainTextEdit::inputMethodEvent(e); });
}

template <typename Handle> void Editor::asOwnUndoStep(Handle handle)
{
    if (!m_freshUndoStep) {
        handle();
        return;
    }
    // An edit block of its own keeps the change apart from the step before it. A key that
    // changes nothing (an arrow) leaves the next change still due to start a step.
    const int revision = document()->revision();
    QTextCursor step(document());
    step.beginEditBlock();
    handle();
    step.endEditBlock();
    if (document()->revision() != revision)
        m_freshUndoStep = false;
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
