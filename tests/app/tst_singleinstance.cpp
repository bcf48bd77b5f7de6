// One running copy per user and data folder: the real program started a second time hands
// its files to the window of this test process, which opens them.

#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "app/ui/singleinstance.h"
#include "support/formfixture.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using ui::SingleInstance;

namespace {

QProcessEnvironment childEnvironment()
{
    // The test's HOME and XDG_DATA_HOME (set by TestHome) and no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The real program as a child process; killed when it goes out of scope, also on failure.
class Zembra
{
public:
    Zembra(const QStringList &args, const QString &workDir,
           const QProcessEnvironment &env = childEnvironment())
        : m_finished(&m_process, &QProcess::finished)
    {
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(workDir);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ZEMBRA_BINARY), args);
    }
    ~Zembra() { kill(); }
    // Runs this process's event loop, so the running copy here can answer, until the child
    // ends; true when it ended by itself with exit code 0.
    bool exitsWithZero()
    {
        if (m_process.state() != QProcess::NotRunning && !m_finished.wait(15000))
            return false;
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill(); // SIGKILL: the copy leaves its socket behind
            m_process.waitForFinished();
        }
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    QSignalSpy m_finished;
};

// True once a copy listens for the data folder; runs the event loop meanwhile.
bool listensWithin(const QString &dataFolder, int ms)
{
    QDeadlineTimer deadline(ms);
    do {
        QLocalSocket probe;
        probe.connectToServer(SingleInstance::serverName(dataFolder));
        if (probe.waitForConnected(200))
            return true;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return false;
}

// The window of the running copy, with its documents list, listening unless told not to.
struct RunningCopy
{
    explicit RunningCopy(bool listening = true)
    {
        f.dialogs.messages.clear(); // the welcome message
        if (listening && !listen())
            qWarning("the running copy does not listen");
    }
    bool listen()
    {
        if (instance.start({}) != SingleInstance::Start::Listening)
            return false;
        ui::openHandedFiles(instance, *f.form);
        return true;
    }
    QString path(const QString &relative) const { return f.home.path() + u'/' + relative; }
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList documents() const
    {
        QStringList names;
        const auto *list = f.widget<QComboBox>("documentList");
        for (int i = 0; i < list->count(); ++i)
            names += list->itemText(i);
        return names;
    }
    FormFixture f;
    SingleInstance instance{f.form->dataFolder()};
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartHandsItsFilesOver_data();
    void secondStartHandsItsFilesOver();
    void handedNamesNotWrittenYet_data();
    void handedNamesNotWrittenYet();
    void handedFilesWaitForTheModalDialog();
    void copyKilledLeavesNoObstacle();
    void unansweredHandOverStartsACopyOfItsOwn();
    void twoDataFoldersDoNotMeet();
};

void TestSingleInstance::secondStartHandsItsFilesOver_data()
{
    // Paths and folders relative to the test's home; "~/" stands for the home itself.
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("text");
    QTest::newRow("absolute path")
        << "" << QStringList{"~/a.tex"} << QStringList{"a.tex"} << "primero";
    QTest::newRow("relative to the second start's folder")
        << "sub" << QStringList{"b.tex"} << QStringList{"sub/b.tex"} << "segundo";
    QTest::newRow("two files, one above that folder")
        << "sub" << QStringList{"../a.tex", "b.tex"} << QStringList{"a.tex", "sub/b.tex"}
        << "segundo";
    QTest::newRow("no files: the window only comes back")
        << "" << QStringList{} << QStringList{} << "";
}

void TestSingleInstance::secondStartHandsItsFilesOver()
{
    QFETCH(QString, workDir);
    QFETCH(QStringList, args);
    QFETCH(QStringList, opened);
    QFETCH(QString, text);
    RunningCopy copy;
    copy.write("a.tex", "primero");
    copy.write("sub/b.tex", "segundo");
    for (QString &arg : args)
        arg.replace("~/", copy.f.home.path() + u'/');
    for (QString &name : opened)
        name = copy.path(name);
    copy.f.form->showMinimized();
    QVERIFY(copy.f.form->isMinimized());

    Zembra second(args, copy.path(workDir));
    QVERIFY(second.exitsWithZero());
    QTRY_COMPARE(copy.documents(), opened);
    QCOMPARE(copy.f.form->editor()->toPlainText(), text);
    QVERIFY(!copy.f.form->isMinimized());
    QVERIFY(copy.f.dialogs.messages.isEmpty());
}

void TestSingleInstance::handedNamesNotWrittenYet_data()
{
    // Names relative to the second start's folder, the home; "falta" does not exist.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("message"); // "%1" the home
    QTest::newRow("a new name") << QStringList{"nuevo.tex"} << QStringList{"nuevo.tex"}
                                << QString();
    QTest::newRow("a folder that does not exist")
        << QStringList{"falta/nuevo.tex"} << QStringList{}
        << u"No existe la carpeta «%1/falta»; no se puede crear «nuevo.tex»."_qs;
}

void TestSingleInstance::handedNamesNotWrittenYet()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, opened);
    QFETCH(QString, message);
    RunningCopy copy;
    for (QString &name : opened)
        name = copy.path(name);
    if (!message.isEmpty())
        copy.f.dialogs.expectMessage(message.arg(copy.f.home.path()));
    Zembra second(args, copy.path(""));
    QVERIFY(second.exitsWithZero());
    if (!message.isEmpty())
        QTRY_COMPARE(copy.f.dialogs.pendingMessages(), 0);
    QTRY_COMPARE(copy.documents(), opened);
    QCOMPARE(copy.f.form->editor()->toPlainText(), QString());
    // Nothing is written before the user saves.
    QVERIFY(!QFileInfo::exists(copy.path("nuevo.tex")));
    QVERIFY(!QFileInfo::exists(copy.path("falta")));
}

