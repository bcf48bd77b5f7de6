// Documents with very long lines: such a line is shown in display pieces, coloured like any
// other, while the file's text stays as it was read; keys across the pieces' edges act on
// the file's characters; a line over 1 MB opens with a note in the status bar. A line over
// 8 MB that cannot be cut (its text holds the pieces' own mark) is asked about before the
// document opens, and opens for reading only when the user agrees.

#include "app/options.h"
#include "app/shell.h"
#include "app/softbreaks.h"
#include "app/ui/editor.h"
#include "app/ui/viewcontroller.h"
#include "documents/documents.h"
#include "documents/journal.h"
#include "documentswindowfixture.h"
#include "search/ui/searchcontroller.h"

#include <QClipboard>
#include <QGuiApplication>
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

void key(Docs &d, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(d.w.editor(), Qt::Key(k), m);
}

} // namespace

class TestLongLines : public QObject
{
    Q_OBJECT
private slots:
    void longLineInPieces_data();
    void longLineInPieces();
    void keysAcrossPieces();
    void piecesCutAndJoined_data();
    void piecesCutAndJoined();
    void tooLongLineAsked_data();
    void tooLongLineAsked();
    void longestLineMeasured_data();
    void longestLineMeasured();
    void pasteIntoALongLine_data();
    void pasteIntoALongLine();
    void pasteNearTheEndOfAWrappedParagraph_data();
    void pasteNearTheEndOfAWrappedParagraph();
};

void TestLongLines::longLineInPieces_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("noted");
    QTest::newRow("a line of 1.2 MB") << qsizetype(1200 * 1000) << true;
    QTest::newRow("a line just within 1 MB") << qsizetype(900 * 1000) << false;
}

void TestLongLines::longLineInPieces()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, noted);
    Docs d;
    const QString file = d.path("larga.tex");
    const QByteArray bytes = "\\section{Uno}\n" + longLine(length) + "\n\\textbf{fin}\n";
    writeBytes(file, bytes);
    d.w.openDocuments({file});
    QCOMPARE(d.name(), file);
    QCOMPARE(noteOf(d).contains(u"tiene una línea de más de 1 MB"_qs), noted);
    QVERIFY(!d.w.editor()->isReadOnly());
    QCOMPARE(d.text(), QString::fromLatin1(bytes));

    QTextDocument *doc = d.w.editor()->document();
    QVERIFY(doc->blockCount() > int(length / app::pieceChars / 2));
    QVERIFY(Editor::continuesLine(doc->findBlockByNumber(2)));
    QVERIFY(!Editor::continuesLine(doc->findBlockByNumber(1)));
    paint(d);
    // The pieces are coloured as they are shown, like the short line before them.
    QVERIFY(!doc->findBlockByNumber(0).layout()->formats().isEmpty());
    QVERIFY(!doc->findBlockByNumber(1).layout()->formats().isEmpty());
    d.w.editor()->setTextCursor(QTextCursor(doc->findBlockByNumber(40)));
    d.w.editor()->ensureCursorVisible();
    paint(d);
    QVERIFY(!doc->findBlockByNumber(40).layout()->formats().isEmpty());

    // Keys typed at the end of the long line reach it; the line after is the file's third.
    const qsizetype endOfLong = bytes.indexOf("\n\\textbf");
    QTextCursor c(doc);
    c.setPosition(Editor::position(doc, endOfLong));
    d.w.editor()->setTextCursor(c);
    QCOMPARE(Editor::lineOf(d.w.editor()->textCursor().block()), 1);
    d.type(u"ab"_qs);
    QVERIFY(d.text().split(u'\n').at(1).endsWith(u"ab"_qs));
    QCOMPARE(Editor::lineOf(doc->lastBlock().previous()), 2);
    // The status bar counts the file's line and column, not the pieces.
    QCOMPARE(d.f.controller<ViewController>().statusText(),
             app::caretText(2, int(d.text().split(u'\n').at(1).size()) + 1));
    QVERIFY(d.modified());

    // Saved, the file holds the text read with the two letters, and no mark of the pieces.
    d.w.action("Salvar1")->trigger();
    QByteArray saved = bytes;
    saved.insert(endOfLong, "ab");
    QCOMPARE(readBytes(file), saved);
}

