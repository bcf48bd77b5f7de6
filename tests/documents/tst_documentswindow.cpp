// Documents through the real window: typing names a document, switching and closing
// through the open-documents list, each document keeping its own text, undo steps, caret
// and view, and the questions to save at closing and at exit.

#include "documentswindowfixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>

class TestDocumentsWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstKeystrokeNamesTheDocument();
    void placeholderNumbers_data();
    void placeholderNumbers();
    void deletingTheWholeTextIsNoEdit();
    void typingAfterCancelledOpenIsAnEdit();
    void switchingThroughTheList();
    void samePrefixDocumentsNeverShareText();
    void closingTheThirdOfFour();
    void closingTheLastDocument();
    void closingAfterNewClosesOnlyTheNewDocument();
    void hundredAndOneCloses();
    void flagsGrowPastTheirStart();
    void frameCloseOffersToSave();
    void unansweredSaveKeepsTheWindowOpen();
    void switchingKeepsUndoCaretAndView();
    void cancelAtExitKeepsEverything();
};

void TestDocumentsWindow::firstKeystrokeNamesTheDocument()
{
    Docs d;
    QVERIFY(!d.modified());
    QTest::keyClick(d.w.editor(), 'a');
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
    QCOMPARE(d.w.windowTitle(), u"Zembra: Sin nombre 01"_qs);
    QCOMPARE(d.list(), QStringList{"Sin nombre 01"});
    QCOMPARE(documentList(d.w)->currentIndex(), 0);
    QCOMPARE(readBytes(d.w.dataFolder() + "/respaldo/Sin nombre 01.respaldo"), QByteArray("a"));
    QVERIFY(d.modified());
    QCOMPARE(documentFlags(d.w)->text(), u't' + QString(100, u's'));
    QCOMPARE(documentsOf(d.w).session().nextUnnamedNumber(), 2);
    // Later keys keep the name; the backup copy is rewritten only when the document is left.
    d.type("bc");
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
    QCOMPARE(d.list().size(), 1);
    QVERIFY(d.dialogs.messages.isEmpty());
}

void TestDocumentsWindow::placeholderNumbers_data()
{
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("name");
    QTest::newRow("ninth") << 9 << "Sin nombre 09";
    QTest::newRow("tenth") << 10 << "Sin nombre 10";
    QTest::newRow("hundredth") << 100 << "Sin nombre 100";
}

void TestDocumentsWindow::placeholderNumbers()
{
    QFETCH(int, next);
    QFETCH(QString, name);
    Docs d;
    // Documents named and closed unsaved use up the numbers before.
    for (int i = 1; i < next; ++i) {
        QTest::keyClick(d.w.editor(), 'x');
        d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
        d.w.action("Cerrar1")->trigger();
    }
    QTest::keyClick(d.w.editor(), 'x');
    QCOMPARE(d.name(), name);
    // The next document gets the next number: numbers are not reused.
    d.dialogs.answerSaveFile(d.path("x.tex")); // New saves the modified document first
    d.newDocument();
    QTest::keyClick(d.w.editor(), 'y');
    QCOMPARE(d.list(), (QStringList{d.path("x.tex"), "Sin nombre " + QString::number(next + 1)}));
}

void TestDocumentsWindow::deletingTheWholeTextIsNoEdit()
{
    Docs d;
    writeBytes(d.path("a.tex"), "hola");
    d.open(d.path("a.tex"));
    QVERIFY(!d.modified());
    d.w.editor()->selectAll();
    QTest::keyClick(d.w.editor(), Qt::Key_Delete);
    QCOMPARE(d.text(), QString());
    QVERIFY(!d.modified());
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("a.tex"));
}

