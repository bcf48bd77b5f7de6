/*
 * Gives assistive technology the screen places of an editor's characters and hands other questions
 * to the interface Qt makes for the same widget. A factory registered with Qt is asked for an
 * interface by class name. For an editor it has Qt build its own first, stepping aside meanwhile,
 * and then wraps the result. The wrapper offers itself as the text interface, so that callers
 * reach its answers about places. The factory has to be installed before an editor's interface is
 * first asked for, since Qt caches the one it made.
 */
#include "app/ui/editoraccessible.h"

#include "app/ui/editor.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTextCursor>

namespace {

// Qt's interface for the editor, with characterRect and offsetAtPoint taken from the editor's
// layout: its cursor rectangles, in the text area's coordinates mapped to the screen.
class EditorAccessible : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    // Needs a qt that is not null and has a text interface, since the forwarding methods use both
    // pointers unchecked; editorInterface tests this before it builds one.
    EditorAccessible(Editor *editor, QAccessibleInterface *qt)
        : m_editor(editor), m_qt(qt), m_qtText(qt->textInterface())
    {
    }
    // Deleting by id also drops the cache's entry; a plain delete would leave the cache pointing
    // at freed memory.
    ~EditorAccessible() override
    {
        // Qt's interface stays in the accessibility cache under an id of its own.
        if (const QAccessible::Id id = QAccessible::uniqueId(m_qt))
            QAccessible::deleteAccessibleInterface(id);
    }

    // ---- the places of the characters ----
    QRect characterRect(int offset) const override
    {
        const Editor *e = m_editor;
        QTextCursor c(e->document());
        // The count includes the document's closing paragraph separator, so end is the last caret
        // position: "ab" counts 3 and allows offsets 0 to 2, and an empty document allows only 0.
        const int end = e->document()->characterCount() - 1;
        if (offset < 0 || offset > end)
            return {};
        // This cursor is a copy of its own, so moving it leaves the user's caret and selection
        // alone.
        c.setPosition(offset);
        const QRect at = e->cursorRect(c);
        // The character reaches to the next caret position on the same line; the caret at
        // a line's end stands before a space's width.
        int width = e->fontMetrics().horizontalAdvance(u' ');
        if (offset < end) {
            c.setPosition(offset + 1);
            const QRect next = e->cursorRect(c);
            // With carets at x 10 and 18 on one line the width is 8. Where the next position is on
            // another line, or not further right, the space's width stands.
            if (next.top() == at.top() && next.left() > at.left())
                width = next.left() - at.left();
        }
        // Mapped from the viewport, not the editor, because cursorRect counts from the text area,
        // which the left margin shifts.
        const QPoint topLeft = e->viewport()->mapToGlobal(at.topLeft());
        return QRect(topLeft, QSize(width, at.height()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = m_editor->viewport()->mapFromGlobal(point);
        // cursorForPosition answers with the nearest position even for a point outside the text
        // area, such as one over the line numbers, so those points are turned away first.
        if (!m_editor->viewport()->rect().contains(inside))
            return -1;
        return m_editor->cursorForPosition(inside).position();
    }

    // ---- the rest of the text interface, Qt's ----
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        m_qtText->selection(selectionIndex, startOffset, endOffset);
    }
    int selectionCount() const override { return m_qtText->selectionCount(); }
    void addSelection(int startOffset, int endOffset) override
    {
        m_qtText->addSelection(startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override { m_qtText->removeSelection(selectionIndex); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        m_qtText->setSelection(selectionIndex, startOffset, endOffset);
    }
    int cursorPosition() const override { return m_qtText->cursorPosition(); }
    void setCursorPosition(int position) override { m_qtText->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return m_qtText->text(startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override
    {
        return m_qtText->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override
    {
        return m_qtText->textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return m_qtText->textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    int characterCount() const override { return m_qtText->characterCount(); }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        m_qtText->scrollToSubstring(startIndex, endIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        return m_qtText->attributes(offset, startOffset, endOffset);
    }

    // ---- the interface itself, Qt's ----
    bool isValid() const override { return m_qt->isValid(); }
    QObject *object() const override { return m_qt->object(); }
    QWindow *window() const override { return m_qt->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_qt->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_qt->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_qt->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_qt->parent(); }
    QAccessibleInterface *child(int index) const override { return m_qt->child(index); }
    int childCount() const override { return m_qt->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_qt->indexOfChild(child);
    }
    // Each base declares a text() of its own: this one gives the widget's descriptive strings, the
    // one with two offsets gives document text.
    QString text(QAccessible::Text t) const override { return m_qt->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_qt->setText(t, text); }
    QRect rect() const override { return m_qt->rect(); }
    QAccessible::Role role() const override { return m_qt->role(); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters because the result travels as void*: the text base lies at another
        // address than the object's start, and the caller casts straight back to that type.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return m_qt->interface_cast(t);
    }

private:
    Editor *m_editor;
    // Released through the cache in the destructor; m_qtText is a view of the same object and is
    // not freed separately.
    QAccessibleInterface *m_qt;
    QAccessibleTextInterface *m_qtText;
};

bool building = false; // while Qt's interface is made for the editor's own

QAccessibleInterface *editorInterface(const QString &className, QObject *object)
{
    // Qt asks the factories again during the inner query, with the same class name; without the
    // flag this function would call itself without end.
    if (building || className != QLatin1String(Editor::staticMetaObject.className()))
        return nullptr;
    auto *editor = qobject_cast<Editor *>(object);
    if (!editor)
        return nullptr;
    // Qt's plain-text editor interface, which this factory declines while it is made.
    building = true;
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(object);
    building = false;
    if (!qt || !qt->textInterface())
        return nullptr;
    // Qt's cache takes over the new object and deletes it later, which in turn releases the
    // wrapped interface.
    return new EditorAccessible(editor, qt);
}

} // namespace

void installEditorAccessibility()
{
    // A static local's initialiser runs on the first call only, which is what makes repeated calls
    // harmless.
    static const bool installed = [] {
        QAccessible::installFactory(editorInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
