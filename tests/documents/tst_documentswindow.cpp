// Documents through the real window: typing names a document, the file commands with
// scripted dialogs, switching and closing through the list, the backup copies on disk, and
// every failure leaving the file on disk and the editor as they were.

#include "app/ui/controls.h"
#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <unistd.h>

namespace {

// The window's documents and the widgets of its open-documents bar.
DocumentsController &documentsOf(const QObject &window)
{
    return controllerOf<DocumentsController>(window);
}
QComboBox *documentList(const QObject &window)
{
    return window.findChild<QComboBox *>(QStringLiteral("documentList"));
}
QLineEdit *documentFlags(const QObject &window)
{
    return window.findChild<QLineEdit *>(QStringLiteral("documentFlags"));
}
QFrame *documentsBar(const QObject &window)
{
    return window.findChild<QFrame *>(QStringLiteral("documentsBar"));
}

struct Docs
{
    FormFixture f;
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    QTemporaryDir dir;

    Docs() { dialogs.messages.clear(); } // the welcome message, which the fixture expected
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    QString name() const { return documentsOf(w).currentFileName(); }
    QString text() const { return w.editor()->toPlainText(); }
    // The session's state, which the save button must show.
    bool modified() const
    {
        if (w.button("saveButton")->isEnabled() != documentsOf(w).isModified())
            qWarning("the save button does not show the modified state");
        return documentsOf(w).isModified() && w.button("saveButton")->isEnabled();
    }
    QStringList list() const
    {
        QStringList items;
        for (int i = 0; i < documentList(w)->count(); ++i)
            items += documentList(w)->itemText(i);
        return items;
    }
    void type(const QString &keys) { QTest::keyClicks(w.editor(), keys); }
    // Opens a file through "&Abrir..." with the dialog confirming it.
    void open(const QString &file)
    {
        dialogs.answerOpenFile(file);
        w.action("Abrir1")->trigger();
    }
    // A new document through "&Nuevo" on a document that needs no save dialog.
    void newDocument()
    {
        dialogs.answerMessageDlg(false); // no initial commands
        w.action("Nuevo1")->trigger();
    }
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// Picks a list entry with the arrow keys, as a user would on the closed combo box; each
// key picks the next entry. A pick that is refused leaves the selection where it was.
void pick(TestWindow &w, int index)
{
    const int from = documentList(w)->currentIndex();
    for (int n = qAbs(index - from); n > 0; --n)
        QTest::keyClick(documentList(w), index > from ? Qt::Key_Down : Qt::Key_Up);
}

} // namespace

class TestDocumentsWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstKeystrokeNamesTheDocument();
    void placeholderNumbers_data();
    void placeholderNumbers();
    void deletingTheWholeTextIsNoEdit();
    void typingAfterCancelledOpenIsAnEdit();
    void openAppendsTexAndReopensFromDisk();
    void saveWritesLastUsedAndLastUsedOpensIt();
    void lastUsedWithoutFile();
    void saveAndNewOnPlaceholderShowSaveDialog();
    void newWithInitialCommands();
    void saveAsOntoAnotherOpenDocument();
    void switchingThroughTheList();
    void samePrefixDocumentsNeverShareText();
    void closingTheThirdOfFour();
    void closingTheLastDocument();
    void closingAfterNewClosesOnlyTheNewDocument();
    void hundredAndOneCloses();
    void flagsGrowPastTheirStart();
    void frameCloseOffersToSave();
    void unansweredSaveKeepsTheWindowOpen();
    void openFailureChangesNothing_data();
    void openFailureChangesNothing();
    void saveFailureKeepsDocumentModified();
    void saveAsFailureKeepsOldName();
    void switchingNeedsNoBackupCopy();
    void fileThatIsNotText();
    void savedBackByteForByte_data();
    void savedBackByteForByte();
    void saveAsAsksBeforeReplacingTheCompletedName();
    void windows1252DocumentChangesEncodingOnlyWhenAsked();
    void sizeAdviceOncePerDocument();
    void printsToPdf();
    void commandLineOpensEachFile();
    void switchingKeepsUndoCaretAndView();
    void twoWindowsNeverShareABackup();
    void twoWindowsKeepASessionRecordEach();
    void crashLeavesBackupsToRecover_data();
    void crashLeavesBackupsToRecover();
    void backupThatCannotLieBesideItsDocument_data();
    void backupThatCannotLieBesideItsDocument();
    void unwritableDataFolderBlocksNothing();
    void cancelAtExitKeepsEverything();
    void fileChangedOnDiskIsAskedAbout();
    void aDocumentNamedLikeABackupKeepsItsText();
    void fileDialogsStartInTheDocumentsFolder();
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

void TestDocumentsWindow::openAppendsTexAndReopensFromDisk()
{
    Docs d;
    writeBytes(d.path("tesis.tex"), "primera\n");
    d.open(d.path("tesis"));
    QCOMPARE(d.name(), d.path("tesis.tex"));
    QCOMPARE(d.text(), u"primera\n"_qs);
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("tesis.tex"));
    QCOMPARE(readBytes(d.path("tesis.respaldo")), QByteArray("primera\n"));
    QVERIFY(d.dialogs.messages.isEmpty());

