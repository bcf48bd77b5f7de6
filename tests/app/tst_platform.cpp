// Text files, encodings and line ends; dates; the pure pieces of the shell.

#include "app/platform/backupfile.h"
#include "app/platform/dates.h"
#include "app/platform/filelock.h"
#include "app/platform/systemreason.h"
#include "app/platform/textfile.h"
#include "app/shell.h"
#include "completion/commandlist.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// Lets a TextFormat travel as a column of test data: textStartingWithFeffReadsBack_data adds it
// with addColumn and the test takes it back with QFETCH, and both go through QMetaType.
Q_DECLARE_METATYPE(platform::TextFormat)

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
    // fills a table, and the slot of the same name without the suffix then runs once per row.
    // QFETCH finds a column by the name of the variable, so the two must stay spelled alike. A
    // failed QCOMPARE or QVERIFY returns from the slot at once, which is why tests that change
    // process-wide state put it back before they compare results.
    void decodeFindsEncodingAndLineEnds_data();
    void decodeFindsEncodingAndLineEnds();
    void roundTripKeepsEveryByte_data();
    void roundTripKeepsEveryByte();
    void textStartingWithFeffReadsBack_data();
    void textStartingWithFeffReadsBack();
    void windows1252FallsBackToUtf8();
    void failedWriteLeavesTheOldFile();
    void failedFileOperationsGiveSpanishReasons_data();
    void failedFileOperationsGiveSpanishReasons();
    void reasonsStaySpanishUnderQtsOwnTranslation();
    void shortWriteFailsWithReasonAndKeepsTheOldFile_data();
    void shortWriteFailsWithReasonAndKeepsTheOldFile();
    void writtenAsideUnderARecognisableName();
    void staleAsidesGoAtTheNextWrite_data();
    void staleAsidesGoAtTheNextWrite();
    void modeKeptOrGivenBack_data();
    void modeKeptOrGivenBack();
    void folderWriteProblem_data();
    void folderWriteProblem();
    void fileLockIsOneHoldersAtATime();
    void fileLockOfAProcessThatDiedIsFree();
    void datesHaveFixedSpanishForms();
    void serialCaption_data();
    void serialCaption();
    void startupLayoutOn1024x768();
    void insertionCaret_data();
    void insertionCaret();
    void caretText();
    void commandListParsing_data();
    void commandListParsing();
};

void TestPlatform::decodeFindsEncodingAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineEnd");
    // The enums travel as plain int, so they need no metatype of their own; the test casts the
    // decoded values the same way.
    const int utf8 = int(Encoding::Utf8), cp = int(Encoding::Windows1252);
    QTest::newRow("utf-8 with LF")
        << QByteArray("a\xc3\xb1o\nb\n") << u"año\nb\n"_qs << utf8 << int(LineEnd::LF);
    // 0xF1 would open a multi-byte UTF-8 sequence, but "o" cannot continue one. The bytes are
    // therefore not valid UTF-8 and must be read as Windows-1252, where 0xF1 is ñ and 0x80 is €.
    QTest::newRow("windows-1252 with CR LF")
        << QByteArray("a\xf1o\r\n\x80\r\n") << u"año\n€\n"_qs << cp << int(LineEnd::CRLF);
    QTest::newRow("lone CR") << QByteArray("x\ry\r") << u"x\ny\n"_qs << utf8 << int(LineEnd::CR);
    // The first break is CR LF, so the format says CRLF although LF and CR follow. The decoded
    // text no longer tells which break was which, so bytes like these cannot be among the
    // round-trip rows.
    QTest::newRow("mixed ends all become breaks, first one rules")
        << QByteArray("1\r\n2\n3\r4") << u"1\n2\n3\n4"_qs << utf8 << int(LineEnd::CRLF);
    QTest::newRow("BOM dropped") << QByteArray("\xef\xbb\xbfz") << u"z"_qs << utf8
                                 << int(LineEnd::LF);
    // With no bytes to judge by, the result is still ok, with UTF-8 and LF as the defaults.
    QTest::newRow("empty") << QByteArray() << QString() << utf8 << int(LineEnd::LF);
}