void TestLongLines::keysAcrossPieces()
{
    Docs d;
    const QString file = d.path("larga.tex");
    const QByteArray bytes = "\\section{Uno}\n" + longLine(300 * 1000) + "\nfin\n";
    writeBytes(file, bytes);
    d.w.openDocuments({file});
    const QString original = QString::fromLatin1(bytes);
    Editor *e = d.w.editor();
    QTextDocument *doc = e->document();
    QString expected = original;

    // The third block continues the long line; the cut lies at its start.
    const QTextBlock piece = doc->findBlockByNumber(2);
    QVERIFY(Editor::continuesLine(piece));
    const qsizetype cut = Editor::textOffset(doc, piece.position());
    QCOMPARE(cut, qsizetype(bytes.indexOf('\n') + 1 + piece.previous().length() - 2));
    e->setTextCursor(QTextCursor(piece));

    // Backspace at a piece's start takes the file's character before the cut.
    key(d, Qt::Key_Backspace);
    expected.remove(cut - 1, 1);
    QCOMPARE(d.text(), expected);
    const qsizetype at = cut - 1; // the cut, in the file's text now
    // Left goes back over the cut in one key: a letter typed lands just before it.
    key(d, Qt::Key_Left);
    d.type(u"x"_qs);
    expected.insert(at, u'x');
    QCOMPARE(d.text(), expected);
    // Right crosses it in one key too.
    key(d, Qt::Key_Right);
    d.type(u"y"_qs);
    expected.insert(at + 1, u'y');
    QCOMPARE(d.text(), expected);
    // Delete at a piece's end takes the file's character after the cut.
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Delete);
    expected.remove(at + 1, 1);
    QCOMPARE(d.text(), expected);
    // Shift and Right across the cut select the file's characters, copied without marks.
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Right, Qt::ShiftModifier);
    key(d, Qt::Key_Right, Qt::ShiftModifier);
    key(d, Qt::Key_Right, Qt::ShiftModifier);
    d.w.action("Copiar1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.mid(at, 2));
    // Return at the cut is a line break of the file's.
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Right);
    key(d, Qt::Key_Return);
    expected.insert(at + 1, u'\n');
    QCOMPARE(d.text(), expected);

    // Searching finds a word by the file's offsets and selects it in the editor.
    const QString word = u"palabraunica"_qs;
    QTextCursor far(doc);
    far.setPosition(Editor::position(doc, expected.size() - 300));
    far.insertText(word);
    expected.insert(expected.size() - 300, word);
    QCOMPARE(d.text(), expected);
    e->moveCursor(QTextCursor::Start);
    d.f.controller<SearchController>().findNext(word);
    QCOMPARE(Editor::selectedText(e->textCursor()), word);

    // The journal, replayed over the text read, gives the text typed.
    const QString journal = documents::journalPath(d.path("larga.respaldo"));
    QTRY_COMPARE(
        documents::replayJournal(original, documents::decodeJournal(readBytes(journal)).changes),
        expected);

    // Undone to the start, the text is the file's again, pieces and all.
    for (int i = 0; i < 10; ++i)
        d.w.action("Deshacer1")->trigger();
    QCOMPARE(d.text(), original);
    QVERIFY(Editor::continuesLine(doc->findBlockByNumber(2)));
}

void TestLongLines::piecesCutAndJoined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QString words = QString(u"ab cd "_qs).repeated(30000);
    QTest::newRow("short lines: none") << u"a\nb\n"_qs << false;
    QTest::newRow("a line of words") << words << true;
    QTest::newRow("lines around it") << u"x\n"_qs + words + u"\ny"_qs << true;
    QTest::newRow("no space to cut at") << QString(200000, u'a') << true;
    QTest::newRow("surrogate pairs") << QString(u"\U0001D465"_qs).repeated(100000) << true;
    QTest::newRow("the mark in the text: never cut") << words + QString(app::pieceMark) << false;
}

void TestLongLines::piecesCutAndJoined()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QCOMPARE(app::needsPieces(text), cut);
    if (!cut)
        return;
    const QString pieces = app::withPieces(text);
    QCOMPARE(app::withoutPieces(pieces), text);
    for (const QStringView line : QStringView(pieces).split(u'\n')) {
        QVERIFY(line.size() <= app::pieceChars + app::pieceChars / 2 + 1);
        QVERIFY(line.isEmpty() || !line.back().isHighSurrogate() || line.back() == app::pieceMark);
    }
    for (qsizetype at = pieces.indexOf(app::pieceMark); at >= 0;
         at = pieces.indexOf(app::pieceMark, at + 1))
        QVERIFY(!pieces[at - 1].isHighSurrogate());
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
    // The pieces' own mark in the text: the line cannot be cut, so it would be slow.
    const QByteArray line = longLine(documents::tooLongLineChars + 1000) + "\xe2\x81\xa4";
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
    const qsizetype chars = line.size() - 2; // the mark is one character of three bytes
    QCOMPARE(d.w.editor()->document()->firstBlock().length() - 1, chars);
    // A key typed changes nothing.
    d.type(u"x"_qs);
    QCOMPARE(d.w.editor()->document()->firstBlock().length() - 1, chars);
    // Nor does a command: the symbol column and the bold button say why instead.
    QTest::mouseClick(d.w.symbolButton(4), Qt::LeftButton);
    d.w.button("boldButton")->click();
    QCOMPARE(d.w.editor()->document()->firstBlock().length() - 1, chars);
    QCOMPARE(noteOf(d), u"Este documento está abierto solo para leer: no se cambió nada."_qs);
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