    // Opened again while in the list and unchanged: one entry, the message, the text and
    // backup from disk.
    writeBytes(d.path("tesis.tex"), "segunda\n");
    d.dialogs.expectMessage("Solo se permite una copia de " + d.path("tesis.tex") + ". Disculpe.");
    d.open(d.path("tesis.tex"));
    const QString once = "Solo se permite una copia de " + d.path("tesis.tex") + ". Disculpe.";
    QCOMPARE(d.dialogs.messages, QStringList{once});
    QCOMPARE(d.list(), QStringList{d.path("tesis.tex")});
    QCOMPARE(d.text(), u"segunda\n"_qs);
    QCOMPARE(readBytes(d.path("tesis.respaldo")), QByteArray("segunda\n"));
    QVERIFY(!d.modified());
    QCOMPARE(documentFlags(d.w)->text().at(0), u's');

    // Opened again with edits not saved: the open document is shown, its edits kept.
    writeBytes(d.path("otro.tex"), "otro");
    d.type("cambio ");
    d.open(d.path("otro.tex"));
    writeBytes(d.path("tesis.tex"), "tercera\n");
    d.dialogs.expectMessage(once);
    d.open(d.path("tesis.tex"));
    QCOMPARE(d.dialogs.messages, (QStringList{once, once}));
    QCOMPARE(d.list(), (QStringList{d.path("tesis.tex"), d.path("otro.tex")}));
    QCOMPARE(d.name(), d.path("tesis.tex"));
    QCOMPARE(d.text(), u"cambio segunda\n"_qs);
    QVERIFY(d.modified());
    QCOMPARE(documentFlags(d.w)->text().left(2), u"ts"_qs);
}

void TestDocumentsWindow::saveWritesLastUsedAndLastUsedOpensIt()
{
    Docs d;
    writeBytes(d.path("a.tex"), "uno");
    d.open(d.path("a.tex"));
    d.type("X");
    QTest::mouseClick(d.w.button("saveButton"), Qt::LeftButton);
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("Xuno"));
    QCOMPARE(readBytes(d.w.dataFolder() + "/ultimo.txt"), (d.path("a.tex") + "\r\n").toUtf8());
    QVERIFY(!d.modified());
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("Xuno"));

    // A later run's Last used file shows the open dialog with that file chosen.
    Docs later;
    QFile::copy(d.w.dataFolder() + "/ultimo.txt", later.w.dataFolder() + "/ultimo.txt");
    later.dialogs.answerOpenFile(d.path("a.tex"));
    QTest::mouseClick(later.w.button("lastFileButton"), Qt::LeftButton);
    QCOMPARE(later.dialogs.fileDirs, QStringList{d.path("a.tex")});
    QCOMPARE(later.name(), d.path("a.tex"));
    QCOMPARE(later.text(), u"Xuno"_qs);
}

void TestDocumentsWindow::lastUsedWithoutFile()
{
    Docs d;
    d.type("abc");
    d.dialogs.expectMessageStartingWith("No se pudo leer «" + d.w.dataFolder() + "/ultimo.txt»: ");
    d.w.action("Ultimoarchivousado1")->trigger(); // no dialog may be asked for
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].contains("ultimo.txt"));
    QCOMPARE(d.text(), u"abc"_qs);
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
}

void TestDocumentsWindow::saveAndNewOnPlaceholderShowSaveDialog()
{
    Docs d;
    d.type("borrador");
    // Save on a placeholder asks where; the answer becomes the name at the same position.
    d.dialogs.answerSaveFile(d.path("notas"));
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.fileTitles, QStringList{"Salvar como"});
    QCOMPARE(d.name(), d.path("notas.tex"));
    QCOMPARE(readBytes(d.path("notas.tex")), QByteArray("borrador"));
    QCOMPARE(d.list(), QStringList{d.path("notas.tex")});
    QCOMPARE(d.w.windowTitle(), "Zembra " + d.path("notas.tex"));
    QVERIFY(!d.modified());
    // Save As saves the document, so "ultimo.txt" names it as after Save.
    QCOMPARE(readBytes(d.w.dataFolder() + "/ultimo.txt"), (d.path("notas.tex") + "\r\n").toUtf8());

    // New on a modified placeholder document shows the save dialog too; cancelled, New
    // stops and the document stays as it was.
    d.newDocument();
    d.type("otro");
    d.dialogs.answerSaveFile(std::nullopt);
    d.w.action("Nuevo1")->trigger();
    QCOMPARE(d.dialogs.fileTitles.size(), 2);
    QCOMPARE(d.list(), (QStringList{d.path("notas.tex"), "Sin nombre 02"}));
    QCOMPARE(d.text(), u"otro"_qs);
    QCOMPARE(d.name(), u"Sin nombre 02"_qs);
    QVERIFY(d.modified());
    QVERIFY(documentsBar(d.w)->isVisible());
    // Saved, New asks for no file name and starts an empty document.
    d.dialogs.answerSaveFile(d.path("otro.tex"));
    d.newDocument();
    QCOMPARE(d.text(), QString());
    QCOMPARE(d.name(), QString());
    QVERIFY(d.w.windowTitle().startsWith("Zembra (") && d.w.windowTitle().endsWith(")"));
    d.newDocument(); // an empty, unchanged document needs no save dialog
    QCOMPARE(d.dialogs.fileTitles.size(), 3);
}

