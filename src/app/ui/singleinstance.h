#pragma once
// One running copy of the program per user and data folder. The first start listens on a
// local socket named after both; a later start hands the files on its command line to it and
// leaves, so a file opened from the file manager lands in the window already open.
//
// The socket lives in a folder only the user can enter: $XDG_RUNTIME_DIR when it is the
// user's own with mode 0700, else "zembra-<uid>" under the temporary folder, made 0700 and
// checked for owner and mode before each use. Both ends check the other's user id, so no
// other user can take, block or redirect the files handed over; when the channel is not
// private, this start runs as a window of its own and says so.

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class MainWindow;

namespace ui {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The data folder decides who meets: starts on another folder never hand files over.
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The local socket's full path: the private folder (made when missing) and a hash of
    // the data folder's absolute path. Empty when no private folder can be had.
    static QString serverName(const QString &dataFolder);
    // The folder the socket lives in, made 0700 when missing; empty when the folder there
    // is not a directory of this user's with mode 0700 (a plain file, a link, a foreign
    // owner, other users let in), which is then left as it is.
    static QString privateFolder();
    // Whether a folder's owner and mode (as lstat gives them) make it private to the user.
    static bool folderIsPrivate(uid_t owner, mode_t mode, uid_t user);
    // Whether the other end of a connection may be talked to: only the same user's, and
    // never one whose id could not be learned.
    static bool peerIsOurs(std::optional<uid_t> peer, uid_t user);
    // The user id of the process at the other end of a connected local socket (SO_PEERCRED).
    static std::optional<uid_t> peerUid(qintptr descriptor);

    enum class Start {
        HandedOver, // a running copy took the files; this start ends here
        Listening,  // this is the running copy now
        Alone,      // no copy took the files and none can listen: run on without handing over
    };
    // Under the data folder's lock: hands files (absolute paths, possibly none) to the copy
    // that answers, or else listens, removing a socket left by a copy that died. A copy that
    // takes the connection but does not acknowledge in time leaves this start Alone, so the
    // files are not lost. So does a channel that is not private (problem() says so): the
    // folder, something in the way that is not ours, or a copy of another user's answering;
    // nothing there is touched.
    Start start(const QStringList &files);
    // Why the last start found no private channel, in the user's words; empty when it did.
    QString problem() const { return m_problem; }

signals:
    // A later start reached this copy: the window is to come to the front.
    void activationRequested();
    // The files a later start handed over, in their order; emitted only while no modal dialog
    // is up, so they never open in the middle of another dialog.
    void filesHandedOver(const QStringList &paths);

private:
    bool handOver(QLocalSocket &socket, const QStringList &files);
    bool listen(bool removeStale);
    void acceptConnections();
    void receive(QLocalSocket *socket);
    void deliverPending();

    QString m_dataFolder;
    QString m_name;
    QString m_problem;
    QLocalServer *m_server = nullptr;
    QStringList m_pending; // received, waiting for the modal dialog to close
    QTimer m_retry;
};

// The window takes what later starts hand over: it comes to the front at once and opens the
// files as a confirmed Open would.
void openHandedFiles(SingleInstance &instance, MainWindow &form);

} // namespace ui
