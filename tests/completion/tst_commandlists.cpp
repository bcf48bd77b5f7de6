// The command lists: reading and writing their files, adding, editing, deleting and
// switching lists through the window's menus, and the lists the installation brings.

#include "app/platform/textfile.h"
#include "completion/commandlist.h"
#include "completionkeys.h"

#include <QAction>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace completion;

namespace {

const QByteArray smallList = "alpha\r\nbeta\r\nfrac{}{}\r\nlarge\r\n";

QStringList entriesOf(const QListWidget *cds)
{
    QStringList entries;
    for (int i = 0; i < cds->count(); ++i)
        entries += cds->item(i)->text();
    return entries;
}

QStringList installedList(ListKind kind)
{
    QFile file(QStringLiteral(":/lists/") + listFileName(kind));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseCommands(platform::decodeText(file.readAll()).text);
}

} // namespace

class TestCommandLists : public QObject
{
    Q_OBJECT
private slots:
    void parseCommands_data();
    void parseCommands();
    void sortedWithoutRegardToCase();
    void savedWithCrLfInTheDataFileEncoding();

    void addCommand_data();
    void addCommand();
    void addingWhileLaTeXListIsActiveReplacesThePersonalList();
    void lfOnlyFileIsWrittenBackWithCrLf();
    void editPanelSavesTheMemoLines();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void missingListIsReportedAndTheListStays();
    void unwritableDataFolderKeepsTheChangeInMemory();

    void installationBringsThreeSortedLists();
};

void TestCommandLists::parseCommands_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF, CR and CR LF mixed")
        << QByteArray("a\nb\rc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("last line without a line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty line is an empty entry")
        << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("reading stops at a NUL")
        << QByteArray("a\r\nb\0c\r\nd\r\n", 11) << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("Windows-1252 letters") << QByteArray("\xf1u\r\n") << QStringList{"ñu"};
}

void TestCommandLists::parseCommands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(completion::parseCommands(platform::decodeText(bytes).text), entries);
}

void TestCommandLists::sortedWithoutRegardToCase()
{
    QStringList list{"beta", "Alpha", "alpha", "", "LARGE", "large", "Large", "\\newline", "_x"};
    sortCommands(list);
    // "\" and "_" sort before the letters, as their codes do against lower case.
    const QStringList sorted{"",     "\\newline", "_x",    "Alpha", "alpha",
                             "beta", "LARGE",     "Large", "large"};
    QCOMPARE(list, sorted);
    // Every entry's sorted place is where adding it again would put it.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        QStringList without = sorted;
        without.removeAt(i);
        QCOMPARE(insertionRow(without, sorted[i]), i);
    }
    QCOMPARE(findIgnoringCase(sorted, "lArGe"), 6);
    QCOMPARE(findIgnoringCase(sorted, "ALPHA"), 3);
    QCOMPARE(findIgnoringCase(sorted, "gamma"), -1);
    QCOMPARE(findIgnoringCase({}, "x"), -1);
}

void TestCommandLists::savedWithCrLfInTheDataFileEncoding()
{
    TestHome home;
    const QString path = home.path() + "/cmd.txt";
    QCOMPARE(saveCommandFile(path, {"", "año", "frac{}{}"}), QString());
    QCOMPARE(fileBytes(path), QByteArray("\r\na\xf1o\r\nfrac{}{}\r\n"));
    // A character Windows-1252 lacks: the whole file in UTF-8, nothing dropped.
    QCOMPARE(saveCommandFile(path, {"año", "to → x"}), QString());
    QCOMPARE(fileBytes(path), QString("año\r\nto → x\r\n").toUtf8());
    QCOMPARE(loadCommandFile(path).commands, QStringList({"año", "to → x"}));
}