void TestDocumentsWindow::newWithInitialCommands()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("b");
    // A named, modified document is saved without a question; then the commands are added.
    d.dialogs.answerMessageDlg(true);
    QTest::mouseClick(d.w.button("newButton"), Qt::LeftButton);
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("ba"));
    QCOMPARE(d.dialogs.questions, QStringList{"¿Desea que le incluya los comandos iniciales?"});
    QCOMPARE(d.text(), u"\\input{macro}\n%\\begin{document}\n\\end{document}"_qs);
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
    QVERIFY(d.modified());
    controllerOf<EditController>(d.w).undo(); // the three lines are one step
    QCOMPARE(d.text(), QString());
}

void TestDocumentsWindow::saveAsOntoAnotherOpenDocument()
{
    Docs d;
    writeBytes(d.path("a.tex"), "A");
    writeBytes(d.path("b.tex"), "B");
    writeBytes(d.path("c.tex"), "C");
    d.open(d.path("a.tex"));
    d.open(d.path("b.tex"));
    d.type("2");
    d.open(d.path("c.tex"));
    pick(d.w, 0);
    QCOMPARE(d.name(), d.path("a.tex"));
    d.type("1");
    // a.tex saved as c.tex: its entry goes, and c.tex is named once.
    d.dialogs.answerSaveFile(d.path("c.tex"));
    QTest::mouseClick(d.w.button("saveAsButton"), Qt::LeftButton);
    QCOMPARE(d.list(), (QStringList{d.path("b.tex"), d.path("c.tex")}));
    QCOMPARE(readBytes(d.path("c.tex")), QByteArray("1A"));
    QCOMPARE(d.name(), d.path("c.tex"));
    QCOMPARE(documentList(d.w)->currentText(), d.path("c.tex"));
    // b.tex keeps its own letter, "t".
    QCOMPARE(documentFlags(d.w)->text().left(2), u"ts"_qs);
    pick(d.w, 0);
    QCOMPARE(d.text(), u"2B"_qs);
    QVERIFY(d.modified());
    pick(d.w, 1);
    QCOMPARE(d.text(), u"1A"_qs);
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
    QVERIFY(QFile::exists(d.path("3.respaldo")));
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
    writeBytes(d.path("a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    d.type("1");
    d.open(d.path("b.tex"));
    d.type("2");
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

void TestDocumentsWindow::openFailureChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing file") << "falta.tex";
    QTest::newRow("a folder") << "carpeta.tex";
}

void TestDocumentsWindow::openFailureChangesNothing()
{
    QFETCH(QString, target);
    Docs d;
    QDir(d.dir.path()).mkdir("carpeta.tex");
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("1");
    const QString caption = d.w.windowTitle();
    d.dialogs.expectMessageStartingWith("No se pudo abrir «" + d.path(target) + "»: ");
    d.open(d.path(target));
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo abrir «" + d.path(target) + "»: "));
    QVERIFY(d.dialogs.messages[0].size() >
            QString("No se pudo abrir «" + d.path(target) + "»: ").size());
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1a"_qs);
    QCOMPARE(d.list(), QStringList{d.path("a.tex")});
    QCOMPARE(d.w.windowTitle(), caption);
    QVERIFY(d.modified());
    QCOMPARE(documentFlags(d.w)->text().at(0), u't');
}

void TestDocumentsWindow::saveFailureKeepsDocumentModified()
{
    Docs d;
    QDir(d.dir.path()).mkdir("sub");
    writeBytes(d.path("sub/a.tex"), "original");
    d.open(d.path("sub/a.tex"));
    d.type("nuevo ");
    // The document's folder is gone and a file stands in its place: no write can succeed,
    // whoever runs the test.
    QVERIFY(QDir(d.dir.path()).rename("sub", "sub.aparte"));
    writeBytes(d.path("sub"), "estorbo");
    d.dialogs.expectMessageStartingWith("No se pudo salvar «" + d.path("sub/a.tex") + "»: ");
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo salvar «" + d.path("sub/a.tex") + "»"));
    QVERIFY(d.modified());
    QCOMPARE(d.list(), QStringList{d.path("sub/a.tex")});
    QCOMPARE(d.text(), u"nuevo original"_qs);
    QCOMPARE(readBytes(d.path("sub.aparte/a.tex")), QByteArray("original"));
    QCOMPARE(readBytes(d.path("sub")), QByteArray("estorbo"));
    QVERIFY(!QFile::exists(d.w.dataFolder() + "/ultimo.txt"));
}

void TestDocumentsWindow::saveAsFailureKeepsOldName()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    d.open(d.path("a.tex"));
    d.type("1");
    const QString caption = d.w.windowTitle();
    d.dialogs.answerSaveFile(d.path("no/existe/b.tex"));
    d.dialogs.expectMessageStartingWith("No se pudo salvar «" + d.path("no/existe/b.tex") + "»: ");
    d.w.action("Salvecomo1")->trigger();
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo salvar «" + d.path("no/existe/b.tex")));
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.list(), QStringList{d.path("a.tex")});
    QCOMPARE(documentList(d.w)->currentIndex(), 0);
    QCOMPARE(d.w.windowTitle(), caption);
    QVERIFY(d.modified());
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a"));
}