// Paste into a line shown in pieces, with the conversion of Spanish letters on or off:
// the file's text gains what was pasted where the caret stood, as one undo step.
void TestLongLines::pasteIntoALongLine_data()
{
    // Where the caret stands, as an offset from the file's offset of the first cut in the
    // long line; a large one lies well inside a piece.
    QTest::addColumn<bool>("convert");
    QTest::addColumn<int>("fromCut");
    QTest::newRow("inside a piece, letters converted") << true << 50000;
    QTest::newRow("inside a piece, letters kept") << false << 50000;
    QTest::newRow("just before a cut") << false << -1;
    QTest::newRow("at a cut") << true << 0;
    QTest::newRow("just after a cut") << false << 1;
}

void TestLongLines::pasteIntoALongLine()
{
    QFETCH(bool, convert);
    QFETCH(int, fromCut);
    Docs d;
    const QString file = d.path("larga.tex");
    const QByteArray bytes = "\\section{Uno}\n" + longLine(150 * 1000) + "\nfin\n";
    writeBytes(file, bytes);
    d.w.openDocuments({file});
    paint(d);
    Editor *e = d.w.editor();
    QTextDocument *doc = e->document();
    const QString original = QString::fromLatin1(bytes);
    const QTextBlock piece = doc->findBlockByNumber(2);
    QVERIFY(Editor::continuesLine(piece));
    const qsizetype at = Editor::textOffset(doc, piece.position()) + fromCut;
    QTextCursor c(doc);
    c.setPosition(Editor::position(doc, at));
    e->setTextCursor(c);
    QGuiApplication::clipboard()->setText(u"más"_qs);
    QCoreApplication::processEvents();
    d.w.findChild<app::Options *>()->set(app::Option::PasteConversion, convert);
    QTest::mouseClick(d.w.button("pasteButton"), Qt::LeftButton);
    const QString pasted = convert ? u"m\\'as"_qs : u"más"_qs;
    QString expected = original;
    expected.insert(at, pasted);
    QCOMPARE(d.text(), expected);
    // The caret after the pasted text, counted in the file's text.
    QCOMPARE(Editor::textOffset(doc, e->textCursor().position()), at + pasted.size());
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.text(), original);
}

// The same in a paragraph of some 6,000 characters that wraps over many lines of a narrow
// window, in a document not held in pieces: the text grows past the end of the last line
// laid out before the paste.
void TestLongLines::pasteNearTheEndOfAWrappedParagraph_data()
{
    QTest::addColumn<int>("fromEnd");
    QTest::newRow("before the last character") << 1;
    QTest::newRow("at the paragraph's end") << 0;
}

void TestLongLines::pasteNearTheEndOfAWrappedParagraph()
{
    QFETCH(int, fromEnd);
    Docs d;
    d.w.resize(640, 480);
    const QString file = d.path("parrafo.tex");
    const QByteArray bytes = "\\section{Uno}\n" + longLine(6000) + "\nfin\n";
    writeBytes(file, bytes);
    d.w.openDocuments({file});
    paint(d);
    Editor *e = d.w.editor();
    QTextDocument *doc = e->document();
    QVERIFY(!Editor::hasPieces(doc));
    const QTextBlock paragraph = doc->findBlockByNumber(1);
    QVERIFY(paragraph.layout()->lineCount() > 20);
    const int at = paragraph.position() + paragraph.length() - 1 - fromEnd;
    QTextCursor c(doc);
    c.setPosition(at);
    e->setTextCursor(c);
    QGuiApplication::clipboard()->setText(u"más"_qs);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QString expected = QString::fromLatin1(bytes);
    expected.insert(at, u"m\\'as"_qs);
    QCOMPARE(d.text(), expected);
    QCOMPARE(e->textCursor().position(), at + 5);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.text(), QString::fromLatin1(bytes));
}
