// The program's start-up exactly as main.cpp does it: the single-instance check (this start
// finds no running copy and listens for later ones), the window with dialogs that answer the
// welcome message at once (and the size notice of a large file named), opening the files named
// on the command line if any; prints "ready" when the maximised window shows them and is idle
// and painted, then closes the window as the user does and ends as main.cpp ends. Any other
// message or dialog, or a start that did not become the running copy, stops the probe.

#include "app/ui/application.h"
#include "app/ui/mainwindow.h"
#include "app/ui/singleinstance.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "probeready.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::endProcessWithLastWindow(app);

    const QStringList files = ui::commandLineFiles();

    ui::SingleInstance instance(MainWindow::defaultDataFolder());
    if (instance.start(files) != ui::SingleInstance::Start::Listening) {
        std::fprintf(stderr, "no es la copia en marcha: %s\n",
                     instance.problem().toLocal8Bit().constData());
        return 2;
    }

    BenchDialogs dialogs;
    MainWindow window(bench::windowSetup(dialogs));
    ui::openHandedFiles(instance, window);
    window.showAtKeptPlace(); // as main.cpp shows it
    window.activateWindow();
    window.openDocuments(files);
    reportReadyWhenIdle(&window);
    const int status = app.exec();
    // Without files the welcome is the only message; a start-up that did not show it, or
    // showed a size notice for no document, did not start as the program does.
    if (files.isEmpty() && dialogs.messages.size() != 1) {
        for (const QString &m : dialogs.messages)
            std::fprintf(stderr, "mensaje: %s\n", m.toLocal8Bit().constData());
        return 2;
    }
    return status;
}