void TestPlatform::decodeFindsEncodingAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(int, lineEnd);
    const ReadResult r = decodeText(bytes);
    QVERIFY(r.ok);
    QCOMPARE(r.text, text);
    QCOMPARE(int(r.format.encoding), encoding);
    QCOMPARE(int(r.format.lineEnd), lineEnd);
}

void TestPlatform::roundTripKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all1252;
    // Line-end bytes are left out of the run because there they would stand alone: LF (10) would
    // come first and rule, and the later CR (13) would be written back as LF. The other 253 values
    // from 1 to 255 go in, including those to which Windows-1252 gives no character, such as 0x81.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all1252 += char(b);
    }
    // Gives the row one uniform kind of line end, CR LF, which the format can hold and the encoder
    // can write back.
    all1252 += "\r\nfin\r\n";
    QTest::newRow("every windows-1252 byte, undefined ones too") << all1252;
    QTest::newRow("utf-8 with CR") << QByteArray("\xe2\x88\x9e\r\xce\xb1\r");
    QTest::newRow("utf-8 without final break") << QByteArray("\\frac{a}{b}\n\\pi");
    QTest::newRow("utf-8 with a byte-order mark") << QByteArray("\xef\xbb\xbfhola\r\nmundo\r\n");
    // Only the first three bytes are the mark. The second group is a character of the text, so
    // reading must drop one and keep the other, and writing must put both back.
    QTest::newRow("mark, then U+FEFF as the first character")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfhola\r\n");
    QTest::newRow("mark, then U+FEFF alone") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf");
    QTest::newRow("U+FEFF inside the text") << QByteArray("a\xef\xbb\xbf\nb");
}

void TestPlatform::roundTripKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    const ReadResult r = decodeText(bytes);
    // The format found while reading has to carry all that the text has lost: the encoding, the
    // kind of line end and whether there was a mark.
    QCOMPARE(encodeText(r.text, r.format), bytes);
    // The same through the files: read from disk, written back beside it.
    TestHome home;
    const QString in = home.path() + "/dentro.tex", out = home.path() + "/fuera.tex";
    // The input goes to disk as raw bytes, so that encodeText has no hand in what readTextFile
    // gets. The write functions return the reason for a failure, and an empty string means
    // success.
    QCOMPARE(writeBytesAtomically(in, bytes), QString());
    const ReadResult read = readTextFile(in);
    QVERIFY(read.ok);
    QCOMPARE(writeTextFile(out, read.text, read.format), QString());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), bytes);
}

// A text that starts with U+FEFF has the bytes of a byte-order mark at its start. Written as it
// stands, it would lose that character at the next reading, so the encoder must put a real mark
// before it even where the format asks for none.
void TestPlatform::textStartingWithFeffReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    const QString feff(QChar(0xFEFF));
    const QByteArray mark("\xef\xbb\xbf");
    QTest::newRow("utf-8 without a mark gets one before the character")
        << feff + "hola\n"
        << TextFormat{} << mark + mark + "hola\n";
    QTest::newRow("utf-8 with a mark keeps one before the character")
        << feff + "x" << TextFormat{Encoding::Utf8, LineEnd::LF, true} << mark + mark + "x";
    QTest::newRow("the character alone") << feff << TextFormat{} << mark + mark;
    // Two rules meet here: the fallback from Windows-1252 to UTF-8 and the extra mark. The CR LF
    // of dataFileFormat survives both.
    QTest::newRow("windows-1252 has no byte for it: utf-8 with a mark")
        << feff + u"año\n"_qs << dataFileFormat << mark + mark + "a\xc3\xb1o\r\n";
    // A reader takes U+FEFF for a mark at the very start alone, so here nothing is added.
    QTest::newRow("later in the text it needs no mark")
        << "x" + feff << TextFormat{} << QByteArray("x") + mark;
}

void TestPlatform::textStartingWithFeffReadsBack()
{
    QFETCH(QString, text);
    QFETCH(TextFormat, format);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeText(text, format), bytes);
    // Just the text is compared, because the format may rightly differ after the trip: the first
    // row goes out without a mark in its format and has one in its bytes, and the Windows-1252 row
    // comes back as UTF-8.
    QCOMPARE(decodeText(bytes).text, text);
}