void TestDocumentsWindow::switchingNeedsNoBackupCopy()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    d.type("1");
    d.open(d.path("b.tex"));
    d.type("2");
    // The copies on disk are for a crash; the text of each document lives in memory.
    QVERIFY(QFile::remove(d.path("a.respaldo")));
    writeBytes(d.path("b.respaldo"), "otra cosa");
    pick(d.w, 0);
    QCOMPARE(d.w.windowTitle(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1a"_qs);
    QVERIFY(d.modified());
    pick(d.w, 1);
    QCOMPARE(d.text(), u"2b"_qs);
    QVERIFY(d.dialogs.messages.isEmpty());
    // A later Save writes b's text to b, never to a.
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("b.tex")), QByteArray("2b"));
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a"));
}

void TestDocumentsWindow::fileThatIsNotText()
{
    Docs d;
    const QByteArray binary("PK\0\3datos", 10);
    writeBytes(d.path("x.tex"), binary);
    // Refused: nothing opens.
    d.dialogs.answerOpenFile(d.path("x.tex"));
    d.dialogs.answerMessageDlg(false);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.questions.size(), 1);
    QVERIFY(d.dialogs.questions[0].contains("bytes nulos"));
    QVERIFY(d.list().isEmpty());
    QCOMPARE(d.name(), QString());
    // Accepted: it opens, and Save asks before writing it back.
    d.dialogs.answerOpenFile(d.path("x.tex"));
    d.dialogs.answerMessageDlg(true);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.name(), d.path("x.tex"));
    d.type("a");
    d.dialogs.answerMessageDlg(false);
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.questions.size(), 3);
    // The question says what writing it as text does, and its default is No.
    QVERIFY(d.dialogs.questions[2].contains("finales de línea"));
    QCOMPARE(d.dialogs.questionDefaults.mid(1),
             (QList<Dialogs::Answer>{Dialogs::Answer::No, Dialogs::Answer::No}));
    QCOMPARE(readBytes(d.path("x.tex")), binary);
    QVERIFY(d.modified());

    // Over 50 MB (a sparse file): asked about before anything is read.
    {
        QFile big(d.path("grande.tex"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(50LL * 1024 * 1024 + 1));
    }
    d.dialogs.answerOpenFile(d.path("grande.tex"));
    d.dialogs.answerMessageDlg(false);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.questions.size(), 4);
    QVERIFY(d.dialogs.questions[3].contains("50 MB"));
    QCOMPARE(d.name(), d.path("x.tex"));
    QCOMPARE(d.list(), QStringList{d.path("x.tex")});
}

void TestDocumentsWindow::savedBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252 with accents")
        << QByteArray("Funci\xf3n continua en \xe1rea\xa0peque\xf1"
                      "a\r\n\xbfs\xed?\r\n");
    QTest::newRow("UTF-8 with CR LF") << QByteArray("l\xc3\xadnea uno\r\nl\xc3\xadnea dos\r\n");
    QTest::newRow("LF") << QByteArray("\\section{A}\n\ntexto\n");
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbfhola\r\nmundo\r\n");
}

void TestDocumentsWindow::savedBackByteForByte()
{
    QFETCH(QByteArray, bytes);
    Docs d;
    writeBytes(d.path("a.tex"), bytes);
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    // An edit taken back, a switch away and back through the backup copy, then Save.
    d.type("x");
    QTest::keyClick(d.w.editor(), Qt::Key_Backspace);
    QCOMPARE(readBytes(d.path("a.respaldo")), bytes);
    d.open(d.path("b.tex"));
    pick(d.w, 0);
    QVERIFY(d.modified());
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("a.tex")), bytes);
    QCOMPARE(readBytes(d.path("a.respaldo")), bytes);
}

