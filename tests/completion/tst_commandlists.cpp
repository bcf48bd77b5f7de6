// The command lists: reading and writing their files, adding, editing, deleting and
// switching lists through the window's menus, and the lists the installation brings.

#include "app/platform/textfile.h"
#include "completion/commandlist.h"
#include "completion/listoriginal.h"
#include "completion/ui/commandpopup.h"
#include "completionkeys.h"

#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace completion;

namespace {

const QByteArray smallList = "alpha\r\nbeta\r\nfrac{}{}\r\nlarge\r\n";

// What the window's pop-up shows, row by row.
// The whole list, and the rows the pop-up shows (those that begin with the name typed).
QStringList entriesOf(const QWidget &window)
{
    return commandPopupOf(window).commands().entries();
}

QStringList shownOf(const QWidget &window)
{
    const QAbstractItemModel *shown = commandPopupOf(window).model();
    QStringList entries;
    for (int i = 0; i < shown->rowCount(); ++i)
        entries += shown->index(i, 0).data().toString();
    return entries;
}

QStringList installedList(ListKind kind)
{
    QFile file(QStringLiteral(":/lists/") + listFileName(kind));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseCommands(platform::decodeText(file.readAll()).text);
}

// A personal list that reading takes up to its NUL only: "alpha" and "zeta" come in,
// "beta" and "gamma" behind the NUL do not.
const QByteArray listWithNul("zeta\r\nalpha\r\n\0beta\r\ngamma\r\n", 27);

QString keptMessage(const QString &file, const QString &copy)
{
    return QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta él; el archivo "
                          "original se guardó como «%2».")
        .arg(file, copy);
}

// The names in the data folder that begin with "cmd.txt.", sorted.
QStringList copiesBeside(const QString &dataFolder)
{
    return QDir(dataFolder).entryList({QStringLiteral("cmd.txt.*")}, QDir::Files, QDir::Name);
}

QByteArray crLfFile(const QStringList &entries)
{
    return commandFileText(entries).replace(u"\n"_qs, u"\r\n"_qs).toLatin1();
}

// While it lives, no file of this process may grow past limit bytes: a write beyond it
// fails (even for root) instead of raising the signal that would end the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{limit, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestCommandLists : public QObject
{
    Q_OBJECT
private slots:
    void parseCommands_data();
    void parseCommands();
    void sortedWithoutRegardToCase();
    void prefixRange_data();
    void prefixRange();
    void editedListKeepsEveryEntry();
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
    void entriesPastNul_data();
    void entriesPastNul();
    void originalWithANulIsKeptBeforeTheFirstRewrite_data();
    void originalWithANulIsKeptBeforeTheFirstRewrite();
    void originalThatCannotBeKeptLeavesTheFileAlone();
    void guardKeepsEachFileOncePerRun();

    void installationBringsThreeSortedLists();
    void longListReadBesideTheStartIsThereWhenNeeded_data();
    void longListReadBesideTheStartIsThereWhenNeeded();
};

// The entries that begin with a prefix, by binary search of the sorted list, against a
// plain scan of every entry.
void TestCommandLists::prefixRange_data()
{
    QTest::addColumn<QStringList>("entries"); // sorted as the list sorts them
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("found");
    const QStringList list = {"abs",  "alpha", "Alphabet", "alphanum", "Beta",
                              "beta", "betas", "zeta",     "Ñandú",    "ñu"};
    QTest::newRow("empty prefix: all") << list << "" << list;
    QTest::newRow("one letter") << list << "a"
                                << QStringList{"abs", "alpha", "Alphabet", "alphanum"};
    QTest::newRow("without regard to case")
        << list << "ALPHA" << QStringList{"alpha", "Alphabet", "alphanum"};
    QTest::newRow("whole entry and longer ones")
        << list << "beta" << QStringList{"Beta", "beta", "betas"};
    QTest::newRow("longer than every entry") << list << "alphanumeric" << QStringList{};
    QTest::newRow("between entries") << list << "am" << QStringList{};
    QTest::newRow("before the first") << list << "0" << QStringList{};
    QTest::newRow("after the last") << list << "zz" << QStringList{};
    QTest::newRow("last entry") << list << "z" << QStringList{"zeta"};
    QTest::newRow("accented letters fold") << list << "ñ" << QStringList{"Ñandú", "ñu"};
    QTest::newRow("empty list") << QStringList{} << "a" << QStringList{};
}