void TestDocumentsWindow::typingAfterCancelledOpenIsAnEdit()
{
    Docs d;
    writeBytes(d.path("a.tex"), "hola");
    d.open(d.path("a.tex"));
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("a.tex"));
    QVERIFY(!documentsOf(d.w).session().loadMark);
    // The key typed next is the user's: it counts, so closing will ask about it.
    QTest::keyClick(d.w.editor(), '!');
    QVERIFY(d.modified());
    QCOMPARE(d.w.windowTitle(), "Zembra: " + d.path("a.tex"));
    QCOMPARE(documentFlags(d.w)->text().at(0), u't');
    // Cancelling on a modified document leaves its flag modified.
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(documentFlags(d.w)->text().at(0), u't');
    QVERIFY(d.modified());
}

void TestDocumentsWindow::switchingThroughTheList()
{
    Docs d;
    writeBytes(d.path("a.tex"), "texto a");
    writeBytes(d.path("b.tex"), "texto b");
    d.open(d.path("a.tex"));
    QVERIFY(!documentsBar(d.w)->isVisible());
    d.type("1");
    d.open(d.path("b.tex"));
    QCOMPARE(d.list(), (QStringList{d.path("a.tex"), d.path("b.tex")}));
    QVERIFY(documentsBar(d.w)->isVisible());
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("1texto a"));
    QCOMPARE(readBytes(d.path("b.respaldo")), QByteArray("texto b"));

    d.type("2");
    pick(d.w, 0);
    QCOMPARE(readBytes(d.path("b.respaldo")), QByteArray("2texto b"));
    QCOMPARE(d.text(), u"1texto a"_qs);
    QCOMPARE(d.w.windowTitle(), d.path("a.tex"));
    QCOMPARE(d.name(), d.path("a.tex"));
    QVERIFY(d.modified()); // a's flag
    QVERIFY(!documentsOf(d.w).session().loadMark);
    // The files themselves are untouched by switching.
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("texto a"));

    // Saved, left and picked again: it shows as saved, as it is.
    d.w.action("Salvar1")->trigger();
    QVERIFY(!d.modified());
    pick(d.w, 1);
    QVERIFY(d.modified());
    QCOMPARE(d.text(), u"2texto b"_qs);
    pick(d.w, 0);
    QVERIFY(!d.modified());
    QCOMPARE(documentFlags(d.w)->text().left(2), u"st"_qs);
    QCOMPARE(d.text(), u"1texto a"_qs);
    // The keyboard is the editor's after a pick.
    QCOMPARE(QApplication::focusWidget(), d.w.editor());
}

void TestDocumentsWindow::samePrefixDocumentsNeverShareText()
{
    Docs d;
    writeBytes(d.path("a.tex"), "fuente");
    writeBytes(d.path("a.txt"), "notas");
    d.open(d.path("a.tex"));
    d.open(d.path("a.txt"));
    pick(d.w, 0);
    QCOMPARE(d.text(), u"fuente"_qs);
    pick(d.w, 1);
    QCOMPARE(d.text(), u"notas"_qs);
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("fuente"));
    QCOMPARE(readBytes(d.path("a.txt.respaldo")), QByteArray("notas"));
}

void TestDocumentsWindow::closingTheThirdOfFour()
{
    Docs d;
    for (const char *n : {"1.tex", "2.tex", "3.tex", "4.tex"})
        writeBytes(d.path(n), n);
    for (const char *n : {"1.tex", "2.tex", "3.tex", "4.tex"})
        d.open(d.path(n));
    pick(d.w, 3);
    d.type("x"); // the fourth is modified, "t"
    pick(d.w, 2);
    QCOMPARE(documentFlags(d.w)->text().left(4), u"ssst"_qs);
    QTest::mouseClick(d.f.widget<QPushButton>("closeDocumentButton"), Qt::LeftButton);
    QCOMPARE(d.list(), (QStringList{d.path("1.tex"), d.path("2.tex"), d.path("4.tex")}));
    QCOMPARE(documentFlags(d.w)->text(), u"sst"_qs + QString(97, u's'));
    QCOMPARE(d.name(), d.path("1.tex"));
    QCOMPARE(d.text(), u"1.tex"_qs);
    QCOMPARE(documentList(d.w)->currentIndex(), 0);
    // The closed document's backup copy stays on disk.
    QVERIFY(existsAfterBackups(d.path("3.respaldo")));
}

