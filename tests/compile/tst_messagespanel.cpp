// The "Mensajes" panel in the real window, on the log of a worksheet that pdfLaTeX really
// compiled: errors in the root, in an \input file beside it and in one of a subfolder. Enter
// and double-clicks on its entries open the file when needed and put the caret on the line,
// the keyboard in the editor; the margin marks the error lines of each document until the
// next compile.

#include "compile/ui/messagescontroller.h"
#include "compile/ui/messagespanel.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "sourceview/ui/sourceview.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "support/formfixture.h"
#include "texrun.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTreeWidget>

using compile::MessagesController;
using compile::MessagesPanel;

namespace {

const QMap<QString, QString> worksheet = {
    {"main.tex", "\\documentclass{article}\n"                 // 1
                 "\\begin{document}\n"                        // 2
                 "\\input{preguntas}\n"                       // 3
                 "\\input{cap/tema1}\n"                       // 4
                 "Ver \\ref{nada}.\n"                         // 5
                 "Fin \\mal.\n"                               // 6
                 "\\hbox to 10pt{mucho texto (que no cabe}\n" // 7
                 "\\end{document}\n"},
    {"preguntas.tex", "Primera.\n\nSegunda \\enunciado{x}.\n"},
    {"cap/tema1.tex", "Tema\nSea a_1 el primero\n\nfin\n"},
};

MessagesController &messages(const FormFixture &f)
{
    return f.controller<MessagesController>();
}

SourceView &viewOf(const FormFixture &f)
{
    return *f.controller<SourceViewController>().views().viewOf(f.form->editor());
}

// The entry whose file column shows file.
QTreeWidgetItem *entryFor(QTreeWidget *list, const QString &file)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = list->topLevelItem(i);
        if (top->text(1) == file && top->text(0) == u"Error")
            return top;
    }
    return nullptr;
}

// Whether the margin beside that line (1-based) of the current editor shows the error mark.
bool marginMarked(const FormFixture &f, int line)
{
    Editor *e = f.form->editor();
    LineNumberMargin *margin = viewOf(f).margin();
    if (!margin->isVisible())
        qFatal("the line numbers are not shown");
    const QRectF r = e->blockRect(e->document()->findBlockByNumber(line - 1));
    const QImage picture = margin->grab().toImage();
    return picture.pixelColor(2, int(r.center().y())) == QColor(200, 30, 30);
}

int caretLine(const FormFixture &f)
{
    return f.form->editor()->textCursor().blockNumber() + 1;
}

QString currentFile(const FormFixture &f)
{
    return f.controller<DocumentsController>().currentFileName();
}

} // namespace

class TestMessagesPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_run.compile(worksheet, QStringLiteral("main.tex")));
        m_root = m_run.root;
        m_folder = QFileInfo(m_root).absolutePath();
    }

    // Nothing of the panel exists until a compile's messages show.
    void builtWhenFirstShown()
    {
        FormFixture f;
        QVERIFY(!messages(f).panel());
        QVERIFY(!f.widget("messagesPanel"));
        show(f);
        MessagesPanel *p = messages(f).panel();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->accessibleName(), QStringLiteral("Mensajes"));
        QCOMPARE(p->windowTitle(), QStringLiteral("Mensajes"));
        // Under the editor, in the window's layout.
        QVERIFY(p->mapTo(f.form.get(), QPoint(0, 0)).y() >=
                f.form->editor()->mapTo(f.form.get(), QPoint(0, f.form->editor()->height())).y());
        for (QWidget *w : p->findChildren<QWidget *>())
            if ((qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w)) &&
                !qobject_cast<QAbstractItemView *>(w->parentWidget()))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }

    // Errors first (the follow-on of the missing "$" under it), warnings next, and box notes
    // only once the check box, unchecked at first, is clicked.
    void entries()
    {
        FormFixture f;
        show(f);
        MessagesPanel *p = messages(f).panel();
        QTreeWidget *list = p->list();
        QStringList top;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = list->topLevelItem(i);
            top << it->text(0) + u' ' + it->text(1) + u':' + it->text(2);
        }
        QCOMPARE(top, (QStringList{"Error preguntas.tex:3", "Error cap/tema1.tex:2",
                                   "Error main.tex:6", "Aviso main.tex:5", "Aviso main.tex:"}));
        const QTreeWidgetItem *dollar = list->topLevelItem(1);
        QVERIFY(dollar->text(3).contains(u"Falta un $"));
        QCOMPARE(dollar->text(4), QStringLiteral("Missing $ inserted."));
        QCOMPARE(dollar->childCount(), 1);
        QCOMPARE(dollar->child(0)->text(2), QStringLiteral("3"));
        QVERIFY(list->topLevelItem(0)->text(3).contains(u"\\enunciado"));

        QVERIFY(!p->boxNotesCheck()->isChecked());
        QVERIFY(!messages(f).showsBoxNotes());
        QTest::mouseClick(p->boxNotesCheck(), Qt::LeftButton);
        QVERIFY(messages(f).showsBoxNotes());
        QCOMPARE(list->topLevelItemCount(), 6);
        const QList<QTreeWidgetItem *> notes =
            list->findItems(QStringLiteral("Nota"), Qt::MatchExactly, 0);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.at(0)->text(1), QStringLiteral("main.tex"));
        QCOMPARE(notes.at(0)->text(2), QStringLiteral("7"));
        QVERIFY(notes.at(0)->text(3).contains(u"sobresale"));
        QTest::mouseClick(p->boxNotesCheck(), Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 5);
    }

    // Going to an entry: the file opened when it is not (or made current when it is), the
    // caret at the start of the line, the keyboard in the editor, the margin's marks those
    // of that file.
    void goToEntry_data()
    {
        QTest::addColumn<QString>("file");   // as the list shows it
        QTest::addColumn<bool>("byEnter");   // Enter; else a double-click
        QTest::addColumn<bool>("openFirst"); // the file is open, but not current
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("marks");
        QTest::newRow("beside the root, by Enter")
            << "preguntas.tex" << true << false << 3 << QList<int>{3};
        QTest::newRow("in a subfolder, by double-click")
            << "cap/tema1.tex" << false << false << 2 << QList<int>{2, 3};
        QTest::newRow("open already, by Enter")
            << "preguntas.tex" << true << true << 3 << QList<int>{3};
        QTest::newRow("the root, current, by double-click")
            << "main.tex" << false << false << 6 << QList<int>{6};
    }
    void goToEntry()
    {
        QFETCH(QString, file);
        QFETCH(bool, byEnter);
        QFETCH(bool, openFirst);
        QFETCH(int, line);
        QFETCH(QList<int>, marks);
        FormFixture f;
        const QString path = m_folder + u'/' + file;
        if (openFirst) {
            f.controller<DocumentsController>().openDocuments({path});
            QCOMPARE(currentFile(f), path);
        }
        f.controller<DocumentsController>().openDocuments({m_root});
        QCOMPARE(currentFile(f), m_root);
        show(f);
        // The root's marks at once.
        QCOMPARE(viewOf(f).errorLines(), QList<int>{6});
        const qsizetype opened = f.controller<DocumentsController>().session().size();

        QTreeWidget *list = messages(f).panel()->list();
        QTreeWidgetItem *item = entryFor(list, file);
        QVERIFY(item);
        list->setCurrentItem(item);
        list->setFocus();
        QVERIFY(list->hasFocus());
        if (byEnter) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            const QRect r = list->visualItemRect(item);
            // A double-click as the user makes it: a click, then the second press.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(currentFile(f), m_root); // one click chooses nothing
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        }
        QCOMPARE(currentFile(f), path);
        QCOMPARE(caretLine(f), line);
        QCOMPARE(f.form->editor()->textCursor().positionInBlock(), 0);
        QCOMPARE(QApplication::focusWidget(), f.form->editor());
        QCOMPARE(viewOf(f).errorLines(), marks);
        // Opened once: a file open already is not opened again.
        const bool wasOpen = openFirst || file == u"main.tex";
        QCOMPARE(f.controller<DocumentsController>().session().size(), opened + (wasOpen ? 0 : 1));
    }

    // The keyboard reaches the list and leaves it: Enter on the first error, Escape back.
    void keyboardReachesTheList()
    {
        FormFixture f;
        messages(f).focusMessages(); // before any compile: nothing
        QVERIFY(!messages(f).panel());
        QCOMPARE(QApplication::focusWidget(), f.form->editor());
        show(f);
        QCOMPARE(QApplication::focusWidget(), f.form->editor()); // showing takes no keys
        QTreeWidget *list = messages(f).panel()->list();
        messages(f).focusMessages();
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), f.form->editor());
        QVERIFY(messages(f).panel()->isVisible());
        messages(f).focusMessages();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(currentFile(f), m_folder + QStringLiteral("/cap/tema1.tex"));
        QCOMPARE(caretLine(f), 2);
        QCOMPARE(QApplication::focusWidget(), f.form->editor());
    }

    // The marks stay with their lines as lines are typed above them, belong to their own
    // document, and go with the next compile.
    void marksFollowTheirLinesUntilCleared()
    {
        FormFixture f;
        f.controller<DocumentsController>().openDocuments({m_root});
        show(f);
        Editor *root = f.form->editor();
        QCOMPARE(viewOf(f).errorLines(), QList<int>{6});
        root->moveCursor(QTextCursor::Start);
        QTest::keyClick(root, Qt::Key_Return);
        QTest::keyClick(root, Qt::Key_Return);
        QCOMPARE(viewOf(f).errorLines(), QList<int>{8});
        // Drawn in the margin beside line 8, and beside no other.
        QVERIFY(marginMarked(f, 8));
        QVERIFY(!marginMarked(f, 6));
        QVERIFY(!marginMarked(f, 1));

        // Another document: its own marks, none when the log names none of its lines.
        const QString other = m_folder + QStringLiteral("/otro.tex");
        f.controller<DocumentsController>().openDocuments({other});
        QCOMPARE(viewOf(f).errorLines(), QList<int>{});
        f.controller<DocumentsController>().pickDocument(0);
        QCOMPARE(f.form->editor(), root);
        QCOMPARE(viewOf(f).errorLines(), QList<int>{8}); // not set back to the log's line

        messages(f).clear();
        QCOMPARE(viewOf(f).errorLines(), QList<int>{});
        QVERIFY(!marginMarked(f, 8));
        QCOMPARE(messages(f).panel()->list()->topLevelItemCount(), 0);
        QVERIFY(messages(f).report().messages.isEmpty());
    }

    // The log is parsed off the window's thread: showLog returns before any result is in,
    // and a later showLog wins over one still running.
    void parsedInTheBackground()
    {
        FormFixture f;
        MessagesController &c = messages(f);
        QSignalSpy shown(&c, &MessagesController::logShown);
        const QString kept = QFINDTESTDATA("fixtures/worksheet.log");
        c.showLog(m_root, kept);
        QVERIFY(c.report().messages.isEmpty());
        c.showLog(m_root, m_run.log);
        QVERIFY(shown.wait(10000));
        QTest::qWait(50); // the first parse's end, dropped
        QCOMPARE(shown.size(), 1);
        QCOMPARE(c.report().errors, 3); // this worksheet's, not the kept log's 4
    }

    // A log that is not there: a note, no panel.
    void missingLog()
    {
        FormFixture f;
        messages(f).showLog(m_root, m_folder + QStringLiteral("/nada.log"));
        QTRY_VERIFY(f.form->workspace().noteText().contains(u"No se encontró el registro"));
        QVERIFY(!messages(f).panel());
    }

private:
    void show(FormFixture &f)
    {
        QSignalSpy shown(&messages(f), &MessagesController::logShown);
        messages(f).showLog(m_root, m_run.log);
        QVERIFY(shown.wait(10000));
    }

    TexRun m_run;
    QString m_root, m_folder;
};

QTEST_MAIN(TestMessagesPanel)
#include "tst_messagespanel.moc"