void TestCommandLists::prefixRange()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, prefix);
    QFETCH(QStringList, found);
    CommandList list = CommandList::fromEntries(entries);
    list.sort();
    QCOMPARE(list.entries(), entries); // the table is in the list's order
    const CommandList::Range range = list.prefixRange(prefix);
    QStringList inRange;
    for (qsizetype row = range.first; row < range.end; ++row)
        inRange += list.at(row).toString();
    QCOMPARE(inRange, found);
    QStringList scanned;
    for (const QString &e : entries)
        if (e.startsWith(prefix, Qt::CaseInsensitive))
            scanned += e;
    QCOMPARE(inRange, scanned);
    if (found.isEmpty())
        QCOMPARE(range.size(), 0);
}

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
    const QStringList unsorted{"beta",  "Alpha", "alpha",     "",  "LARGE",
                               "large", "Large", "\\newline", "_x"};
    // "\" and "_" sort before the letters, as their codes do against lower case.
    const QStringList sorted{"",     "\\newline", "_x",    "Alpha", "alpha",
                             "beta", "LARGE",     "Large", "large"};
    QStringList list = unsorted;
    sortCommands(list);
    QCOMPARE(list, sorted);
    // A list read from its file sorts the same way, and one in order stays as it is.
    CommandList read = CommandList::parse(unsorted.join(u'\n'));
    read.sort();
    QCOMPARE(read.entries(), sorted);
    read.sort();
    QCOMPARE(read.entries(), sorted);

    // Entries alike in their first eight characters or beyond, accents, letters that fold to
    // ASCII ones (the Kelvin sign, the long s), surrogate pairs and duplicates, in no order:
    // sorted as Qt's own comparison without regard to case says, ties in code order.
    QStringList varied = u"begin{align*} Begin{ALIGN} begin{align} begin{al begin{a ñu Ñu nu "
                         u"éxito Éxito exito \u212Aelvin kelvin Kelvin \u017Fin sin "
                         u"\U0001D538x \U0001D539 \uFF21 zz a A a mathbb{R} mathbb{} MATHBB{R} "
                         u"\\sqrt Éz éa \U00010400b \U00010428a"_qs.split(u' ');
    std::mt19937 random(5);
    std::shuffle(varied.begin(), varied.end(), random);
    CommandList mixed = CommandList::parse(varied.join(u'\n'));
    mixed.sort();
    std::stable_sort(varied.begin(), varied.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QCOMPARE(mixed.entries(), varied);
    for (qsizetype i = 0; i < varied.size(); ++i) {
        QStringList without = varied;
        without.removeAt(i);
        const qsizetype row = CommandList::fromEntries(without).insertionRow(varied[i]);
        QVERIFY2(row == i || varied[row] == varied[i], qPrintable(varied[i]));
    }
    QCOMPARE(mixed.at(mixed.findIgnoringCase(u"ÉA")), u"éa");

    // Every entry's sorted place is where adding it again would put it.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        QStringList without = sorted;
        without.removeAt(i);
        QCOMPARE(CommandList::fromEntries(without).insertionRow(sorted[i]), i);
    }
    const CommandList s = CommandList::fromEntries(sorted);
    QCOMPARE(s.findIgnoringCase(u"lArGe"), 6);
    QCOMPARE(s.findIgnoringCase(u"ALPHA"), 3);
    QCOMPARE(s.findIgnoringCase(u"gamma"), -1);
    QCOMPARE(s.findIgnoringCase(u"~"), -1); // past the last entry
    QCOMPARE(CommandList().findIgnoringCase(u"x"), -1);
}

