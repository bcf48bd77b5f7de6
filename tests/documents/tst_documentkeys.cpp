// Going from one open document to the next and the previous by keyboard, as a pick in the
// open-documents list: in the list's order and round from its end, the document left backed
// up, each keeping its caret, the keyboard staying in the editor; and the note about a large
// text following the document shown.

#include "documentswindowfixture.h"

#include <QApplication>
#include <QScrollBar>

class TestDocumentKeys : public QObject
{
    Q_OBJECT
private slots:
    void keysGoRoundTheList_data();
    void keysGoRoundTheList();
    void switchIsAPick();
    void unnamedNewDocumentGoesToTheList();
    void sizeNoteFollowsTheDocument();
};

namespace {

// Three files a, b, c opened in that order, c shown.
struct ThreeDocs : Docs
{
    ThreeDocs()
    {
        for (const QString &n : {u"a"_qs, u"b"_qs, u"c"_qs}) {
            writeBytes(path(n + u".tex"_qs), "texto " + n.toLatin1());
            open(path(n + u".tex"_qs));
        }
    }
    QString shown() const { return QFileInfo(name()).baseName(); }
};

} // namespace

void TestDocumentKeys::keysGoRoundTheList_data()
{
    // The key as the platform sends it and the documents shown after each press, from c.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << "abcab";
    QTest::newRow("Ctrl+AvPág") << int(Qt::Key_PageDown) << ctrl << "abcab";
    // With Shift, Tab arrives as Backtab (X11, Wayland); some platforms keep it Tab.
    QTest::newRow("Ctrl+Mayús+Tab as Backtab") << int(Qt::Key_Backtab) << ctrlShift << "bacba";
    QTest::newRow("Ctrl+Mayús+Tab as Tab") << int(Qt::Key_Tab) << ctrlShift << "bacba";
    QTest::newRow("Ctrl+RePág") << int(Qt::Key_PageUp) << ctrl << "bacba";
}

void TestDocumentKeys::keysGoRoundTheList()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    ThreeDocs d;
    QCOMPARE(d.shown(), u"c"_qs);
    QString seen;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QTest::keyClick(d.w.editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        seen += d.shown();
        QCOMPARE(d.text(), u"texto "_qs + seen.back());
        QCOMPARE(documentList(d.w)->currentIndex(), int(u"abc"_qs.indexOf(seen.back())));
        QCOMPARE(d.w.windowTitle(), d.name());
        QCOMPARE(QApplication::focusWidget(), d.w.editor());
    }
    QCOMPARE(seen, shown);
    // No key was typed into any document, no tab and no page moved the caret.
    QCOMPARE(d.w.editor()->textCursor().position(), 0);
    QVERIFY(!d.modified());
    QVERIFY(d.dialogs.messages.isEmpty());
}

void TestDocumentKeys::switchIsAPick()
{
    Docs d;
    QByteArray lines;
    for (int i = 1; i <= 300; ++i)
        lines += "línea " + QByteArray::number(i) + "\n";
    writeBytes(d.path("a.tex"), lines);
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    for (int i = 0; i < 199; ++i)
        QTest::keyClick(d.w.editor(), Qt::Key_Down);
    d.type("x");
    const int caret = d.w.editor()->textCursor().position();
    const int scrolled = d.w.editor()->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    d.open(d.path("b.tex"));
    d.type("y");
    // Leaving b by keyboard writes its backup copy with what was typed, as a pick does.
    QTest::keyClick(d.w.editor(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(readBytes(d.path("b.respaldo")), QByteArray("yb"));
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.w.editor()->textCursor().position(), caret);
    QCOMPARE(d.w.editor()->verticalScrollBar()->value(), scrolled);
    QVERIFY(d.modified());
    // The keys that follow go on where the caret was.
    d.type("z");
    QCOMPARE(d.w.editor()->document()->findBlockByNumber(199).text(), u"xzlínea 200"_qs);
    QTest::keyClick(d.w.editor(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(readBytes(d.path("a.respaldo")).count("xzlínea 200"), 1);
    QCOMPARE(d.text(), u"yb"_qs);
    // The files themselves are untouched.
    QCOMPARE(readBytes(d.path("a.tex")), lines);
    QCOMPARE(readBytes(d.path("b.tex")), QByteArray("b"));
}

void TestDocumentKeys::unnamedNewDocumentGoesToTheList()
{
    Docs d;
    // One document alone: the keys leave it as it is.
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    QTest::keyClick(d.w.editor(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.text(), u"a"_qs);
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("b.tex"));
    // A new document not typed into is in no entry: the list's first entry is next, its
    // last one is previous, and the empty document is gone.
    d.newDocument();
    QCOMPARE(d.name(), QString());
    QTest::keyClick(d.w.editor(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(d.name(), d.path("a.tex"));
    d.newDocument();
    QTest::keyClick(d.w.editor(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(d.name(), d.path("b.tex"));
    QCOMPARE(d.list(), (QStringList{d.path("a.tex"), d.path("b.tex")}));
    QTRY_COMPARE(d.w.workspace().editors().size(), 2); // the empty one dropped
}

void TestDocumentKeys::sizeNoteFollowsTheDocument()
{
    Docs d;
    const QString advice = u"El texto pasa de 64 KB: conviene partirlo en archivos con \\input."_qs;
    writeBytes(d.path("chico.tex"), "poco");
    writeBytes(d.path("grande1.tex"), QByteArray(70 * 1024, 'g'));
    writeBytes(d.path("grande2.tex"), QByteArray(70 * 1024, 'h'));
    d.open(d.path("chico.tex"));
    d.open(d.path("grande1.tex"));
    d.open(d.path("grande2.tex"));
    d.type("x");
    QCOMPARE(d.w.workspace().noteText(), advice);
    // To another large document: the note still holds for what is shown.
    QTest::keyClick(d.w.editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(d.name(), d.path("grande1.tex"));
    QCOMPARE(d.w.workspace().noteText(), advice);
    // To the small one, by keyboard and by a pick in the list: the note goes.
    QTest::keyClick(d.w.editor(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(d.name(), d.path("chico.tex"));
    QCOMPARE(d.w.workspace().noteText(), QString());
    pick(d.w, 2);
    QTest::keyClick(d.w.editor(), Qt::Key_End);
    d.type("y"); // given once per document: no note again
    QCOMPARE(d.w.workspace().noteText(), QString());
    d.w.workspace().note(advice);
    pick(d.w, 0);
    QCOMPARE(d.w.workspace().noteText(), QString());
    // Another note is not the size advice's to clear.
    d.w.workspace().note(u"otra nota"_qs);
    QTest::keyClick(d.w.editor(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(d.w.editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(d.name(), d.path("chico.tex"));
    QCOMPARE(d.w.workspace().noteText(), u"otra nota"_qs);
}

QTEST_MAIN(TestDocumentKeys)
#include "tst_documentkeys.moc"
