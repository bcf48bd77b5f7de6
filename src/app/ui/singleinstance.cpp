#include "app/ui/singleinstance.h"

#include "app/ui/mainwindow.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <memory>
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

QString SingleInstance::serverName(const QString &dataFolder)
{
    // The canonical path, so that a folder reached through a link meets its own copy.
    const QFileInfo info(dataFolder);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(path).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("zembra-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(hash.toHex().left(16)));
}

SingleInstance::Start SingleInstance::start(const QStringList &files)
{
    QDir().mkpath(m_dataFolder); // the lock lives there, as the window would make it
    m_name = serverName(m_dataFolder);

    // Connecting and listening happen under the lock, so two starts at the same moment
    // cannot both find nobody and both listen.
    QLockFile lock(m_dataFolder + QStringLiteral("/instancia.lock"));
    const bool locked = lock.tryLock(lockWaitMs);

    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(connectWaitMs)) {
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