void TestCommandLists::editedListKeepsEveryEntry()
{
    // Entries added and removed in turn, beside a plain list of strings doing the same: the
    // added text goes at the end of the list's one text, so no entry may move with it.
    CommandList list = CommandList::parse(QStringLiteral("delta\nalpha\n\nomega{}\n"));
    list.sort();
    QStringList expected{"", "alpha", "delta", "omega{}"};
    QCOMPARE(list.entries(), expected);
    for (const char *added : {"beta", "Zeta", "frac{}{}", "", "ALPHA", "mu"}) {
        const QString entry = QString::fromLatin1(added);
        const qsizetype row = list.insertionRow(entry);
        list.insert(row, entry);
        expected.insert(row, entry);
        QCOMPARE(list.entries(), expected);
        if (list.size() % 2 == 0) {
            list.removeAt(1);
            expected.removeAt(1);
        }
    }
    QCOMPARE(list.entries(), expected);
    QStringList sorted = expected;
    sortCommands(sorted);
    QCOMPARE(expected, sorted);
    QCOMPARE(list.fileText(), commandFileText(expected));
    QCOMPARE(list.at(list.findIgnoringCase(u"FRAC{}{}")), u"frac{}{}");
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
    QCOMPARE(loadCommandFile(path).commands.entries(), QStringList({"año", "to → x"}));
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
    TestWindow &w = *f.form;
    f.dialogs.answerInputBox(answer);
    if (!message.isEmpty())
        f.dialogs.expectMessage(message);
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(f.dialogs.inputs.size(), 1);
    QCOMPARE(f.dialogs.inputs[0].caption, u"Introduciendo un nuevo comando"_qs);
    QCOMPARE(f.dialogs.inputs[0].prompt, u"Comando"_qs);
    QCOMPARE(f.dialogs.inputs[0].def, QString());
    QCOMPARE(entriesOf(w), entries);
    QCOMPARE(shownOf(w), entries);
    QCOMPARE(f.dialogs.messages.mid(1), message.isEmpty() ? QStringList() : QStringList{message});
    // The file follows the list only when something was added.
    const bool added = entries.size() == 5;
    QCOMPARE(fileBytes(w.dataFolder() + "/cmd.txt"),
             added ? commandFileText(entries).replace("\n", "\r\n").toLatin1() : smallList);
}