void TestPlatform::windows1252FallsBackToUtf8()
{
    // The ordinary case: each character has a Windows-1252 byte, ñ being 0xF1, and each "\n"
    // becomes CR LF.
    QCOMPARE(encodeText(u"año\n"_qs, dataFileFormat), QByteArray("a\xf1o\r\n"));
    // A character Windows-1252 cannot hold turns the whole file into UTF-8, nothing dropped.
    QCOMPARE(encodeText(u"año ∞\n"_qs, dataFileFormat), QByteArray("a\xc3\xb1o \xe2\x88\x9e\r\n"));
}

void TestPlatform::failedWriteLeavesTheOldFile()
{
    TestHome home;
    const QString path = home.path() + "/doc.tex";
    QCOMPARE(writeTextFile(path, u"uno\n"_qs, {}), QString());
    QCOMPARE(readTextFile(path).text, u"uno\n"_qs);
    // A folder where the file should go: the write fails with a reason.
    const QString blocked = home.path() + "/carpeta";
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!writeTextFile(blocked, u"dos"_qs, {}).isEmpty());
    // The second way to fail: the parent folders do not exist, and the write must report that
    // rather than create them.
    QVERIFY(!writeTextFile(home.path() + "/no/existe/doc.tex", u"dos"_qs, {}).isEmpty());
    QCOMPARE(readTextFile(path).text, u"uno\n"_qs);
}

void TestPlatform::failedFileOperationsGiveSpanishReasons_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("path"); // inside the test's home
    QTest::addColumn<QString>("reason");
    // 304 characters, past the 255 bytes that Linux file systems commonly allow for one name, so
    // the system answers ENAMETOOLONG.
    const QString longName = QString(300, u'n') + ".tex";
    QTest::newRow("reading a missing file") << false << "falta.tex"
                                            << "no existe el archivo o la carpeta";
    QTest::newRow("reading a folder") << false << "carpeta"
                                      << "es una carpeta, no un archivo";
    QTest::newRow("reading below a file") << false << "archivo.txt/doc.tex"
                                          << "no es una carpeta";
    QTest::newRow("writing into a missing folder") << true << "no/existe/doc.tex"
                                                   << "no existe el archivo o la carpeta";
    QTest::newRow("writing over a folder") << true << "carpeta"
                                           << "es una carpeta, no un archivo";
    QTest::newRow("writing below a file") << true << "archivo.txt/doc.tex"
                                          << "no es una carpeta";
    // A reason the table does not hold is the system's own text.
    QTest::newRow("writing a name too long") << true << longName << qt_error_string(ENAMETOOLONG);
}

void TestPlatform::failedFileOperationsGiveSpanishReasons()
{
    QFETCH(bool, write);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    TestHome home;
    // The rows count on these two: "carpeta" as a folder in the place of a file, and "archivo.txt"
    // as a file in the place of a folder, so that "archivo.txt/doc.tex" fails with "not a
    // directory" rather than "not found".
    QVERIFY(QDir(home.path()).mkpath("carpeta"));
    QCOMPARE(writeTextFile(home.path() + "/archivo.txt", u"x"_qs, {}), QString());
    const QString full = home.path() + u'/' + path;
    if (write) {
        QCOMPARE(writeTextFile(full, u"dos\n"_qs, {}), reason);
    } else {
        const ReadResult r = readTextFile(full);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, reason);
    }
}