void TestDocumentsWindow::saveAsAsksBeforeReplacingTheCompletedName()
{
    Docs d;
    writeBytes(d.path("notas.tex"), "NO BORRAR");
    d.type("nuevo");
    // The dialog saw "notas", which does not exist; "notas.tex" does.
    d.dialogs.answerSaveFile(d.path("notas"));
    d.dialogs.answerMessageDlg(false);
    QVERIFY(!documentsOf(d.w).saveAs());
    QCOMPARE(d.dialogs.questions.last(),
             "«" + d.path("notas.tex") + "» ya existe. ¿Desea reemplazarlo?");
    QCOMPARE(readBytes(d.path("notas.tex")), QByteArray("NO BORRAR"));
    QVERIFY(d.modified());
    d.dialogs.answerSaveFile(d.path("notas"));
    d.dialogs.answerMessageDlg(true);
    QVERIFY(documentsOf(d.w).saveAs());
    QCOMPARE(readBytes(d.path("notas.tex")), QByteArray("nuevo"));
    QCOMPARE(d.name(), d.path("notas.tex"));
}

void TestDocumentsWindow::windows1252DocumentChangesEncodingOnlyWhenAsked()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a\xf1o\r\n");
    d.open(d.path("a.tex"));
    QTest::keyClick(d.w.editor(), Qt::Key_End, Qt::ControlModifier);
    // "≤" typed as a character, as a keyboard without that key's code sends it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"≤"_qs);
    QApplication::sendEvent(d.w.editor(), &press);
    // No: nothing is written and the document stays modified.
    d.dialogs.answerMessageDlg(false);
    QVERIFY(!documentsOf(d.w).save());
    QVERIFY(d.dialogs.questions.last().contains("Windows-1252"));
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("a\xf1o\r\n"));
    QVERIFY(d.modified());
    // Sí: the whole file becomes UTF-8, its line ends kept.
    d.dialogs.answerMessageDlg(true);
    QVERIFY(documentsOf(d.w).save());
    QCOMPARE(readBytes(d.path("a.tex")), u"año\r\n≤"_qs.toUtf8());
    QVERIFY(!d.modified());
}

void TestDocumentsWindow::sizeAdviceOncePerDocument()
{
    Docs d;
    const QString advice = u"El texto pasa de 64 KB: conviene partirlo en archivos con \\input."_qs;
    // Two lines with CR LF: 32,623 + 2 + 32,623 + 2 = 65,250 characters.
    const QString line(32623, u'a');
    writeBytes(d.path("a.tex"), (line + u'\n' + line).toUtf8());
    writeBytes(d.path("b.tex"), QByteArray(100 * 1024, 'b'));
    d.open(d.path("a.tex"));
    QCOMPARE(d.w.workspace().noteText(), QString());
    QTest::keyClick(d.w.editor(), 'b');
    QCOMPARE(d.w.workspace().noteText(), advice);
    // Typing goes on without a message box, and the note is not given again.
    d.w.workspace().note({});
    d.type("cdefgh");
    QTest::keyClick(d.w.editor(), Qt::Key_Backspace);
    QCOMPARE(d.w.workspace().noteText(), QString());
    QCOMPARE(QApplication::focusWidget(), d.w.editor());
    // A 100 KB document: typed into with no message, the note once.
    d.open(d.path("b.tex"));
    d.type("xyz");
    QCOMPARE(d.w.workspace().noteText(), advice);
    QVERIFY(d.dialogs.messages.isEmpty());
    QCOMPARE(d.text().size(), 100 * 1024 + 3);
}

void TestDocumentsWindow::printsToPdf()
{
    Docs d;
    writeBytes(d.path("a.tex"), "\\section{Hola}\n");
    d.open(d.path("a.tex"));
    const QString pdf = d.path("salida.pdf");
    documentsOf(d.w).printer().setOutputFileName(pdf);
    d.dialogs.answerPrint(false);
    QTest::mouseClick(d.w.button("printButton"), Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));
    d.dialogs.answerPrint(true);
    QTest::mouseClick(d.w.button("printButton"), Qt::LeftButton);
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    QCOMPARE(documentsOf(d.w).printer().docName(), d.path("a.tex"));
    d.dialogs.answerPrintSetup(true);
    QTest::mouseClick(d.w.button("printSetupButton"), Qt::LeftButton);
    QCOMPARE(d.dialogs.pendingAnswers(), 0);
}

void TestDocumentsWindow::commandLineOpensEachFile()
{
    Docs d;
    writeBytes(d.path("tesis.tex"), "tesis");
    writeBytes(d.path("cap1.tex"), "cap1");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(d.dir.path()));
    d.dialogs.expectMessageStartingWith("No se pudo abrir «" + d.path("falta.tex") + "»: ");
    d.w.openDocuments({"tesis.tex", d.path("falta.tex"), "cap1"});
    QDir::setCurrent(before);
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo abrir «" + d.path("falta.tex") + "»"));
    QCOMPARE(d.list(), (QStringList{d.path("tesis.tex"), d.path("cap1.tex")}));
    QCOMPARE(d.name(), d.path("cap1.tex"));
    QCOMPARE(d.text(), u"cap1"_qs);
    QVERIFY(!d.modified());
    QCOMPARE(readBytes(d.path("tesis.respaldo")), QByteArray("tesis"));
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