void TestCommandLists::addingWhileLaTeXListIsActiveReplacesThePersonalList()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    QTest::keyClick(w.editor(), Qt::Key_L, Qt::AltModifier); // "Usando comandos LaTeX"
    QStringList latex = installedList(ListKind::LaTeX);
    QCOMPARE(entriesOf(w), latex);

    f.dialogs.answerInputBox(QStringLiteral("\\micomando{}"));
    w.action("Agregarcomando1")->trigger();
    latex.insert(CommandList::fromEntries(latex).insertionRow(u"micomando{}"), "micomando{}");
    QCOMPARE(entriesOf(w), latex);
    QCOMPARE(loadCommandFile(w.dataFolder() + "/cmd.txt").commands.entries(), latex);
    QCOMPARE(loadCommandFile(w.dataFolder() + "/clatex.txt").commands.entries(),
             installedList(ListKind::LaTeX)); // never written

    // The TeX list, then the personal one as last written.
    QTest::keyClick(w.editor(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(entriesOf(w), installedList(ListKind::TeX));
    QTest::keyClick(w.editor(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(entriesOf(w), latex);
}

void TestCommandLists::lfOnlyFileIsWrittenBackWithCrLf()
{
    FormFixture f(true, personalList("zeta\nbeta\n\nalpha"));
    TestWindow &w = *f.form;
    QCOMPARE(entriesOf(w), QStringList({"", "alpha", "beta", "zeta"}));
    f.dialogs.answerInputBox(QStringLiteral("gamma"));
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(fileBytes(w.dataFolder() + "/cmd.txt"),
             QByteArray("\r\nalpha\r\nbeta\r\ngamma\r\nzeta\r\n"));
}

void TestCommandLists::editPanelSavesTheMemoLines()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    auto *panel = f.widget<QFrame>("commandListPanel");
    auto *memo = f.widget<QPlainTextEdit>("commandsMemo");
    auto *saveButton = f.widget<QPushButton>("saveCommandsButton");
    auto *closeButton = f.widget<QPushButton>("closeCommandsButton");
    QVERIFY(panel && memo && saveButton && closeButton);
    QCOMPARE(saveButton->text(), u"Salvar"_qs);
    QCOMPARE(closeButton->text(), u"Salir"_qs);
    w.action("Comandos1")->trigger();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), QRect(256, 192, 512, 384));
    QCOMPARE(memo->toPlainText(), u"alpha\nbeta\nfrac{}{}\nlarge"_qs);

    // The user types into the memo: a new command, a blank line and another one.
    memo->setFocus();
    QTextCursor end = memo->textCursor();
    end.movePosition(QTextCursor::End);
    memo->setTextCursor(end);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Omega");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "cdot");
    QTest::keyClick(memo, Qt::Key_Return); // a final line break opens no entry
    const QString typed = memo->toPlainText();
    QTest::mouseClick(saveButton, Qt::LeftButton);

    const QStringList saved{"", "alpha", "beta", "cdot", "frac{}{}", "large", "Omega"};
    QCOMPARE(entriesOf(w), saved);
    QCOMPARE(fileBytes(w.dataFolder() + "/cmd.txt"),
             QByteArray("\r\nalpha\r\nbeta\r\ncdot\r\nfrac{}{}\r\nlarge\r\nOmega\r\n"));
    QVERIFY(panel->isVisible());
    QCOMPARE(memo->toPlainText(), typed); // not re-sorted

    // Unsaved edits are dropped on "Salir" and replaced on the next opening.
    QTest::keyClicks(memo, "perdido");
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(entriesOf(w), saved);
    w.action("Comandos1")->trigger();
    QCOMPARE(memo->toPlainText(), saved.join(u'\n'));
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
    TestWindow &w = *f.form;
    keys::type("\\");
    // Nothing chosen yet: Delete asks nothing (an unscripted question would fail here).
    keys::press(Qt::Key_Delete);
    QVERIFY(f.dialogs.questions.isEmpty());

    keys::type("b");
    QCOMPARE(shownOf(w), QStringList{u"beta"_qs});
    f.dialogs.answerMessageDlg(yes);
    keys::press(Qt::Key_Delete); // the list's while it is open with an entry chosen
    QCOMPARE(f.dialogs.questions, QStringList{u"¿Desea borrar beta?"_qs});
    // No entry left that begins with "b": the list closes, as when none begins so.
    QCOMPARE(commandPopupOf(w).isVisible(), !yes);
    QVERIFY(w.editor()->hasFocus());
    const QStringList left = yes ? QStringList{"alpha", "frac{}{}", "large"}
                                 : QStringList{"alpha", "beta", "frac{}{}", "large"};
    QCOMPARE(entriesOf(w), left);
    QCOMPARE(fileBytes(w.dataFolder() + "/cmd.txt"),
             yes ? QByteArray("alpha\r\nfrac{}{}\r\nlarge\r\n") : smallList);
    QCOMPARE(w.editor()->toPlainText(), u"\\b"_qs);
}