void TestPlatform::reasonsStaySpanishUnderQtsOwnTranslation()
{
    // The program runs with Qt's Spanish translation, which words some system errors itself.
    QTranslator qtbase;
    // Without the translation the test would prove nothing, so it is skipped rather than passed.
    if (!qtbase.load(QLocale(QLocale::Spanish, QLocale::Spain), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Spanish translation is not installed");
    QCoreApplication::installTranslator(&qtbase);
    TestHome home;
    const QString missing = home.path() + "/falta.tex";
    const ReadResult r = readTextFile(missing);
    QFile file(missing);
    QVERIFY(!file.open(QIODevice::ReadOnly));
    // fileReason looks at the state a failed operation left in the QFile, so it has to follow the
    // failed open.
    const QString reason = fileReason(file);
    // Both reasons were made while the translation was in force. It is taken out before they are
    // compared, so that a failing comparison does not return with it still installed.
    QCoreApplication::removeTranslator(&qtbase);
    QCOMPARE(r.error, u"no existe el archivo o la carpeta"_qs);
    QCOMPARE(reason, u"no existe el archivo o la carpeta"_qs);
}

void TestPlatform::shortWriteFailsWithReasonAndKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    // Qt keeps small writes in its buffer until the commit; large ones go out at once and
    // stop part way without an error of their own.
    QTest::newRow("held in the buffer") << 5000;
    QTest::newRow("written at once") << 100000;
}

void TestPlatform::shortWriteFailsWithReasonAndKeepsTheOldFile()
{
    QFETCH(int, size);
    TestHome home;
    const QString path = home.path() + "/doc.tex";
    QCOMPARE(writeTextFile(path, u"uno\n"_qs, {}), QString());
    QString reason;
    {
        // A limit on file sizes makes the disk run out part way, as a full one does, but
        // with "file too large" and without root or a file system of its own.
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Passing the limit raises SIGXFSZ, whose default action ends the process. Once it is
        // ignored, the write fails with EFBIG instead, and that is the error under test.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit goes down. The hard limit stays as it was, since an ordinary user
        // may raise the soft one again up to it but could not raise a lowered hard one.
        const rlimit limited{1000, old.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        // Each "x" is one byte in UTF-8, so size is also the number of bytes. The reason is kept
        // and compared after the block, because the limit holds for the whole process, later tests
        // included.
        reason = writeTextFile(path, QString(size, u'x'), {});
        // The limit is lifted before the signal's old action returns, so that no write can meet
        // the low limit while the signal would still end the process.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    QCOMPARE(reason, systemReason(EFBIG));
    QCOMPARE(readTextFile(path).text, u"uno\n"_qs);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{"doc.tex"});
}

void TestPlatform::writtenAsideUnderARecognisableName()
{
    TestHome home;
    const QString path = home.path() + "/doc.tex";
    // writeBeside does just the first half of a save: the bytes are in a file next to the target,
    // but nothing has taken the target's place. The file is the caller's to dispose of, and this
    // test removes it further down.
    const Aside aside = writeBeside(path, "uno", {});
    QCOMPARE(aside.error, QString());
    const QString name = QFileInfo(aside.file).fileName();
    QVERIFY2(QRegularExpression(R"(^\.doc\.tex\.zembra-[A-Za-z0-9]{6}$)").match(name).hasMatch(),
             qPrintable(name));
    // Being in the target's own folder keeps the file on the same file system, without which a
    // rename over the target could not work.
    QCOMPARE(QFileInfo(aside.file).absolutePath(), QFileInfo(path).absolutePath());
    QVERIFY(isAsideName(name, "doc.tex"));
    // The whole document name must match: "doc" is merely the beginning of "doc.tex", and a save
    // of one must not claim the files of the other.
    QVERIFY(!isAsideName(name, "doc"));
    // Written whole, and private until it is given a mode.
    QFile file(aside.file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("uno"));
    QCOMPARE(QFileInfo(aside.file).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    // A name near the system's limit is written aside under a shorter one.
    const QString longPath = home.path() + u'/' + QString(250, u'n') + ".tex";
    // The name has 254 characters and fits the usual limit of 255. The leading dot, ".zembra-" and
    // six letters would add 15 and make 269, so the plain pattern could not be used here.
    QCOMPARE(writeBytesAtomically(longPath, "largo"), QString());
    QCOMPARE(readTextFile(longPath).text, u"largo"_qs);
    QVERIFY(QFile::remove(longPath));
    // A save leaves nothing but the file itself.
    QVERIFY(QFile::remove(aside.file));
    QCOMPARE(writeBytesAtomically(path, "dos"), QString());
    // QDir::Hidden is needed because the names written aside start with a dot and would otherwise
    // be missing from the listing.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.tex"});
}

void TestPlatform::staleAsidesGoAtTheNextWrite_data()
{
    QTest::addColumn<QString>("name");    // beside doc.tex
    QTest::addColumn<int>("ageSeconds");  // since it was last written
    QTest::addColumn<bool>("otherOwner"); // another user's
    QTest::addColumn<bool>("removed");
    // A file goes only if its name fits this document, it belongs to the user and it is old
    // enough. Each row below breaks one of these conditions. An age of 0 stands for a save in
    // progress in another process, whose file must not be pulled away.
    QTest::newRow("ours, left by a killed save")
        << ".doc.tex.zembra-Ab3xYz" << 120 << false << true;
    QTest::newRow("ours, still being written") << ".doc.tex.zembra-Ab3xYz" << 0 << false << false;
    QTest::newRow("another user's") << ".doc.tex.zembra-Ab3xYz" << 120 << true << false;
    QTest::newRow("another document's") << ".otro.tex.zembra-Ab3xYz" << 120 << false << false;
    QTest::newRow("a letter short") << ".doc.tex.zembra-Ab3xY" << 120 << false << false;
    QTest::newRow("not of our pattern") << "doc.tex.Ab3xYz" << 120 << false << false;
}

void TestPlatform::staleAsidesGoAtTheNextWrite()
{
    QFETCH(QString, name);
    QFETCH(int, ageSeconds);
    QFETCH(bool, otherOwner);
    QFETCH(bool, removed);
    // Skips just the row with another owner; the others run for an ordinary user too.
    if (otherOwner && geteuid() != 0)
        QSKIP("giving a file to another user needs the superuser");
    TestHome home;
    const QString path = home.path() + "/doc.tex";
    const QString stale = home.path() + u'/' + name;
    QCOMPARE(writeBytesAtomically(stale, "a save killed part way"), QString());
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(stale).constData(), 4321, 4321), 0);
    {
        // setFileTime needs an open file. The time is set after the content was written, since
        // writing would bring it back to now, and the block closes the file before the save looks
        // at it.
        QFile file(stale);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
    }
    // Saving doc.tex is what sets off the clearing; the leftover itself is never named to it.
    QCOMPARE(writeTextFile(path, u"uno\n"_qs, {}), QString());
    QCOMPARE(QFile::exists(stale), !removed);
    QCOMPARE(readTextFile(path).text, u"uno\n"_qs);
}

void TestPlatform::modeKeptOrGivenBack_data()
{
    QTest::addColumn<bool>("removedFirst");
    QTest::addColumn<bool>("modeGiven");
    QTest::addColumn<int>("mode");
    // The umask of the test is 022 (set below), so a new file gets 0644.
    QTest::newRow("the file's own") << false << false << 0600;
    // The file exists with 0600 and the caller offers 0640: the mode on disk wins.
    QTest::newRow("the file's own, over the one given") << false << true << 0600;
    // With the file gone there is no mode on disk to keep, so the one given is used.
    QTest::newRow("a removed file's, given back") << true << true << 0640;
    // Neither a file nor a given mode: 0666 less the umask 022 leaves 0644.
    QTest::newRow("a new file's") << true << false << 0644;
}

void TestPlatform::modeKeptOrGivenBack()
{
    QFETCH(bool, removedFirst);
    QFETCH(bool, modeGiven);
    QFETCH(int, mode);
    TestHome home;
    const QString path = home.path() + "/doc.tex";
    // The umask belongs to the whole process. It is fixed here so that the result does not depend
    // on who runs the test, and given back before the results are compared.
    const mode_t oldMask = ::umask(022);
    QCOMPARE(writeBytesAtomically(path, "uno"), QString());
    // 0600 differs both from the 0644 of a new file and from the 0640 given, so the final mode
    // tells which source was used.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    if (removedFirst)
        QVERIFY(QFile::remove(path));
    const QFile::Permissions given = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    const QString error =
        writeBytesAtomically(path, "dos", modeGiven ? std::optional(given) : std::nullopt);
    ::umask(oldMask);
    QCOMPARE(error, QString());
    // The word struct is required, because stat is also the name of a function.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries.
    QCOMPARE(int(st.st_mode & 0777), mode);
}

void TestPlatform::folderWriteProblem_data()
{
    QTest::addColumn<QString>("folder"); // "" for the test's home
    QTest::addColumn<bool>("problem");
    QTest::newRow("a folder of the user's") << "" << false;
    // The kernel's own folder takes no file, from the superuser neither.
    QTest::newRow("a folder that takes no file") << "/proc" << true;
}

void TestPlatform::folderWriteProblem()
{
    QFETCH(QString, folder);
    QFETCH(bool, problem);
    TestHome home;
    // The table cannot name the home, which exists only while a row runs, so an empty column
    // stands for it. QFETCH makes an ordinary local variable, which may be assigned.
    if (folder.isEmpty())
        folder = home.path();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The qualification matters: inside the class the bare name would find this test slot and not
    // the function under test.
    const QString reason = platform::folderWriteProblem(folder);
    QCOMPARE(!reason.isEmpty(), problem);
    if (problem)
        QVERIFY(reason.at(0).isLower()); // a reason in Spanish, to follow ": "
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before); // no probe left
}

