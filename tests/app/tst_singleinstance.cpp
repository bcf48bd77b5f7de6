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
#include <QTemporaryFile>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

const QString noChannel =
    u"No se pudo abrir el canal privado de Zembra: esta ventana trabaja por su cuenta."_qs;

// Where sockets may live, for one test: TMPDIR at a new temporary folder and
// XDG_RUNTIME_DIR at a folder in it of the given mode, or unset; both as before afterwards.
class SocketPlace
{
public:
    explicit SocketPlace(int runtimeMode = -1)
        : m_oldTmp(qgetenv("TMPDIR")), m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")),
          m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(runtime());
        ::chmod(QFile::encodeName(runtime()).constData(), runtimeMode < 0 ? 0700 : runtimeMode);
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        if (runtimeMode < 0)
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    }
    ~SocketPlace()
    {
        qputenv("TMPDIR", m_oldTmp);
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString runtime() const { return m_dir.path() + QStringLiteral("/run"); }
    // The folder of ours under the temporary folder.
    QString own() const { return m_dir.path() + QStringLiteral("/zembra-%1").arg(::getuid()); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldTmp, m_oldRuntime;
    bool m_hadRuntime;
};

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

// A server that answers "ok" to whatever comes, as a copy would, and keeps what it got.
struct FakeServer
{
    explicit FakeServer(const QString &path)
    {
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
            while (QLocalSocket *socket = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    received += socket->readAll();
                    socket->write("ok\n");
                });
            }
        });
        if (!server.listen(path))
            qWarning("the fake server does not listen: %s", qPrintable(server.errorString()));
    }
    QLocalServer server;
    int connections = 0;
    QByteArray received;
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
    void handOverThroughThePrivateFolder_data();
    void handOverThroughThePrivateFolder();
    void privateFolderAndPeer_data();
    void privateFolderAndPeer();
    void peerOfAConnectionIsThisUser();
    void obstacleStartsAWindowOfItsOwn_data();
    void obstacleStartsAWindowOfItsOwn();
    void serverOfAnotherUserGetsNothing();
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

void TestSingleInstance::handOverThroughThePrivateFolder_data()
{
    QTest::addColumn<int>("runtimeMode"); // -1: no XDG_RUNTIME_DIR
    QTest::addColumn<bool>("inRuntime");  // else in the folder of ours in the temporary one
    QTest::newRow("the runtime folder") << 0700 << true;
    QTest::newRow("no runtime folder") << -1 << false;
    QTest::newRow("a runtime folder open to all is not used") << 0777 << false;
    QTest::newRow("a runtime folder others may read is not used") << 0755 << false;
}

void TestSingleInstance::handOverThroughThePrivateFolder()
{
    QFETCH(int, runtimeMode);
    QFETCH(bool, inRuntime);
    SocketPlace place(runtimeMode);
    RunningCopy copy;
    copy.write("a.tex", "primero");
    const QString socket = SingleInstance::serverName(copy.f.form->dataFolder());
    const QString folder = inRuntime ? place.runtime() : place.own();
    QCOMPARE(QFileInfo(socket).path(), folder);
    QVERIFY(S_ISSOCK(modeOf(socket)));
    QCOMPARE(modeOf(folder) & 0777, mode_t(0700));

    Zembra second({copy.path("a.tex")}, copy.path(""));
    QVERIFY(second.exitsWithZero());
    QTRY_COMPARE(copy.documents(), QStringList{copy.path("a.tex")});
    QCOMPARE(copy.instance.problem(), QString());
}

void TestSingleInstance::privateFolderAndPeer_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("privateFolder");
    const uint me = ::getuid();
    QTest::newRow("ours, 0700") << me << 040700u << true;
    QTest::newRow("ours, sticky 0700") << me << 041700u << true;
    QTest::newRow("ours, 0777") << me << 040777u << false;
    QTest::newRow("ours, group may enter") << me << 040710u << false;
    QTest::newRow("ours, others may read") << me << 040704u << false;
    QTest::newRow("ours, 0600: we cannot enter") << me << 040600u << false;
    QTest::newRow("another user's, 0700") << me + 1 << 040700u << false;
}