void TestDocumentsWindow::closingTheLastDocument()
{
    Docs d;
    d.type("sin salvar");
    documentsBar(d.w)->show(); // the bar shown by hand, without the entry's check mark
    QVERIFY(!d.w.action("Barra31")->isChecked());
    d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    d.w.action("Cerrar1")->trigger();
    QCOMPARE(d.dialogs.questions, QStringList{"¿Desea salvar los cambios en Sin nombre 01?"});
    QVERIFY(d.list().isEmpty());
    QVERIFY(!documentsBar(d.w)->isVisible());
    QVERIFY(d.w.action("Barra31")->isChecked());
    QCOMPARE(d.text(), QString());
    QCOMPARE(d.name(), QString());
    QVERIFY(!d.modified());
    QCOMPARE(d.w.windowTitle(), u"Zembra (editor de LaTeX para matemáticas)"_qs);
    QCOMPARE(documentsOf(d.w).lastChosenFile(), QString());
    QCOMPARE(documentFlags(d.w)->text(), QString(100, u's'));
    // Its backup copy stays on disk as it was last written, at the first keystroke.
    QCOMPARE(readBytes(d.w.dataFolder() + "/respaldo/Sin nombre 01.respaldo"), QByteArray("s"));
}

void TestDocumentsWindow::closingAfterNewClosesOnlyTheNewDocument()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("primero ");
    d.dialogs.answerMessageDlg(false);
    d.w.action("Nuevo1")->trigger(); // saves a.tex without asking
    // The new, empty document is current and has no entry: closing it keeps the first
    // document in the list, and brings it back.
    d.w.action("Cerrar1")->trigger();
    QCOMPARE(d.list(), QStringList{d.path("a.tex")});
    QCOMPARE(d.text(), u"primero a"_qs);
    QVERIFY(!d.modified());
}

void TestDocumentsWindow::hundredAndOneCloses()
{
    Docs d;
    for (int i = 0; i < 101; ++i)
        documentsOf(d.w).closeCurrent();
    QCOMPARE(documentFlags(d.w)->text(), QString());
    documentsOf(d.w).closeCurrent();
    QCOMPARE(documentFlags(d.w)->text(), QString());
    // The flags are empty, yet the next document still gets its letter.
    QTest::keyClick(d.w.editor(), 'a');
    QCOMPARE(documentFlags(d.w)->text(), u"t"_qs);
    d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    documentsOf(d.w).closeCurrent();
    QCOMPARE(documentFlags(d.w)->text(), QString());
    QVERIFY(d.list().isEmpty());
}

void TestDocumentsWindow::flagsGrowPastTheirStart()
{
    Docs d;
    QStringList files;
    for (int i = 0; i < 103; ++i) {
        files += d.path(QStringLiteral("f%1.tex").arg(i));
        writeBytes(files.last(), QByteArray::number(i));
    }
    d.w.openDocuments(files);
    QCOMPARE(d.list().size(), 103);
    QCOMPARE(documentFlags(d.w)->text().size(), 103);
    d.type("z");
    QCOMPARE(documentFlags(d.w)->text().at(102), u't');
    pick(d.w, 101);
    QVERIFY(!d.modified());
    pick(d.w, 102);
    QVERIFY(d.modified());
    QCOMPARE(d.text(), u"z102"_qs);
}

void TestDocumentsWindow::frameCloseOffersToSave()
{
    Docs d;
    d.openTwoTyped();
    // Closing through the frame asks about each modified document, as "Sa&lir" does.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::Yes);
    d.dialogs.answerYesNoCancel(Dialogs::Answer::Yes);
    d.w.close();
    QCOMPARE(d.dialogs.questions,
             (QStringList{"¿Desea salvar los cambios en " + d.path("b.tex") + "?",
                          "¿Desea salvar los cambios en " + d.path("a.tex") + "?"}));
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("1a"));
    QCOMPARE(readBytes(d.path("b.tex")), QByteArray("2b"));
    QVERIFY(!d.w.isVisible());
}