void TestCommandLists::addCommand_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("message"); // empty: none
    const QStringList start{"alpha", "beta", "frac{}{}", "large"};
    QTest::newRow("leading backslash stripped, sorted place")
        << std::optional<QString>("\\Delta")
        << QStringList{"alpha", "beta", "Delta", "frac{}{}", "large"} << "";
    QTest::newRow("second backslash stays")
        << std::optional<QString>("\\\\newline")
        << QStringList{"\\newline", "alpha", "beta", "frac{}{}", "large"} << "";
    QTest::newRow("without backslash")
        << std::optional<QString>("sqrt{}")
        << QStringList{"alpha", "beta", "frac{}{}", "large", "sqrt{}"} << "";
    QTest::newRow("duplicate in another case")
        << std::optional<QString>("Large") << start << "\\Large ya estaba en la lista";
    QTest::newRow("duplicate with backslash")
        << std::optional<QString>("\\LARGE") << start << "\\LARGE ya estaba en la lista";
    QTest::newRow("duplicate with braces")
        << std::optional<QString>("\\frac{}{}") << start << "\\frac{}{} ya estaba en la lista";
    QTest::newRow("cancelled") << std::optional<QString>() << start << "";
    QTest::newRow("empty") << std::optional<QString>("") << start << "";
    QTest::newRow("a lone backslash names nothing") << std::optional<QString>("\\") << start << "";
}

void TestCommandLists::addCommand()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    FormFixture f(true, personalList(smallList));
    TMainForm &w = *f.form;
    f.dialogs.answerInputBox(answer);
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(f.dialogs.inputs.size(), 1);
    QCOMPARE(f.dialogs.inputs[0].caption, u"Introduciendo un nuevo comando"_qs);
    QCOMPARE(f.dialogs.inputs[0].prompt, u"Comando"_qs);
    QCOMPARE(f.dialogs.inputs[0].def, QString());
    QCOMPARE(entriesOf(w.cds), entries);
    QCOMPARE(f.dialogs.messages.mid(1), message.isEmpty() ? QStringList() : QStringList{message});
    // The file follows the list only when something was added.
    const bool added = entries.size() == 5;
    QCOMPARE(fileBytes(w.DataFolder + "/cmd.txt"),
             added ? commandFileText(entries).replace("\n", "\r\n").toLatin1() : smallList);
}