namespace {

// A child process that takes the lock on path, says so through the pipe, and then holds it
// for holdMs (or until it is killed) before it ends.
pid_t lockInChild(const QString &path, int holdMs)
{
    // The pipe is what orders the two processes. The parent's read blocks until the child has
    // tried for the lock, so when a pid is returned the lock is already held and no sleep is
    // needed.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    // Encoded before the fork, so that the child needs nothing but system calls. It ends with
    // _exit, which skips the exit handlers it inherited from the test program.
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0600);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        (void)::write(ready[1], &ok, 1);
        ::usleep(useconds_t(holdMs) * 1000);
        ::_exit(0);
    }
    // Starts as "n", so a read that brings nothing counts as failure.
    char ok = 'n';
    (void)::read(ready[0], &ok, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // A positive pid means that the child holds the lock. The caller then has to collect the child
    // with waitpid.
    return ok == 'y' ? child : -1;
}

} // namespace

void TestPlatform::fileLockIsOneHoldersAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("respaldo.lock"));
    using Result = platform::FileLock::Result;
    // Two objects on one path stand for two holders, although both live in this process.
    platform::FileLock first(path), second(path);
    QCOMPARE(first.tryLock(), Result::Locked);
    QCOMPARE(second.tryLock(), Result::HeldElsewhere); // also within one process
    QVERIFY(!second.isLocked());
    first.unlock();
    QCOMPARE(second.tryLock(), Result::Locked);
    QVERIFY(QFile::exists(path)); // nothing written, nothing removed
    QCOMPARE(QFileInfo(path).size(), 0);
    second.unlock();

    // Another process lets go while this one waits for it.
    const pid_t child = lockInChild(path, 300);
    QVERIFY(child > 0);
    platform::FileLock waiting(path);
    // The child keeps the lock for 300 ms after reporting it, so an attempt that does not wait
    // finds it taken.
    QCOMPARE(waiting.tryLock(0), Result::HeldElsewhere);
    // Waits up to 10 seconds but should succeed after about 300 ms, when the child ends and the
    // kernel drops its lock. The wide margin is for slow machines.
    QCOMPARE(waiting.tryLock(10000), Result::Locked);
    ::waitpid(child, nullptr, 0);

    platform::FileLock nowhere(dir.filePath(QStringLiteral("no/such/folder/x.lock")));
    // A lock file that cannot be created is told apart from one that is held, so a caller does not
    // mistake a missing folder for another holder.
    QCOMPARE(nowhere.tryLock(), Result::Failed);
}