void TestCommandLists::missingListIsReportedAndTheListStays()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    QVERIFY(QFile::remove(w.dataFolder() + "/clatex.txt"));
    keys::type("\\f");
    const qsizetype shown = f.dialogs.messages.size();
    f.dialogs.expectMessage("No se encontró la lista de comandos LaTeX «" + w.dataFolder() +
                            "/clatex.txt».");
    QTest::keyClick(w.editor(), Qt::Key_L, Qt::AltModifier);
    QCOMPARE(f.dialogs.messages.size(), shown + 1);
    QVERIFY(f.dialogs.messages.last().startsWith(u"No se encontró la lista de comandos LaTeX"));
    QVERIFY(f.dialogs.messages.last().contains(w.dataFolder() + "/clatex.txt"));
    QCOMPARE(entriesOf(w), QStringList({"alpha", "beta", "frac{}{}", "large"}));
    // The choice survives a failed load.
    keys::enter();
    QCOMPARE(withCaret(w.editor()), u"\\frac{|}{}"_qs);

    // Unreadable (a folder in its place): the system's reason.
    QVERIFY(QFile::remove(w.dataFolder() + "/ctex.txt"));
    QVERIFY(QDir().mkpath(w.dataFolder() + "/ctex.txt"));
    f.dialogs.expectMessageStartingWith("No se pudo leer la lista de comandos TeX «" +
                                        w.dataFolder() + "/ctex.txt»: ");
    w.action("UsandocomandosTeX1")->trigger();
    QCOMPARE(f.dialogs.messages.size(), shown + 2);
    QVERIFY(f.dialogs.messages.last().startsWith(u"No se pudo leer la lista de comandos TeX"));
    QCOMPARE(entriesOf(w), QStringList({"alpha", "beta", "frac{}{}", "large"}));
}

void TestCommandLists::unwritableDataFolderKeepsTheChangeInMemory()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    // Permission bits do not stop every user (root), so a file stands where the folder was.
    QVERIFY(QDir(w.dataFolder()).removeRecursively());
    QFile blocker(w.dataFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    f.dialogs.answerInputBox(QStringLiteral("gamma"));
    f.dialogs.expectMessageStartingWith("No se pudo guardar la lista de comandos en «" +
                                        w.dataFolder() + "/cmd.txt»: ");
    w.action("Agregarcomando1")->trigger();
    // The welcome message, then the failure with the system's reason in Spanish.
    QCOMPARE(f.dialogs.messages.size(), 2);
    QCOMPARE(f.dialogs.messages[1],
             "No se pudo guardar la lista de comandos en «" + w.dataFolder() +
                 "/cmd.txt»: no es una carpeta.\n"
                 "El cambio sigue en la lista mientras el programa esté abierto.");
    QCOMPARE(entriesOf(w), QStringList({"alpha", "beta", "frac{}{}", "gamma", "large"}));

    // Later changes build on it and are reported the same way.
    f.dialogs.answerInputBox(QStringLiteral("Gamma"));
    f.dialogs.expectMessage(u"\\Gamma ya estaba en la lista"_qs);
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(f.dialogs.messages.last(), u"\\Gamma ya estaba en la lista"_qs);
}

void TestCommandLists::entriesPastNul_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lost");
    QTest::newRow("no NUL") << QByteArray("a\r\nb\r\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("entries after a NUL") << QByteArray("a\r\n\0b\r\n", 6) << true;
    QTest::newRow("NUL first") << QByteArray("\0a", 2) << true;
    QTest::newRow("UTF-16 text") << QByteArray("a\0b\0", 4) << true;
    QTest::newRow("NUL padding at the end only") << QByteArray("a\r\nb\r\n\0\0\0", 9) << false;
}

void TestCommandLists::entriesPastNul()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lost);
    QCOMPARE(holdsEntriesPastNul(bytes), lost);
}

void TestCommandLists::originalWithANulIsKeptBeforeTheFirstRewrite_data()
{
    QTest::addColumn<QStringList>("taken"); // copies already beside cmd.txt
    QTest::addColumn<bool>("latex");        // the LaTeX list is in use when the list changes
    QTest::addColumn<QString>("copy");
    QTest::newRow("first copy") << QStringList{} << false << "cmd.txt.original";
    QTest::newRow("an existing copy is not overwritten")
        << QStringList{"cmd.txt.original"} << false << "cmd.txt.original.2";
    QTest::newRow("numbered past every taken name")
        << QStringList{"cmd.txt.original", "cmd.txt.original.2"} << false << "cmd.txt.original.3";
    QTest::newRow("first free number")
        << QStringList{"cmd.txt.original.2"} << false << "cmd.txt.original";
    // "cmd.txt" is what the change overwrites, whichever list it came from.
    QTest::newRow("LaTeX list in use") << QStringList{} << true << "cmd.txt.original";
}

