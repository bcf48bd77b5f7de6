#pragma once
// One running copy of the program per user and data folder. The first start listens on a
// local socket named after both; a later start hands the files on its command line to it and
// leaves, so a file opened from the file manager lands in the window already open.

#include <QObject>
#include <QStringList>
#include <QTimer>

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

    // The local socket's name: the user's id and a hash of the data folder's absolute path.
    static QString serverName(const QString &dataFolder);

    enum class Start {
        HandedOver, // a running copy took the files; this start ends here
        Listening,  // this is the running copy now
        Alone,      // no copy took the files and none can listen: run on without handing over
    };
    // Under the data folder's lock: hands files (absolute paths, possibly none) to the copy
    // that answers, or else listens, removing a socket left by a copy that died. A copy that
    // takes the connection but does not acknowledge in time leaves this start Alone, so the
    // files are not lost.
    Start start(const QStringList &files);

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
    QLocalServer *m_server = nullptr;
    QStringList m_pending; // received, waiting for the modal dialog to close
    QTimer m_retry;
};

// The window takes what later starts hand over: it comes to the front at once and opens the
// files as a confirmed Open would.
void openHandedFiles(SingleInstance &instance, MainWindow &form);

} // namespace ui