void TestDocumentsWindow::twoWindowsNeverShareABackup()
{
    Docs d;
    d.dialogs.expectMessage(welcomeMessage);
    TestWindow other(d.f.setup); // the same data folder
    d.dialogs.messages.clear();
    other.show();
    QTest::keyClick(d.w.editor(), 'a');
    QTest::keyClick(other.findChild<Editor *>("editor"), 'b');
    QCOMPARE(d.name(), u"Sin nombre 01"_qs);
    QCOMPARE(documentsOf(other).currentFileName(), u"Sin nombre 01"_qs);
    QCOMPARE(readBytes(d.w.dataFolder() + "/respaldo/Sin nombre 01.respaldo"), QByteArray("a"));
    QCOMPARE(readBytes(d.w.dataFolder() + "/respaldo2/Sin nombre 01.respaldo"), QByteArray("b"));
    // Each one's documents are its own.
    QCOMPARE(other.findChild<QComboBox *>("documentList")->count(), 1);
    QCOMPARE(d.text(), u"a"_qs);
    // One file open in both windows: two copies, each of its own window's text.
    writeBytes(d.path("c.tex"), "c");
    writeBytes(d.path("x.tex"), "x");
    for (TestWindow *w : {&d.w, &other}) {
        d.dialogs.answerOpenFile(d.path("c.tex"));
        w->action("Abrir1")->trigger();
        QTest::keyClick(w->findChild<Editor *>("editor"), w == &other ? 'o' : 'd');
        d.dialogs.answerOpenFile(d.path("x.tex")); // leaving c.tex writes its copy
        w->action("Abrir1")->trigger();
    }
    QCOMPARE(readBytes(d.path("c.respaldo")), QByteArray("dc"));
    QCOMPARE(readBytes(d.path("c.tex.respaldo")), QByteArray("oc"));
}

void TestDocumentsWindow::twoWindowsKeepASessionRecordEach()
{
    Docs d;
    const QString data = d.w.dataFolder();
    auto record = [&](const QString &folder) {
        return readBytes(data + u'/' + folder + "/sesion.txt");
    };
    auto entry = [&](const QString &name, const QString &backup) {
        return (name + u'\n' + backup + u'\n').toUtf8();
    };
    d.dialogs.expectMessage(welcomeMessage);
    auto other = std::make_unique<TestWindow>(d.f.setup); // the same data folder
    d.dialogs.messages.clear();
    other->show();
    // No documents yet: no records.
    QCOMPARE(record("respaldo"), QByteArray("<falta>"));
    QCOMPARE(record("respaldo2"), QByteArray("<falta>"));
    QTest::keyClick(d.w.editor(), 'a');
    QTest::keyClick(other->findChild<Editor *>("editor"), 'b');
    const QByteArray first = entry("Sin nombre 01", data + "/respaldo/Sin nombre 01.respaldo");
    QCOMPARE(record("respaldo"), first);
    QCOMPARE(record("respaldo2"),
             entry("Sin nombre 01", data + "/respaldo2/Sin nombre 01.respaldo"));
    // A file opened in the second window goes into its record alone.
    writeBytes(d.path("c.tex"), "c");
    d.dialogs.answerOpenFile(d.path("c.tex"));
    other->action("Abrir1")->trigger();
    QCOMPARE(record("respaldo2"),
             entry("Sin nombre 01", data + "/respaldo2/Sin nombre 01.respaldo") +
                 entry(d.path("c.tex"), d.path("c.respaldo")));
    QCOMPARE(record("respaldo"), first);
    // The second window ends in order: its record goes, the first window's stays.
    d.dialogs.answerYesNoCancel(Dialogs::Answer::No);
    other->action("Salir1")->trigger();
    QVERIFY(!other->isVisible());
    other.reset();
    QCOMPARE(record("respaldo2"), QByteArray("<falta>"));
    QCOMPARE(record("respaldo"), first);
    // A window started now takes the folder the second one left and finds nothing to
    // recover there (no question is expected).
    const qsizetype asked = d.dialogs.questions.size();
    d.dialogs.expectMessage(welcomeMessage);
    TestWindow third(d.f.setup);
    d.dialogs.messages.clear();
    third.show();
    QCOMPARE(d.dialogs.questions.size(), asked);
    QTest::keyClick(third.findChild<Editor *>("editor"), 'c');
    QCOMPARE(record("respaldo2"),
             entry("Sin nombre 01", data + "/respaldo2/Sin nombre 01.respaldo"));
    QCOMPARE(record("respaldo"), first);
}

void TestDocumentsWindow::crashLeavesBackupsToRecover_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("Sí: the documents come back") << true;
    QTest::newRow("No: the copies are kept") << false;
}