void TestDocumentsWindow::unansweredSaveKeepsTheWindowOpen()
{
    Docs d;
    d.type("importante");
    // "Sí" to saving, then the save dialog cancelled: the document stays, the window too.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::Yes);
    d.dialogs.answerSaveFile(std::nullopt);
    QTest::mouseClick(d.w.button("exitButton"), Qt::LeftButton);
    QVERIFY(d.w.isVisible());
    QCOMPARE(d.list(), QStringList{"Sin nombre 01"});
    QCOMPARE(d.text(), u"importante"_qs);
    QVERIFY(d.modified());
}

void TestDocumentsWindow::switchingKeepsUndoCaretAndView()
{
    Docs d;
    QByteArray lines;
    for (int i = 1; i <= 400; ++i)
        lines += "línea " + QByteArray::number(i) + "\n";
    writeBytes(d.path("a.tex"), lines);
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    // Down to line 300 by keys, words typed there, the view scrolled with it.
    for (int i = 0; i < 299; ++i)
        QTest::keyClick(d.w.editor(), Qt::Key_Down);
    QTest::keyClick(d.w.editor(), Qt::Key_End);
    d.type(" fin");
    QTest::keyClick(d.w.editor(), Qt::Key_Left, Qt::ShiftModifier);
    const int anchor = d.w.editor()->textCursor().anchor();
    const int position = d.w.editor()->textCursor().position();
    const int scrolled = d.w.editor()->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    d.open(d.path("b.tex"));
    d.type("x");
    pick(d.w, 0);
    QCOMPARE(d.w.editor()->textCursor().anchor(), anchor);
    QCOMPARE(d.w.editor()->textCursor().position(), position);
    QCOMPARE(d.w.editor()->verticalScrollBar()->value(), scrolled);
    QCOMPARE(d.w.editor()->document()->findBlock(position).text(), u"línea 300 fin"_qs);
    // The words typed before the switch are taken back by Ctrl+Z after it.
    QTest::keyClick(d.w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.text(), QString::fromUtf8(lines));
    pick(d.w, 1);
    QCOMPARE(d.text(), u"xb"_qs);
    QTest::keyClick(d.w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.text(), u"b"_qs);
}

void TestDocumentsWindow::cancelAtExitKeepsEverything()
{
    Docs d;
    d.openTwoTyped();
    pick(d.w, 0);
    // Escape at the first question.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::Cancel);
    QTest::mouseClick(d.w.button("exitButton"), Qt::LeftButton);
    // "No" for the first, then "Cancelar": nothing has closed either.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    d.dialogs.answerYesNoCancel(Dialogs::Answer::Cancel);
    d.w.close();
    QCOMPARE(d.dialogs.questions,
             (QStringList{"¿Desea salvar los cambios en " + d.path("a.tex") + "?",
                          "¿Desea salvar los cambios en " + d.path("a.tex") + "?",
                          "¿Desea salvar los cambios en " + d.path("b.tex") + "?"}));
    QVERIFY(d.w.isVisible());
    QCOMPARE(d.list(), (QStringList{d.path("a.tex"), d.path("b.tex")}));
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1a"_qs);
    QCOMPARE(documentFlags(d.w)->text().left(2), u"tt"_qs);
    pick(d.w, 1);
    QCOMPARE(d.text(), u"2b"_qs);
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a"));
    QCOMPARE(readBytes(d.path("b.tex")), QByteArray("b"));
    // Cancelar at Close too.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::Cancel);
    QVERIFY(!documentsOf(d.w).closeCurrent());
    QCOMPARE(d.list().size(), 2);
}

QTEST_MAIN(TestDocumentsWindow)
#include "tst_documentswindow.moc"
