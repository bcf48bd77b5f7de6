// The palette's button model alone: its start-up buttons, its change signal and the button
// files it reads and writes, without a window.

#include "palette/buttonmodel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using palette::ButtonModel;
using palette::ButtonText;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The file's inode: a file written again aside and renamed over it gets a new one.
ino_t inode(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every button of a model, the hidden memory button included.
QList<ButtonText> allButtons(const ButtonModel &m)
{
    QList<ButtonText> all;
    for (int n = 0; n <= ButtonModel::hiddenMemory; ++n)
        all += m.button(n);
    return all;
}

} // namespace

class TestButtonModel : public QObject
{
    Q_OBJECT
private slots:
    void startUpButtons();
    void changesAreSignalledOnce();
    void writtenFilesReadBackInAFreshModel();
    void missingFilesLeaveTheirButtons();
    void damagedFilesAreReportedAndTheRestRead_data();
    void damagedFilesAreReportedAndTheRestRead();
    void writeReportsEveryFileThatFailed();
    void writeLeavesFilesThatHoldTheirButtons();
};

void TestButtonModel::startUpButtons()
{
    const ButtonModel m;
    QCOMPARE(m.button(ButtonModel::quick(0)), (ButtonText{"%", "\\%"}));
    QCOMPARE(m.button(ButtonModel::quick(3)), (ButtonText{"¿?", "?`?"}));
    QCOMPARE(m.button(ButtonModel::quick(4)), (ButtonText{"\"", "``''"}));
    for (int i = 0; i < ButtonModel::memoryCount; ++i)
        QCOMPARE(m.button(ButtonModel::memory(i)),
                 (ButtonText{QStringLiteral("M%1").arg(i + 1), ButtonModel::memoryInstruction()}));
    QCOMPARE(ButtonModel::memory(ButtonModel::memoryCount), ButtonModel::hiddenMemory);
    QCOMPARE(m.button(ButtonModel::hiddenMemory), (ButtonText{"M", ""}));
}

void TestButtonModel::changesAreSignalledOnce()
{
    ButtonModel m;
    QSignalSpy changed(&m, &ButtonModel::changed);
    m.setText(ButtonModel::memory(2), "x");
    m.setText(ButtonModel::memory(2), "x"); // the same text: no change
    m.setButton(ButtonModel::quick(1), m.button(ButtonModel::quick(1)));
    m.setButton(ButtonModel::quick(1), {"B", "\\textbf{}"});
    m.setText(ButtonModel::hiddenMemory, "oculto");
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed[0][0].toInt(), ButtonModel::memory(2));
    QCOMPARE(changed[1][0].toInt(), ButtonModel::quick(1));
    QCOMPARE(changed[2][0].toInt(), ButtonModel::hiddenMemory);
    QCOMPARE(m.button(ButtonModel::memory(2)), (ButtonText{"M3", "x"}));
    QCOMPARE(m.button(ButtonModel::quick(1)), (ButtonText{"B", "\\textbf{}"}));
}

void TestButtonModel::writtenFilesReadBackInAFreshModel()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/datos"; // not there yet: write makes it
    ButtonModel written;
    written.setButton(ButtonModel::quick(0), {"&", "\\&"});
    written.setButton(ButtonModel::quick(2), {"", ""});
    written.setText(ButtonModel::memory(0), "α ≤ β");
    written.setText(ButtonModel::memory(4), QString(3000, u'x'));
    written.setText(ButtonModel::hiddenMemory, "oculto");
    QCOMPARE(written.write(folder), QStringList());
    // Windows-1252 where it fits, UTF-8 where it does not; CRLF line ends.
    QCOMPARE(readBytes(folder + "/b6.txt"), QByteArray("\xf1\r\n\\~n\r\n"));
    QCOMPARE(readBytes(folder + "/m1.txt"), u"M1\r\nα ≤ β\r\n"_qs.toUtf8());
    QCOMPARE(readBytes(folder + "/b7.txt"), QByteArray("\r\n\r\n"));

    ButtonModel read;
    QSignalSpy changed(&read, &ButtonModel::changed);
    QCOMPARE(read.read(folder), QStringList());
    QList<ButtonText> expected = allButtons(written);
    expected.last() = {"M", ""}; // the hidden memory button has no file
    QCOMPARE(allButtons(read), expected);
    // Only the buttons whose files differ from the start-up values changed.
    QCOMPARE(changed.size(), 4);
}

void TestButtonModel::missingFilesLeaveTheirButtons()
{
    QTemporaryDir dir;
    writeBytes(dir.path() + "/m3.txt", "Tres\r\n\\alpha\r\n");
    ButtonModel m;
    m.setText(ButtonModel::memory(1), "ya tenía esto");
    const QList<ButtonText> before = allButtons(m);
    QCOMPARE(m.read(dir.path()), QStringList());
    QList<ButtonText> expected = before;
    expected[ButtonModel::memory(2)] = {"Tres", "\\alpha"};
    QCOMPARE(allButtons(m), expected);

    // A folder that is not there at all reads as nine missing files: nothing changes.
    QCOMPARE(m.read(dir.path() + "/no-existe"), QStringList());
    QCOMPARE(allButtons(m), expected);
}