void TestDocumentsWindow::crashLeavesBackupsToRecover()
{
    QFETCH(bool, recover);
    QTemporaryDir files;
    const QString a = files.filePath("a.tex");
    writeBytes(a, "uno\r\n");
    const QString question = u"Se encontraron copias de respaldo de una sesión anterior que no "
                             "terminó bien. ¿Desea recuperarlas?"_qs;
    // A copy of the program edits a.tex and an unnamed document and is killed.
    FormFixture f{
        true, [&](FormFixture &ff) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            child.setProcessEnvironment(env);
            child.start(CRASH_CHILD, {"type:borrador ñ", "open:" + a, "type:cambio ", "pick:0"});
            QVERIFY(child.waitForReadyRead(20000));
            QCOMPARE(child.readAllStandardOutput(), QByteArray("ready\n"));
            child.kill(); // SIGKILL: no exit steps run
            QVERIFY(child.waitForFinished(5000));
            ff.dialogs.answerMessageDlg(recover);
        }};
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    QCOMPARE(dialogs.questions, QStringList{question});
    const QString unnamedCopy = w.dataFolder() + "/respaldo/Sin nombre 01.respaldo";
    QCOMPARE(readBytes(unnamedCopy), u"borrador ñ"_qs.toUtf8());
    QCOMPARE(readBytes(files.filePath("a.respaldo")), QByteArray("cambio uno\r\n"));
    QCOMPARE(readBytes(a), QByteArray("uno\r\n"));
    auto list = [&] {
        QStringList items;
        for (int i = 0; i < documentList(w)->count(); ++i)
            items += documentList(w)->itemText(i);
        return items;
    };
    if (recover) {
        QCOMPARE(list(), (QStringList{"Sin nombre 01", a}));
        QCOMPARE(documentsOf(w).currentFileName(), u"Sin nombre 01"_qs);
        QCOMPARE(w.editor()->toPlainText(), u"borrador ñ"_qs);
        QVERIFY(documentsOf(w).isModified());
        QCOMPARE(documentFlags(w)->text().left(2), u"tt"_qs);
        pick(w, 1);
        QCOMPARE(w.editor()->toPlainText(), u"cambio uno\n"_qs);
        // Saved, the file gets the text byte for byte, in its own line ends.
        w.action("Salvar1")->trigger();
        QCOMPARE(readBytes(a), QByteArray("cambio uno\r\n"));
        // The next unnamed document does not take the recovered one's name.
        dialogs.answerMessageDlg(false);
        w.action("Nuevo1")->trigger();
        QTest::keyClick(w.editor(), 'n');
        QCOMPARE(documentsOf(w).currentFileName(), u"Sin nombre 02"_qs);
        dialogs.answerYesNoCancel(Dialogs::Answer::No);
    } else {
        QVERIFY(list().isEmpty());
        // The copies stay, and this run's first document writes beside them.
        QTest::keyClick(w.editor(), 'z');
        QCOMPARE(documentsOf(w).currentFileName(), u"Sin nombre 01"_qs);
        QCOMPARE(readBytes(unnamedCopy), u"borrador ñ"_qs.toUtf8());
        QCOMPARE(readBytes(files.filePath("a.respaldo")), QByteArray("cambio uno\r\n"));
        QVERIFY(QFile::exists(w.dataFolder() + "/respaldo/Sin nombre 01.2.respaldo"));
    }
    // A normal exit leaves nothing to recover.
    dialogs.answerYesNoCancel(Dialogs::Answer::No);
    w.action("Salir1")->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(w.dataFolder() + "/respaldo/sesion.txt"));
}

void TestDocumentsWindow::backupThatCannotLieBesideItsDocument_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("a folder in the backup's place") << false;
    QTest::newRow("a read-only folder") << true;
}