void TestCommandLists::originalWithANulIsKeptBeforeTheFirstRewrite()
{
    QFETCH(QStringList, taken);
    QFETCH(bool, latex);
    QFETCH(QString, copy);
    FormFixture f(true, personalList(listWithNul));
    TestWindow &w = *f.form;
    const QString folder = w.dataFolder() + u'/';
    const QStringList shown = f.dialogs.messages; // those of the start-up
    for (const QString &name : taken) {
        QFile other(folder + name);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(name.toLatin1() + "\r\n");
    }
    QStringList entries{"alpha", "zeta"};
    if (latex) {
        QTest::keyClick(w.editor(), Qt::Key_L, Qt::AltModifier);
        entries = installedList(ListKind::LaTeX);
    }

    f.dialogs.expectMessage(keptMessage(folder + "cmd.txt", folder + copy));
    f.dialogs.answerInputBox(QStringLiteral("\\nuevo"));
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(fileBytes(folder + copy), listWithNul);
    for (const QString &name : taken)
        QCOMPARE(fileBytes(folder + name), name.toLatin1() + "\r\n");
    entries.insert(CommandList::fromEntries(entries).insertionRow(u"nuevo"), "nuevo");
    QCOMPARE(entriesOf(w), entries);
    QCOMPARE(fileBytes(folder + "cmd.txt"), crLfFile(entries));
    const QStringList told = shown + QStringList{keptMessage(folder + "cmd.txt", folder + copy)};
    QCOMPARE(f.dialogs.messages, told);

    // The next change neither copies nor tells again.
    f.dialogs.answerInputBox(QStringLiteral("otro"));
    w.action("Agregarcomando1")->trigger();
    entries.insert(CommandList::fromEntries(entries).insertionRow(u"otro"), "otro");
    QCOMPARE(fileBytes(folder + "cmd.txt"), crLfFile(entries));
    QCOMPARE(f.dialogs.messages, told);
    QStringList copies = taken + QStringList{copy};
    copies.sort();
    QCOMPARE(copiesBeside(w.dataFolder()), copies);
    QCOMPARE(fileBytes(folder + copy), listWithNul);
}

void TestCommandLists::originalThatCannotBeKeptLeavesTheFileAlone()
{
    // Entries behind the NUL make the file larger than the limit; the list as read is not.
    QByteArray bytes = QByteArray("alpha\r\n") + '\0';
    for (int i = 0; i < 500; ++i)
        bytes += "perdido" + QByteArray::number(i) + "\r\n";
    FormFixture f(true, personalList(bytes));
    TestWindow &w = *f.form;
    const QString path = w.dataFolder() + "/cmd.txt";
    const QStringList shown = f.dialogs.messages;
    {
        const FileSizeLimit limit(1024);
        f.dialogs.expectMessageStartingWith(
            QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta él, y no se pudo "
                           "guardar una copia del archivo original: ")
                .arg(path));
        f.dialogs.answerInputBox(QStringLiteral("beta"));
        w.action("Agregarcomando1")->trigger();
    }
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(copiesBeside(w.dataFolder()), QStringList());
    QCOMPARE(entriesOf(w), QStringList({"alpha", "beta"}));
    QCOMPARE(f.dialogs.messages.size(), shown.size() + 1);
    QCOMPARE(f.dialogs.messages.mid(0, shown.size()), shown);
    const QString told = f.dialogs.messages.last();
    const QString failed = QStringLiteral("«%1» tenía un byte nulo y solo se leyó hasta él, y "
                                          "no se pudo guardar una copia del archivo original: ")
                               .arg(path);
    QVERIFY2(told.startsWith(failed), qPrintable(told));
    QVERIFY2(told.endsWith(u"La lista de comandos no se guardó; el cambio sigue en la lista "
                           u"mientras el programa esté abierto."),
             qPrintable(told));

    // Once the copy can be written, the next change keeps it and saves what the list holds.
    f.dialogs.expectMessage(keptMessage(path, path + ".original"));
    f.dialogs.answerInputBox(QStringLiteral("gamma"));
    w.action("Agregarcomando1")->trigger();
    QCOMPARE(fileBytes(path + ".original"), bytes);
    QCOMPARE(fileBytes(path), QByteArray("alpha\r\nbeta\r\ngamma\r\n"));
    const QStringList both{told, keptMessage(path, path + ".original")};
    QCOMPARE(f.dialogs.messages, shown + both);
}