void TestCommandLists::addingWhileLaTeXListIsActiveReplacesThePersonalList()
{
    FormFixture f(true, personalList(smallList));
    TMainForm &w = *f.form;
    QTest::keyClick(w.editor, Qt::Key_L, Qt::AltModifier); // "Usando comandos LaTeX"
    QStringList latex = installedList(ListKind::LaTeX);
    QCOMPARE(entriesOf(w.cds), latex);

    f.dialogs.answerInputBox(QStringLiteral("\\micomando{}"));
    w.action("Agregarcomando1")->trigger();
    latex.insert(insertionRow(latex, "micomando{}"), "micomando{}");
    QCOMPARE(entriesOf(w.cds), latex);
    QCOMPARE(loadCommandFile(w.DataFolder + "/cmd.txt").commands, latex);
    QCOMPARE(loadCommandFile(w.DataFolder + "/clatex.txt").commands,
             installedList(ListKind::LaTeX)); // never written

    // The TeX list, then the personal one as last written.
    QTest::keyClick(w.editor, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(entriesOf(w.cds), installedList(ListKind::TeX));
    QTest::keyClick(w.editor, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(entriesOf(w.cds), latex);
}

void TestCommandLists::lfOnlyFileIsWrittenBackWithCrLf()
{
    FormFixture f(true, personalList("zeta\nbeta\n\nalpha"));
    TMainForm &w = *f.form;
    QCOMPARE(entriesOf(w.cds), QStringList({"", "alpha", "beta", "zeta"}));
    f.dialogs.answerInputBox(QStringLiteral("gamma"));
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(fileBytes(w.DataFolder + "/cmd.txt"),
             QByteArray("\r\nalpha\r\nbeta\r\ngamma\r\nzeta\r\n"));
}

void TestCommandLists::editPanelSavesTheMemoLines()
{
    FormFixture f(true, personalList(smallList));
    TMainForm &w = *f.form;
    w.action("Comandos1")->trigger();
    QVERIFY(w.Panel1->isVisible());
    QCOMPARE(w.Panel1->geometry(), QRect(256, 192, 512, 384));
    QCOMPARE(w.ec->toPlainText(), u"alpha\nbeta\nfrac{}{}\nlarge"_qs);

    // The user types into the memo: a new command, a blank line and another one.
    w.ec->setFocus();
    QTextCursor end = w.ec->textCursor();
    end.movePosition(QTextCursor::End);
    w.ec->setTextCursor(end);
    QTest::keyClick(w.ec, Qt::Key_Return);
    QTest::keyClicks(w.ec, "Omega");
    QTest::keyClick(w.ec, Qt::Key_Return);
    QTest::keyClick(w.ec, Qt::Key_Return);
    QTest::keyClicks(w.ec, "cdot");
    QTest::keyClick(w.ec, Qt::Key_Return); // a final line break opens no entry
    const QString typed = w.ec->toPlainText();
    QTest::mouseClick(w.Salvar, Qt::LeftButton);

    const QStringList saved{"", "alpha", "beta", "cdot", "frac{}{}", "large", "Omega"};
    QCOMPARE(entriesOf(w.cds), saved);
    QCOMPARE(fileBytes(w.DataFolder + "/cmd.txt"),
             QByteArray("\r\nalpha\r\nbeta\r\ncdot\r\nfrac{}{}\r\nlarge\r\nOmega\r\n"));
    QVERIFY(w.Panel1->isVisible());
    QCOMPARE(w.ec->toPlainText(), typed); // not re-sorted

    // Unsaved edits are dropped on "Salir" and replaced on the next opening.
    QTest::keyClicks(w.ec, "perdido");
    QTest::mouseClick(w.Salir, Qt::LeftButton);
    QVERIFY(!w.Panel1->isVisible());
    QCOMPARE(entriesOf(w.cds), saved);
    w.action("Comandos1")->trigger();
    QCOMPARE(w.ec->toPlainText(), saved.join(u'\n'));
}

void TestCommandLists::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Sí") << true;
    QTest::newRow("No") << false;
}

void TestCommandLists::deleteAsksFirst()
{
    QFETCH(bool, yes);
    FormFixture f(true, personalList(smallList));
    TMainForm &w = *f.form;
    keys::type("\\");
    // Nothing chosen yet: Delete asks nothing (an unscripted question would fail here).
    keys::press(Qt::Key_Delete);
    QVERIFY(f.dialogs.questions.isEmpty());

    keys::type("b");
    f.dialogs.answerMessageDlg(yes);
    keys::press(Qt::Key_Delete);
    QCOMPARE(f.dialogs.questions, QStringList{u"¿Desea borrar beta?"_qs});
    QVERIFY(w.cds->isVisible());
    QVERIFY(w.cds->hasFocus());
    const QStringList left = yes ? QStringList{"alpha", "frac{}{}", "large"}
                                 : QStringList{"alpha", "beta", "frac{}{}", "large"};
    QCOMPARE(entriesOf(w.cds), left);
    QCOMPARE(fileBytes(w.DataFolder + "/cmd.txt"),
             yes ? QByteArray("alpha\r\nfrac{}{}\r\nlarge\r\n") : smallList);
    QCOMPARE(w.editor->toPlainText(), u"\\"_qs);
}

void TestCommandLists::missingListIsReportedAndTheListStays()
{
    FormFixture f(true, personalList(smallList));
    TMainForm &w = *f.form;
    QVERIFY(QFile::remove(w.DataFolder + "/clatex.txt"));
    keys::type("\\f");
    const qsizetype shown = f.dialogs.messages.size();
    QTest::keyClick(w.cds, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(f.dialogs.messages.size(), shown + 1);
    QVERIFY(f.dialogs.messages.last().startsWith(u"No se encontró la lista de comandos LaTeX"));
    QVERIFY(f.dialogs.messages.last().contains(w.DataFolder + "/clatex.txt"));
    QCOMPARE(entriesOf(w.cds), QStringList({"alpha", "beta", "frac{}{}", "large"}));
    // The choice survives a failed load.
    keys::enter();
    QCOMPARE(withCaret(w.editor), u"\\frac{|}{}"_qs);

    // Unreadable (a folder in its place): the system's reason.
    QVERIFY(QFile::remove(w.DataFolder + "/ctex.txt"));
    QVERIFY(QDir().mkpath(w.DataFolder + "/ctex.txt"));
    w.action("UsandocomandosTeX1")->trigger();
    QCOMPARE(f.dialogs.messages.size(), shown + 2);
    QVERIFY(f.dialogs.messages.last().startsWith(u"No se pudo leer la lista de comandos TeX"));
    QCOMPARE(entriesOf(w.cds), QStringList({"alpha", "beta", "frac{}{}", "large"}));
}

void TestCommandLists::unwritableDataFolderKeepsTheChangeInMemory()
{
    FormFixture f(true, personalList(smallList));
    TMainForm &w = *f.form;
    // Permission bits do not stop every user (root), so a file stands where the folder was.
    QVERIFY(QDir(w.DataFolder).removeRecursively());
    QFile blocker(w.DataFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    f.dialogs.answerInputBox(QStringLiteral("gamma"));
    w.action("Agregarcomando1")->trigger();
    // The welcome message, then the failure with the system's reason in Spanish.
    QCOMPARE(f.dialogs.messages.size(), 2);
    QCOMPARE(f.dialogs.messages[1],
             "No se pudo guardar la lista de comandos en «" + w.DataFolder +
                 "/cmd.txt»: no es una carpeta.\n"
                 "El cambio sigue en la lista mientras el programa esté abierto.");
    QCOMPARE(entriesOf(w.cds), QStringList({"alpha", "beta", "frac{}{}", "gamma", "large"}));

    // Later changes build on it and are reported the same way.
    f.dialogs.answerInputBox(QStringLiteral("Gamma"));
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(f.dialogs.messages.last(), u"\\Gamma ya estaba en la lista"_qs);
}

void TestCommandLists::installationBringsThreeSortedLists()
{
    {
        FormFixture f(false);
        for (const ListKind kind : {ListKind::Personal, ListKind::LaTeX, ListKind::TeX}) {
            const QString name = listFileName(kind);
            const QByteArray bytes = fileBytes(f.home.dataFolder() + u'/' + name);
            QVERIFY2(bytes.endsWith("\r\n"), qPrintable(name));
            QCOMPARE(bytes.count("\r\n"), bytes.count('\n')); // CR LF after every entry
            QCOMPARE(bytes.count("\r\n"), bytes.count('\r'));
            const LoadResult list = loadCommandFile(f.home.dataFolder() + u'/' + name);
            QVERIFY(list.ok);
            QCOMPARE(list.commands, installedList(kind));
            QStringList sorted = list.commands;
            sortCommands(sorted);
            QVERIFY2(sorted == list.commands, qPrintable(name + " is not in the list's order"));
            QCOMPARE(QSet<QString>(sorted.begin(), sorted.end()).size(), sorted.size());
            for (const QString &c : list.commands) {
                QVERIFY2(!c.isEmpty() && !c.startsWith(u'\\') && !c.front().isSpace(),
                         qPrintable(name + ": " + c));
            }
        }
        QCOMPARE(entriesOf(f.form->cds), installedList(ListKind::Personal));
        const QStringList latex = installedList(ListKind::LaTeX);
        const QStringList tex = installedList(ListKind::TeX);
        QVERIFY(installedList(ListKind::Personal).size() >= 30);
        QVERIFY(latex.size() >= 300);
        QVERIFY(tex.size() >= 200);
        for (const char *c : {"frac{}{}", "begin{}", "begin{align*}", "mathbb{}", "alpha", "Omega",
                              "leq", "Rightarrow", "sqrt[]{}", "textbf{}", "section{}",
                              "begin{theorem}", "begin{enumerate}", "left(", "hat{}"})
            QVERIFY2(latex.contains(c), c);
        for (const char *c : {"def", "halign", "hbox", "expandafter", "bye", "over", "relax"})
            QVERIFY2(tex.contains(c), c);
    }
    {
        // A user's own LaTeX list stays as it is.
        FormFixture f(false, [](FormFixture &f) {
            QDir().mkpath(f.home.dataFolder());
            QFile own(f.home.dataFolder() + "/clatex.txt");
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("mio\r\n");
        });
        QCOMPARE(fileBytes(f.home.dataFolder() + "/clatex.txt"), QByteArray("mio\r\n"));
        QVERIFY(QFile::exists(f.home.dataFolder() + "/ctex.txt"));
    }
}

QTEST_MAIN(TestCommandLists)
#include "tst_commandlists.moc"