void TestSingleInstance::privateFolderAndPeer()
{
    QFETCH(uint, owner);
    QFETCH(uint, mode);
    QFETCH(bool, privateFolder);
    const uid_t me = ::getuid();
    QCOMPARE(SingleInstance::folderIsPrivate(owner, mode, me), privateFolder);
    // The peer check, with the same ids: only our own user's end is talked to.
    QCOMPARE(SingleInstance::peerIsOurs(uid_t(owner), me), owner == me);
    QVERIFY(!SingleInstance::peerIsOurs(std::nullopt, me)); // an end we know nothing of
}

void TestSingleInstance::peerOfAConnectionIsThisUser()
{
    SocketPlace place;
    TestHome home;
    QLocalServer server;
    QVERIFY(server.listen(SingleInstance::serverName(home.dataFolder())));
    QLocalSocket client;
    client.connectToServer(server.fullServerName());
    QVERIFY(client.waitForConnected(1000));
    QVERIFY(server.waitForNewConnection(1000));
    QLocalSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);
    QCOMPARE(SingleInstance::peerUid(client.socketDescriptor()), std::optional(::getuid()));
    QCOMPARE(SingleInstance::peerUid(accepted->socketDescriptor()), std::optional(::getuid()));
    QCOMPARE(SingleInstance::peerUid(-1), std::nullopt);
    QTemporaryFile notASocket;
    QVERIFY(notASocket.open());
    QCOMPARE(SingleInstance::peerUid(notASocket.handle()), std::nullopt);
}

void TestSingleInstance::obstacleStartsAWindowOfItsOwn_data()
{
    // What another user could have put in the way before us. "socket" is where the channel
    // would be; a fake server answering "ok" listens there when the place allows it.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("fakeServer");
    QTest::newRow("a plain file named as our folder") << "file as folder" << false;
    QTest::newRow("our folder open to all, a server in it") << "folder 0777" << true;
    QTest::newRow("our folder others may read, a server in it") << "folder 0755" << true;
    QTest::newRow("our folder owned by another user") << "foreign folder" << false;
    QTest::newRow("a link in place of our folder") << "link" << true;
    QTest::newRow("a plain file where the socket goes") << "file as socket" << false;
    QTest::newRow("a link where the socket goes") << "link as socket" << true;
    QTest::newRow("a runtime folder open to all, our folder a plain file")
        << "runtime 0777" << true;
}