void TestButtonModel::damagedFilesAreReportedAndTheRestRead_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder stands where b7.txt goes
    QTest::addColumn<bool>("fails");
    QTest::addColumn<ButtonText>("b7");
    QTest::newRow("a folder in its place") << QByteArray() << true << ButtonText{"í", "\\'{\\i}"};
    QTest::newRow("one line: no text") << QByteArray("solo\r\n") << false << ButtonText{"solo", ""};
    QTest::newRow("four lines: the last two ignored")
        << QByteArray("A\r\nB\r\nC\r\nD\r\n") << false << ButtonText{"A", "B"};
    QTest::newRow("LF and no final line end")
        << QByteArray("Uno\nrecordado") << false << ButtonText{"Uno", "recordado"};
    QTest::newRow("no line at all") << QByteArray("\r\n") << false << ButtonText{"", ""};
}

void TestButtonModel::damagedFilesAreReportedAndTheRestRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fails);
    QTemporaryDir dir;
    if (bytes.isEmpty())
        QVERIFY(QDir().mkpath(dir.path() + "/b7.txt"));
    else
        writeBytes(dir.path() + "/b7.txt", bytes);
    writeBytes(dir.path() + "/m2.txt", "Dos\r\nsegundo\r\n"); // read after the damaged one
    ButtonModel m;
    const QStringList failures = m.read(dir.path());
    QCOMPARE(failures.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY(failures[0].startsWith("«" + dir.path() + "/b7.txt»: "));
    QTEST(m.button(ButtonModel::quick(2)), "b7");
    QCOMPARE(m.button(ButtonModel::memory(1)), (ButtonText{"Dos", "segundo"}));
}

void TestButtonModel::writeReportsEveryFileThatFailed()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/m3.txt"));
    ButtonModel m;
    const QStringList failures = m.write(dir.path());
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures[0].startsWith("«" + dir.path() + "/m3.txt»: "));
    // The files after it were still written.
    QCOMPARE(readBytes(dir.path() + "/m5.txt").count("\r\n"), 2);

    // A file where the folder goes: every file fails, each named in order.
    const QString blocked = dir.path() + "/archivo";
    writeBytes(blocked, "un archivo donde iba la carpeta");
    const QStringList all = m.write(blocked);
    QCOMPARE(all.size(), ButtonModel::fileButtonCount);
    const QStringList names = palette::buttonFileNames();
    for (int n = 0; n < names.size(); ++n)
        QVERIFY(all[n].startsWith("«" + blocked + u'/' + names[n] + "»: "));
}

void TestButtonModel::writeLeavesFilesThatHoldTheirButtons()
{
    QTemporaryDir dir;
    ButtonModel m;
    QCOMPARE(m.write(dir.path()), QStringList());
    const QStringList names = palette::buttonFileNames();
    QHash<QString, ino_t> before;
    for (const QString &name : names) {
        before[name] = inode(dir.path() + u'/' + name);
        QVERIFY(before[name] != 0);
    }
    // One button changed in the model, one file changed by hand on the disk, one removed.
    m.setText(ButtonModel::memory(1), QStringLiteral("nuevo"));
    writeBytes(dir.path() + "/b8.txt", "a mano\r\n\\a\r\n");
    QVERIFY(QFile::remove(dir.path() + "/m5.txt"));
    const ino_t handEdited = inode(dir.path() + "/b8.txt");

    QCOMPARE(m.write(dir.path()), QStringList());
    for (const QString &name : names) {
        const ino_t now = inode(dir.path() + u'/' + name);
        if (name == "m5.txt")
            QVERIFY(now != 0); // made again (its freed inode may well be the one it gets)
        else if (name == "m2.txt")
            QVERIFY2(now != before[name], qPrintable(name)); // written again
        else if (name == "b8.txt")
            QVERIFY(now != handEdited);
        else
            QVERIFY2(now == before[name], qPrintable(name)); // left as it was
    }
    QCOMPARE(readBytes(dir.path() + "/m2.txt"), QByteArray("M2\r\nnuevo\r\n"));
    QCOMPARE(readBytes(dir.path() + "/m5.txt").count("\r\n"), 2);
    ButtonModel fresh;
    QCOMPARE(fresh.read(dir.path()), QStringList());
    QCOMPARE(allButtons(fresh).mid(0, ButtonModel::fileButtonCount),
             allButtons(m).mid(0, ButtonModel::fileButtonCount));
}

QTEST_GUILESS_MAIN(TestButtonModel)
#include "tst_buttonmodel.moc"
