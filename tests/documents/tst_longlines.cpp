// Documents with very long lines: a line over 1 MB opens with a note in the status bar and
// is shown without colours while the short lines around it keep theirs, and stays editable;
// a line over 8 MB is asked about before the document opens, and opens for reading only
// when the user agrees.

#include "documents/documents.h"
#include "documentswindowfixture.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// A line of words and commands of at least `chars` characters, no line break in it.
QByteArray longLine(qsizetype chars)
{
    const QByteArray piece = "sea $f(x)=x^2$ una \\textbf{funcion} continua ";
    QByteArray line;
    line.reserve(chars + piece.size());
    while (line.size() < chars)
        line += piece;
    return line;
}

QString noteOf(const Docs &d)
{
    return d.f.widget<QLabel>("statusNote")->text();
}

// Paints the editor, which highlights the blocks shown.
void paint(Docs &d)
{
    d.w.editor()->viewport()->repaint();
    QCoreApplication::processEvents();
}

} // namespace

class TestLongLines : public QObject
{
    Q_OBJECT
private slots:
    void longLineNoted_data();
    void longLineNoted();
    void tooLongLineAsked_data();
    void tooLongLineAsked();
    void longestLineMeasured_data();
    void longestLineMeasured();
};

void TestLongLines::longLineNoted_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("noted");
    QTest::newRow("a line of 1.2 MB") << qsizetype(1200 * 1000) << true;
    QTest::newRow("a line just within 1 MB") << qsizetype(900 * 1000) << false;
}

void TestLongLines::longLineNoted()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, noted);
    Docs d;
    const QString file = d.path("larga.tex");
    writeBytes(file, "\\section{Uno}\n" + longLine(length) + "\n\\textbf{fin}\n");
    d.w.openDocuments({file});
    QCOMPARE(d.name(), file);
    QCOMPARE(noteOf(d).contains(u"tiene una línea de más de 1 MB"_qs), noted);
    QVERIFY(!d.w.editor()->isReadOnly());

    paint(d);
    QTextDocument *doc = d.w.editor()->document();
    // The short lines are coloured either way; the long one only when within the bound.
    QVERIFY(!doc->findBlockByNumber(0).layout()->formats().isEmpty());
    QCOMPARE(doc->findBlockByNumber(1).layout()->formats().isEmpty(), noted);

    // Keys typed at the end of the long line reach it, and the line after keeps its colours.
    QTextCursor c(doc->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    d.w.editor()->setTextCursor(c);
    d.type(u"ab"_qs);
    paint(d);
    QVERIFY(doc->findBlockByNumber(1).text().endsWith(u"ab"_qs));
    QCOMPARE(doc->findBlockByNumber(1).layout()->formats().isEmpty(), noted);
    // The line after it, shown, is coloured as prose: the long line's state carried past it.
    d.w.editor()->moveCursor(QTextCursor::End);
    d.w.editor()->ensureCursorVisible();
    paint(d);
    QVERIFY(!doc->findBlockByNumber(2).layout()->formats().isEmpty());
    QVERIFY(d.modified());
}

void TestLongLines::tooLongLineAsked_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("No: not opened") << false;
    QTest::newRow("Sí: opened for reading") << true;
}

void TestLongLines::tooLongLineAsked()
{
    QFETCH(bool, readOnly);
    Docs d;
    const QString first = d.path("corta.tex");
    writeBytes(first, "texto corto\n");
    d.w.openDocuments({first});
    const QString file = d.path("enorme.tex");
    const QByteArray line = longLine(documents::tooLongLineChars + 1000);
    writeBytes(file, line + "\n");

    d.dialogs.answerMessageDlg(readOnly);
    d.w.openDocuments({file});
    const QString megabytes = QString::number(qRound(double(line.size()) / (1024 * 1024)));
    QCOMPARE(d.dialogs.questions,
             QStringList{u"«%1» tiene una línea de %2 MB: editarla sería muy lento. ¿Desea "
                         "abrirlo solo para leer?"_qs.arg(file, megabytes)});
    if (!readOnly) {
        // Nothing opened: the document before stays, editable, with its text.
        QCOMPARE(d.name(), first);
        QCOMPARE(d.text(), u"texto corto\n"_qs);
        QVERIFY(!d.w.editor()->isReadOnly());
        QCOMPARE(d.list(), QStringList{first});
        return;
    }
    QCOMPARE(d.name(), file);
    QVERIFY(d.w.editor()->isReadOnly());
    QVERIFY(noteOf(d).contains(u"solo para leer"_qs));
    QCOMPARE(d.w.editor()->document()->firstBlock().length() - 1, line.size());
    // A key typed changes nothing.
    d.type(u"x"_qs);
    QCOMPARE(d.w.editor()->document()->firstBlock().length() - 1, line.size());
    QVERIFY(!d.modified());

    // The short document, opened again (it is open already), is shown editable.
    d.dialogs.expectMessage(u"Solo se permite una copia de "_qs + first + u". Disculpe."_qs);
    d.w.openDocuments({first});
    QCOMPARE(d.name(), first);
    QVERIFY(!d.w.editor()->isReadOnly());
    d.type(u"y"_qs);
    QVERIFY(d.text().contains(u'y'));
}

void TestLongLines::longestLineMeasured_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("longest");
    QTest::newRow("empty") << QString() << qsizetype(0);
    QTest::newRow("one line without a break") << u"abcde"_qs << qsizetype(5);
    QTest::newRow("the longest in the middle") << u"ab\nabcdef\nabc\n"_qs << qsizetype(6);
    QTest::newRow("the longest last, unterminated") << u"a\n\nabcd"_qs << qsizetype(4);
}

void TestLongLines::longestLineMeasured()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, longest);
    QCOMPARE(documents::longestLine(text), longest);
}

QTEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