void TestCommandLists::guardKeepsEachFileOncePerRun()
{
    TestHome home;
    const QString path = home.path() + "/cmd.txt";
    OriginalGuard guard;
    QCOMPARE(guard.beforeRewrite(path).kind, OriginalGuard::Outcome::Nothing); // no file yet
    QCOMPARE(platform::writeBytesAtomically(path, listWithNul), QString());
    const OriginalGuard::Outcome first = guard.beforeRewrite(path);
    QCOMPARE(first.kind, OriginalGuard::Outcome::Kept);
    QCOMPARE(first.copy, path + ".original");
    // A rewrite that failed leaves the NUL in the file, but its original is safe already.
    QCOMPARE(guard.beforeRewrite(path).kind, OriginalGuard::Outcome::Nothing);
    QCOMPARE(copiesBeside(home.path()), QStringList{"cmd.txt.original"});
    // The next run keeps it again, beside the first copy.
    OriginalGuard nextRun;
    QCOMPARE(nextRun.beforeRewrite(path).copy, path + ".original.2");
    QCOMPARE(fileBytes(path + ".original.2"), listWithNul);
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
            const QStringList commands = list.commands.entries();
            QCOMPARE(commands, installedList(kind));
            QStringList sorted = commands;
            sortCommands(sorted);
            QVERIFY2(sorted == commands, qPrintable(name + " is not in the list's order"));
            QCOMPARE(QSet<QString>(sorted.begin(), sorted.end()).size(), sorted.size());
            for (const QString &c : commands) {
                QVERIFY2(!c.isEmpty() && !c.startsWith(u'\\') && !c.front().isSpace(),
                         qPrintable(name + ": " + c));
            }
        }
        QCOMPARE(entriesOf(*f.form), installedList(ListKind::Personal));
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

// A personal list of some 400 KB, out of order, is read and sorted beside the window's start.
// Whatever needs it first (the pop-up opened by a real "\\" key, adding a command, the
// list editor) finds all of it there, sorted; nothing but the welcome is said.
void TestCommandLists::longListReadBesideTheStartIsThereWhenNeeded_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("backslash key") << "key";
    QTest::newRow("adding a command") << "add";
    QTest::newRow("list editor") << "edit";
}

void TestCommandLists::longListReadBesideTheStartIsThereWhenNeeded()
{
    QFETCH(QString, first);
    QStringList entries;
    for (int i = 0; i < 40000; ++i)
        entries += QStringLiteral("cmd%1x").arg((i * 7919) % 40000, 5, 10, QChar(u'0'));
    const QByteArray bytes = commandFileText(entries).replace(u"\n"_qs, u"\r\n"_qs).toLatin1();
    QVERIFY(bytes.size() > 256 * 1024);
    FormFixture f(true, personalList(bytes));
    TestWindow &w = *f.form;
    QStringList sorted = entries;
    sortCommands(sorted);
    if (first == u"key") {
        keys::type(u"\\"_qs);
        QVERIFY(commandPopupOf(w).isVisible());
        QCOMPARE(shownOf(w), sorted);
    } else if (first == u"add") {
        f.dialogs.answerInputBox(u"zzz"_qs);
        w.action("Agregarcomando1")->trigger();
        sorted += u"zzz"_qs;
        QCOMPARE(fileBytes(w.dataFolder() + "/cmd.txt"), crLfFile(sorted));
    } else {
        w.action("Comandos1")->trigger();
        const auto *memo = w.findChild<QPlainTextEdit *>(u"commandsMemo"_qs);
        QVERIFY(memo);
        QCOMPARE(memoLines(memo->toPlainText()), sorted);
    }
    QCOMPARE(entriesOf(w), sorted);
    QCOMPARE(f.dialogs.messages.size(), 1);
}