void TestDocumentsWindow::backupThatCannotLieBesideItsDocument()
{
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && geteuid() == 0)
        QSKIP("permissions do not stop the superuser from writing");
    Docs d;
    QDir(d.dir.path()).mkpath("ro");
    writeBytes(d.path("ro/a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    QFile(d.path("ro/a.tex"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    if (readOnlyFolder) {
        QFile::setPermissions(d.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    } else {
        QDir(d.dir.path()).mkpath("ro/a.respaldo/lleno");
    }
    d.open(d.path("ro/a.tex"));
    QVERIFY(d.dialogs.messages.isEmpty());
    const QString moved = d.w.dataFolder() + "/respaldo/a.tex.respaldo";
    QCOMPARE(readBytes(moved), QByteArray("a"));
    QVERIFY(d.w.workspace().noteText().contains(moved));
    // It keeps the document's permissions.
    QCOMPARE(QFile(moved).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::ReadGroup);
    // Open, typing, switching and New all go on.
    d.type("1");
    d.open(d.path("b.tex"));
    QCOMPARE(readBytes(moved), QByteArray("1a"));
    pick(d.w, 0);
    QCOMPARE(d.text(), u"1a"_qs);
    d.newDocument(); // a.tex saved without a question
    QCOMPARE(readBytes(d.path("ro/a.tex")), QByteArray("1a"));
    QCOMPARE(d.text(), QString());
    QVERIFY(d.dialogs.messages.isEmpty());
    QFile::setPermissions(d.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDocumentsWindow::unwritableDataFolderBlocksNothing()
{
    Docs d;
    // Nothing can be made in the data folder: a file stands where the backup folder goes.
    writeBytes(d.w.dataFolder() + "/respaldo", "estorbo");
    writeBytes(d.path("a.tex"), "a");
    d.dialogs.expectMessageStartingWith("No se pudo escribir la copia de respaldo «" +
                                        d.w.dataFolder() + "/respaldo/Sin nombre 01.respaldo»");
    d.type("sin nombre");
    QCOMPARE(d.dialogs.messages.size(), 1);
    QVERIFY(d.dialogs.messages[0].startsWith("No se pudo escribir la copia de respaldo «" +
                                             d.w.dataFolder() + "/respaldo"));
    d.open(d.path("a.tex"));
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("a"));
    pick(d.w, 0);
    QCOMPARE(d.text(), u"sin nombre"_qs);
    d.type("!");
    pick(d.w, 1);
    QCOMPARE(d.text(), u"a"_qs);
    QCOMPARE(d.dialogs.messages.size(), 1); // told once
}

void TestDocumentsWindow::cancelAtExitKeepsEverything()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    d.type("1");
    d.open(d.path("b.tex"));
    d.type("2");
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

void TestDocumentsWindow::fileChangedOnDiskIsAskedAbout()
{
    Docs d;
    writeBytes(d.path("a.tex"), "a");
    writeBytes(d.path("b.tex"), "b");
    d.open(d.path("a.tex"));
    d.type("mio ");
    writeBytes(d.path("a.tex"), "de otro programa");
    const QString question =
        "«" + d.path("a.tex") + "» cambió en el disco desde que se abrió. ¿Desea reemplazarlo?";
    d.dialogs.answerMessageDlg(false);
    QVERIFY(!documentsOf(d.w).save());
    QCOMPARE(d.dialogs.questions, QStringList{question});
    QCOMPARE(d.dialogs.questionDefaults, QList<Dialogs::Answer>{Dialogs::Answer::No});
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("de otro programa"));
    QVERIFY(d.modified());
    // Switched to while changed on disk: a note says so.
    d.open(d.path("b.tex"));
    pick(d.w, 0);
    QCOMPARE(d.w.workspace().noteText(),
             "«" + d.path("a.tex") + "» cambió en el disco desde que se abrió.");
    d.dialogs.answerMessageDlg(true);
    QVERIFY(documentsOf(d.w).save());
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("mio a"));
    // Saved by the program: no question the next time.
    d.type("+");
    QVERIFY(documentsOf(d.w).save());
    QCOMPARE(d.dialogs.questions.size(), 2);
}

void TestDocumentsWindow::aDocumentNamedLikeABackupKeepsItsText()
{
    Docs d;
    writeBytes(d.path("a.tex"), "A");
    d.open(d.path("a.tex"));
    d.type("1");
    // a.tex's own backup opened as a document, changed and saved.
    d.open(d.path("a.respaldo"));
    QCOMPARE(d.text(), u"1A"_qs);
    d.type("R");
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("R1A"));
    pick(d.w, 0);
    QCOMPARE(d.name(), d.path("a.tex"));
    QCOMPARE(d.text(), u"1A"_qs);
    d.type("2");
    pick(d.w, 1);
    QCOMPARE(d.text(), u"R1A"_qs);
    // a.tex's copy went elsewhere: the document a.respaldo is as saved.
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("R1A"));
    d.w.action("Salvar1")->trigger();
    pick(d.w, 0);
    d.w.action("Salvar1")->trigger();
    QCOMPARE(readBytes(d.path("a.tex")), QByteArray("12A"));
    QCOMPARE(readBytes(d.path("a.respaldo")), QByteArray("R1A"));
}

void TestDocumentsWindow::fileDialogsStartInTheDocumentsFolder()
{
    Docs d;
    QDir(d.dir.path()).mkpath("uno");
    QDir(d.dir.path()).mkpath("dos");
    writeBytes(d.path("uno/a.tex"), "a");
    // Nothing open and nothing used yet: the home folder, never the working folder.
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), QDir::homePath());
    d.type("x");
    d.dialogs.answerSaveFile(d.path("dos/b.tex"));
    d.w.action("Salvar1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), QDir::homePath());
    // A document with a file: its folder (the file itself where the dialog showed it).
    d.dialogs.answerOpenFile(d.path("uno/a.tex"));
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("dos"));
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("uno/a.tex"));
    // An unnamed document: the folder last used in that dialog.
    d.newDocument();
    d.type("y");
    d.dialogs.answerOpenFile(std::nullopt);
    d.w.action("Abrir1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("uno"));
    d.dialogs.answerSaveFile(std::nullopt);
    d.w.action("Salvecomo1")->trigger();
    QCOMPARE(d.dialogs.fileDirs.last(), d.path("dos"));
}

QTEST_MAIN(TestDocumentsWindow)
#include "tst_documentswindow.moc"