void TestPlatform::fileLockOfAProcessThatDiedIsFree()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("instancia.lock"));
    // One minute is far longer than the test takes, so the lock comes free through the kill and
    // not because the child finished.
    const pid_t child = lockInChild(path, 60000);
    QVERIFY(child > 0);
    platform::FileLock lock(path);
    QCOMPARE(lock.tryLock(), platform::FileLock::Result::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned, so the child is gone and its descriptors are closed, which releases
    // the lock. The file is still there: its existence alone must not count as a lock.
    QCOMPARE(lock.tryLock(), platform::FileLock::Result::Locked);
}

void TestPlatform::datesHaveFixedSpanishForms()
{
    // Day and month have two digits, with a zero in front where needed, and the hours run to 24.
    // The forms are the same whatever the locale of the system.
    QCOMPARE(DateToStr(QDate(2000, 12, 21)), u"21/12/2000"_qs);
    QCOMPARE(DateToStr(QDate(2026, 3, 5)), u"05/03/2026"_qs);
    QCOMPARE(TimeToStr(QTime(9, 5, 7)), u"09:05:07"_qs);
    QCOMPARE(LongTimeToStr(QTime(22, 15, 30)), u"22:15:30"_qs);
}

void TestPlatform::serialCaption_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("caption");
    QTest::newRow("digits only") << "21/12/2000"
                                 << "10:15:30"
                                 << "21122000101530";
    // "/", ":" and the letters AM go, but the space before AM stays: "10:15:30 AM" becomes "101530
    // ". The blank at the end of the expected caption is deliberate.
    QTest::newRow("AM leaves one space") << "21/12/2000"
                                         << "10:15:30 AM"
                                         << "21122000101530 ";
    // Only "/" is taken out of a date, so dashes stay in the caption.
    QTest::newRow("other separator kept") << "21-12-2000"
                                          << "10:15:30"
                                          << "21-12-2000101530";
}

