// What the editor tells assistive technology of its text: where each character stands on
// the screen (a magnifier follows the caret by it), on every line of the document.

#include "app/ui/editor.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

class TestEditorAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void characterRectFollowsTheLayout_data();
    void characterRectFollowsTheLayout();
};

void TestEditorAccessibility::characterRectFollowsTheLayout_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("line"); // 0-based line of the text, as wrapped
    QTest::addColumn<int>("column");
    QTest::newRow("line 1") << false << 0 << 3;
    QTest::newRow("line 2") << false << 1 << 5;
    QTest::newRow("line 3") << false << 2 << 2;
    QTest::newRow("line 3, end") << false << 2 << 7;
    QTest::newRow("wrapped, line 1") << true << 0 << 4;
    QTest::newRow("wrapped, line 2") << true << 1 << 2;
    QTest::newRow("wrapped, line 3") << true << 2 << 3;
}

void TestEditorAccessibility::characterRectFollowsTheLayout()
{
    QFETCH(bool, wrap);
    QFETCH(int, line);
    QFETCH(int, column);
    Editor editor;
    editor.resize(300, 200);
    if (wrap) {
        editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editor.setPlainText(QString(u"palabra "_qs).repeated(40) + u"\nfin"_qs);
    } else {
        editor.setLineWrapMode(QPlainTextEdit::NoWrap);
        editor.setPlainText(u"primera\nsegunda línea\ntercera\ncuarta"_qs);
    }
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The offset of the column on the line as laid out.
    QTextCursor c(editor.document());
    c.movePosition(QTextCursor::Start);
    QVERIFY(c.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line));
    c.movePosition(QTextCursor::StartOfLine);
    QVERIFY(c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column));
    const int offset = c.position();
    editor.setTextCursor(c);
    const QRect caret = editor.cursorRect(c);
    const QPoint caretOnScreen = editor.viewport()->mapToGlobal(caret.topLeft());

    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&editor);
    QVERIFY(a);
    QAccessibleTextInterface *text = a->textInterface();
    QVERIFY(text);
    QCOMPARE(text->cursorPosition(), offset);
    const QRect r = text->characterRect(offset);
    QVERIFY(!r.isEmpty());
    QCOMPARE(r.topLeft(), caretOnScreen);
    QCOMPARE(r.height(), caret.height());
    // The character reaches to the next caret position when that is on the same line.
    QTextCursor next = c;
    next.movePosition(QTextCursor::Right);
    const QRect after = editor.cursorRect(next);
    if (after.top() == caret.top() && next.position() > offset)
        QCOMPARE(r.right() + 1, editor.viewport()->mapToGlobal(after.topLeft()).x());
    // And a point in the character's left half is at its offset.
    QCOMPARE(text->offsetAtPoint(r.topLeft() + QPoint(r.width() / 4, r.height() / 2)), offset);
    // The rest is Qt's: the text, its length, the editor's role.
    QCOMPARE(text->characterCount(), editor.document()->characterCount() - 1);
    QCOMPARE(text->text(offset, offset + 1), editor.toPlainText().mid(offset, 1));
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->object(), &editor);
    QVERIFY(a->editableTextInterface());
}

QTEST_MAIN(TestEditorAccessibility)
#include "tst_editoraccessibility.moc"