void TestSingleInstance::obstacleStartsAWindowOfItsOwn()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, fakeServer);
    const bool runtimeRow = obstacle == u"runtime 0777";
    SocketPlace place(runtimeRow ? 0777 : -1);
    TestHome home;
    QDir().mkpath(home.dataFolder());
    // The socket's name within its folder, learned while the place is still clean.
    const QString leaf = QFileInfo(SingleInstance::serverName(home.dataFolder())).fileName();
    QVERIFY(QDir(place.own()).removeRecursively());
    const QByteArray own = QFile::encodeName(place.own());
    QString socket = place.own() + u'/' + leaf;
    QTemporaryDir elsewhere; // a folder 0700 of ours, for the links to point into
    if (obstacle == u"file as folder" || runtimeRow) {
        QFile file(place.own());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        if (runtimeRow)
            socket = place.runtime() + u'/' + leaf;
    } else if (obstacle.startsWith(u"folder ")) {
        QVERIFY(QDir().mkpath(place.own()));
        QCOMPARE(::chmod(own.constData(), obstacle.endsWith(u"0777") ? 0777 : 0755), 0);
    } else if (obstacle == u"foreign folder") {
        QVERIFY(QDir().mkpath(place.own()));
        QCOMPARE(::chmod(own.constData(), 0700), 0);
        if (::getuid() != 0 || ::chown(own.constData(), 65534, 65534) != 0)
            QSKIP("giving a folder to another user needs root");
    } else if (obstacle == u"link") {
        QCOMPARE(::symlink(QFile::encodeName(elsewhere.path()).constData(), own.constData()), 0);
    } else {
        QCOMPARE(::mkdir(own.constData(), 0700), 0);
        if (obstacle == u"file as socket") {
            QFile file(socket);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a socket");
        } else {
            socket = elsewhere.path() + u'/' + leaf; // the server there, a link to it here
            QCOMPARE(::symlink(QFile::encodeName(socket).constData(),
                               QFile::encodeName(place.own() + u'/' + leaf).constData()),
                     0);
        }
    }
    const mode_t modeBefore = modeOf(place.own());
    std::unique_ptr<FakeServer> fake;
    if (fakeServer) {
        fake = std::make_unique<FakeServer>(socket);
        QVERIFY(fake->server.isListening());
    }

    // This start neither hands over nor listens, and says why.
    SingleInstance next(home.dataFolder());
    QCOMPARE(next.start({home.path() + "/a.tex"}), SingleInstance::Start::Alone);
    QCOMPARE(next.problem(), noChannel);
    // The real program: a window of its own that stays, rather than a silent exit.
    Zembra program({home.path() + "/a.tex"}, home.path());
    QTest::qWait(2500);
    QVERIFY(program.running());
    program.kill();
    // Nothing reached the server in the way, and what was in the way is left as it was.
    if (fake) {
        QCOMPARE(fake->connections, 0);
        QCOMPARE(fake->received, QByteArray());
    }
    QCOMPARE(modeOf(place.own()), modeBefore);
    if (obstacle == u"file as socket") {
        QFile file(socket);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a socket"));
    }
}

void TestSingleInstance::serverOfAnotherUserGetsNothing()
{
    if (::getuid() != 0)
        QSKIP("a server of another user needs root to start");
    SocketPlace place;
    TestHome home;
    QDir().mkpath(home.dataFolder());
    const QByteArray path = QFile::encodeName(SingleInstance::serverName(home.dataFolder()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    qstrcpy(address.sun_path, path.constData());

    // A child that binds where our copy would listen (it may, being root at that moment),
    // then becomes user 65534 and listens: its peer id is that user's. It answers "ok" to
    // everything and passes what it gets into a pipe. Only async-signal-safe calls there.
    int ready[2], got[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe2(got, O_NONBLOCK), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
            ::_exit(2);
        (void)!::write(ready[1], "r", 1);
        for (;;) {
            const int peer = ::accept(fd, nullptr, nullptr);
            if (peer < 0)
                ::_exit(3);
            char buffer[512];
            ssize_t n;
            while ((n = ::read(peer, buffer, sizeof buffer)) > 0) {
                (void)!::write(got[1], buffer, size_t(n));
                (void)!::write(peer, "ok\n", 3);
            }
            ::close(peer);
        }
    }
    const auto stop = qScopeGuard([&] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (int fd : {ready[0], ready[1], got[0], got[1]})
            ::close(fd);
        ::unlink(path.constData());
    });
    pollfd wait{ready[0], POLLIN, 0};
    QVERIFY2(::poll(&wait, 1, 5000) == 1, "the other user's server never listened");

    SingleInstance next(home.dataFolder());
    QCOMPARE(next.start({home.path() + "/a.tex"}), SingleInstance::Start::Alone);
    QCOMPARE(next.problem(), noChannel);
    Zembra program({home.path() + "/a.tex"}, home.path());
    QTest::qWait(2500);
    QVERIFY(program.running());
    program.kill();
    char buffer[512];
    QCOMPARE(::read(got[0], buffer, sizeof buffer), ssize_t(-1)); // nothing written: EAGAIN
    QVERIFY(S_ISSOCK(modeOf(QFile::decodeName(path))));           // not removed: it is not ours
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