void TestPlatform::serialCaption()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, caption);
    QCOMPARE(app::serialCaption(date, time), caption);
}

void TestPlatform::startupLayoutOn1024x768()
{
    // The rectangles are given as x, y, width, height and are centred on the screen. For
    // fileBrowser, 205 + 614 + 205 = 1024 and 154 + 460 + 154 = 768.
    const app::StartupLayout l = app::startupLayout(1024, 768);
    QCOMPARE(l.commandPopup, QRect(410, 192, 204, 384));
    QCOMPARE(l.fileBrowser, QRect(205, 154, 614, 460));
    // 6 x 1024 / 10 = 614.4 gives 614, and 7 x 768 / 10 = 537.6 rounds up to 538.
    QCOMPARE(l.picturePanel, QRect(205, 115, 614, 538));
    QCOMPARE(l.searchPanel.topLeft(), QPoint(372, 292));
    QCOMPARE(l.calendar.topLeft(), QPoint(412, 304));
    QCOMPARE(l.tablePanel, QRect(171, 192, 682, 384));
    QCOMPARE(l.commandListPanel, QRect(256, 192, 512, 384));
    // 6 x 1025 / 10 = 615.0; 7 x 1025 / 10 = 717.5 rounds to the even 718.
    QCOMPARE(app::startupLayout(1025, 1025).picturePanel.size(), QSize(615, 718));
}

void TestPlatform::insertionCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // The caret goes just behind the first "{": "\frac{" has 6 characters.
    QTest::newRow("fraction: numerator") << "\\frac{}{}" << 6;
    QTest::newRow("braces alone") << "{}" << 1;
    // The square brackets are passed over, since it is the brace that counts: "\sqrt[]{" has 8
    // characters.
    QTest::newRow("root with index: radicand") << "\\sqrt[]{}" << 8;
    // Without a brace the caret goes to the end, here after the 7 characters that include the
    // trailing space.
    QTest::newRow("no braces: after the text") << "\\times " << 7;
    QTest::newRow("empty") << "" << 0;
}

void TestPlatform::insertionCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QCOMPARE(app::insertionCaret(text), caret);
}

void TestPlatform::caretText()
{
    QCOMPARE(app::caretText(1, 1), u"Línea: 1  Columna: 1"_qs);
}

void TestPlatform::commandListParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("commands");
    // The final line end closes "alpha" and does not open an empty third entry.
    QTest::newRow("any line end was read as breaks") << "frac{}{}\nalpha\n"
                                                     << QStringList{"alpha", "frac{}{}"};
    // An empty line between others does count, and sorts before the rest.
    QTest::newRow("empty line is an empty entry") << "b\n\na" << QStringList{"", "a", "b"};
    // "y" is kept though the NUL and not a line end closes it; "z" is lost. The NUL is added as a
    // QChar because inside the literal it would end the string early.
    QTest::newRow("stops at NUL") << QString("x\ny") + QChar(0) + "z\n" << QStringList{"x", "y"};
    // A plain comparison by code would put both capitals first: Beta, Delta, alpha, delta. "Delta"
    // and "delta" are equal without case and keep the order they came in.
    QTest::newRow("sorted without regard to case")
        << "Delta\nalpha\ndelta\nBeta" << QStringList{"alpha", "Beta", "Delta", "delta"};
}

void TestPlatform::commandListParsing()
{
    QFETCH(QString, text);
    QFETCH(QStringList, commands);
    QStringList parsed = completion::parseCommands(text);
    // Sorts the list in place, so parsed cannot be const.
    completion::sortCommands(parsed);
    QCOMPARE(parsed, commands);
}

// Makes a QCoreApplication without a GUI, which is enough here: the layout tests deal in plain
// rectangles and open no window. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
