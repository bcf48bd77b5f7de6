#include "app/ui/singleinstance.h"

#include "app/platform/filelock.h"
#include "app/ui/mainwindow.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// The message of a later start: one UTF-8 path per line, then an empty line (an absolute
// path is never empty). The running copy answers "ok" once it holds the whole list. In a
// path, "%" and line breaks travel percent-encoded, so a line is always one whole path.

namespace ui {

namespace {

constexpr int lockWaitMs = 5000;    // another start deciding at the same moment
constexpr int connectWaitMs = 1000; // a local socket connects at once or not at all
constexpr int ackWaitMs = 5000;     // the running copy answers from its event loop
constexpr int dropAfterMs = 10000;  // a sender that never finishes its message
constexpr int retryMs = 200;        // how often a modal dialog is checked again
constexpr qsizetype maxMessage = 1 << 20;
const QByteArray ack = QByteArrayLiteral("ok\n");

QString noPrivateChannel()
{
    return QStringLiteral(
        "No se pudo abrir el canal privado de Zembra: esta ventana trabaja por su cuenta.");
}

// The folder, when lstat finds a directory (not a link to one) private to the user.
bool isPrivateDirectory(const QString &folder)
{
    struct stat st;
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return SingleInstance::folderIsPrivate(st.st_uid, st.st_mode, ::getuid());
}

// Nothing at the socket's path, or a socket of the user's own (maybe left by a copy that
// died); anything else there is not ours to use or remove.
bool pathIsFreeOrOurs(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

QByteArray encodePath(const QString &path)
{
    QByteArray line = path.toUtf8();
    line.replace('%', "%25").replace('\n', "%0A").replace('\r', "%0D");
    return line;
}

QString decodePath(const QByteArray &line)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &SingleInstance::deliverPending);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateDirectory(runtime))
        return QDir::cleanPath(runtime);
    // No runtime folder of the user's own: one of ours in the temporary folder, which any
    // user may write in; whoever made it first, it is used only if it is ours and private.
    const QString folder = QDir::tempPath() + QStringLiteral("/zembra-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return isPrivateDirectory(folder) ? folder : QString();
}

bool SingleInstance::folderIsPrivate(uid_t owner, mode_t mode, uid_t user)
{
    return owner == user && (mode & 0777) == 0700;
}

bool SingleInstance::peerIsOurs(std::optional<uid_t> peer, uid_t user)
{
    return peer && *peer == user;
}

std::optional<uid_t> SingleInstance::peerUid(qintptr descriptor)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof credentials;
    if (descriptor < 0 ||
        ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

QString SingleInstance::serverName(const QString &dataFolder)
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return {};
    // The canonical path, so that a folder reached through a link meets its own copy.
    const QFileInfo info(dataFolder);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(path).toUtf8(), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/zembra-") + QString::fromLatin1(hash.toHex().left(16));
}

SingleInstance::Start SingleInstance::start(const QStringList &files)
{
    QDir().mkpath(m_dataFolder); // the lock lives there, as the window would make it
    m_problem.clear();
    m_name = serverName(m_dataFolder);
    if (m_name.isEmpty()) {
        m_problem = noPrivateChannel();
        return Start::Alone;
    }

    // Connecting and listening happen under the lock, so two starts at the same moment
    // cannot both find nobody and both listen.
    platform::FileLock lock(m_dataFolder + QStringLiteral("/instancia.lock"));
    const bool locked = lock.tryLock(lockWaitMs) == platform::FileLock::Result::Locked;

    if (!pathIsFreeOrOurs(m_name)) {
        m_problem = noPrivateChannel();
        return Start::Alone;
    }
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(connectWaitMs)) {
        // The file names go only to a copy of this user's.
        if (!peerIsOurs(peerUid(socket.socketDescriptor()), ::getuid())) {
            socket.abort();
            m_problem = noPrivateChannel();
            return Start::Alone;
        }
        if (locked)
            lock.unlock(); // a copy runs; the starts waiting behind this one may find it too
        return handOver(socket, files) ? Start::HandedOver : Start::Alone;
    }
    // Nobody answers, so a socket left there belongs to a copy that died. Without the lock
    // another start might be listening on it this very moment: then it stays.
    return listen(locked) ? Start::Listening : Start::Alone;
}

bool SingleInstance::handOver(QLocalSocket &socket, const QStringList &files)
{
    QByteArray message;
    for (const QString &path : files)
        message += encodePath(path) + '\n';
    message += '\n';
    socket.write(message);

    const QDeadlineTimer deadline(ackWaitMs);
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(deadline.remainingTime()))
            return false;
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(deadline.remainingTime()))
            return false;
        answer += socket.readAll();
    }
    socket.disconnectFromServer();
    return answer == ack;
}

bool SingleInstance::listen(bool removeStale)
{
    if (removeStale)
        QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption); // the user's own starts only
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (m_server->listen(m_name))
        return true;
    delete m_server;
    m_server = nullptr;
    return false;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Only this user's starts are heard; the folder keeps others out, this makes sure.
        if (!peerIsOurs(peerUid(socket->socketDescriptor()), ::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(dropAfterMs, socket, &QLocalSocket::abort);
        auto buffer = std::make_shared<QByteArray>();
        auto paths = std::make_shared<QStringList>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, paths] {
            *buffer += socket->readAll();
            qsizetype end;
            while ((end = buffer->indexOf('\n')) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 1);
                if (!line.isEmpty()) {
                    paths->append(decodePath(line));
                    continue;
                }
                // The whole list is here: the files are this copy's to open now.
                socket->write(ack);
                socket->flush();
                m_pending += *paths;
                paths->clear();
                emit activationRequested();
                deliverPending();
                return;
            }
            if (buffer->size() > maxMessage)
                socket->abort();
        });
    }
}

void SingleInstance::deliverPending()
{
    if (m_pending.isEmpty())
        return;
    if (QApplication::activeModalWidget()) {
        m_retry.start();
        return;
    }
    const QStringList paths = std::exchange(m_pending, {});
    emit filesHandedOver(paths);
}

void openHandedFiles(SingleInstance &instance, MainWindow &form)
{
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] {
        // Back from the task bar as it was before, maximised if it was.
        if (form.isMinimized())
            form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        form.raise();
        form.activateWindow();
    });
    QObject::connect(&instance, &SingleInstance::filesHandedOver, &form,
                     [&form](const QStringList &paths) { form.openDocuments(paths); });
}

} // namespace ui