void TestSingleInstance::handedFilesWaitForTheModalDialog()
{
    RunningCopy copy;
    copy.write("a.tex", "primero");
    QDialog other(copy.f.form.get());
    other.setWindowModality(Qt::ApplicationModal);
    other.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &other);

    Zembra second({copy.path("a.tex")}, copy.path(""));
    QVERIFY(second.exitsWithZero()); // taken, though not opened yet
    QTest::qWait(500);
    QVERIFY(copy.documents().isEmpty());
    QVERIFY(copy.f.form->editor()->toPlainText().isEmpty());

    other.close();
    QTRY_COMPARE(copy.documents(), QStringList{copy.path("a.tex")});
    QCOMPARE(copy.f.form->editor()->toPlainText(), u"primero"_qs);
}

void TestSingleInstance::copyKilledLeavesNoObstacle()
{
    RunningCopy copy(false);
    const QString dataFolder = copy.f.form->dataFolder();
    {
        Zembra first({}, copy.path(""));
        QVERIFY2(listensWithin(dataFolder, 15000), "the first copy never listened");
        first.kill();
    }
    const QString socketFile = QDir::temp().filePath(SingleInstance::serverName(dataFolder));
    QVERIFY2(QFileInfo::exists(socketFile), "the killed copy left no socket behind");

    QVERIFY(copy.listen());
    copy.write("a.tex", "primero");
    Zembra second({copy.path("a.tex")}, copy.path(""));
    QVERIFY(second.exitsWithZero());
    QTRY_COMPARE(copy.documents(), QStringList{copy.path("a.tex")});
}

void TestSingleInstance::unansweredHandOverStartsACopyOfItsOwn()
{
    TestHome home;
    QDir().mkpath(home.dataFolder());
    // A copy that takes connections but never answers, as one stuck in a long step.
    QLocalServer stuck;
    QVERIFY(stuck.listen(SingleInstance::serverName(home.dataFolder())));
    SingleInstance next(home.dataFolder());
    QCOMPARE(next.start({home.path() + "/a.tex"}), SingleInstance::Start::Alone);
}

void TestSingleInstance::twoDataFoldersDoNotMeet()
{
    RunningCopy copy;
    copy.write("a.tex", "primero");
    QTemporaryDir otherData;
    QProcessEnvironment env = childEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), otherData.path());
    // The child is killed, so its socket stays behind unless removed.
    const auto removeSocket = qScopeGuard([&otherData] {
        QLocalServer::removeServer(SingleInstance::serverName(otherData.path() + "/Zembra"));
    });

    Zembra other({copy.path("a.tex")}, copy.path(""), env);
    // It becomes the running copy of its own folder and stays, rather than handing over.
    QVERIFY(listensWithin(otherData.path() + "/Zembra", 15000));
    QVERIFY(other.running());
    QVERIFY(copy.documents().isEmpty());
    other.kill();
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
