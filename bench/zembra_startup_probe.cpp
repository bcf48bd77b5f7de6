// The program's start-up exactly as main.cpp does it, with dialogs that answer the welcome
// message at once; prints "ready" when the maximised window is idle and painted.

#include "app/ui/application.h"
#include "app/ui/mainform.h"
#include "benchdialogs.h"
#include "probeready.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    BenchDialogs dialogs;
    MainFormSetup setup;
    setup.dialogs = &dialogs;
    TMainForm MainForm(setup);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        MainForm.setGeometry(screen->availableGeometry());
    MainForm.showMaximized();
    reportReadyWhenIdle();
    const int status = app.exec();
    // Any message besides the welcome is a start-up error, and its figures would mislead.
    if (dialogs.messages.size() != 1) {
        for (const QString &m : dialogs.messages)
            std::fprintf(stderr, "mensaje: %s\n", m.toLocal8Bit().constData());
        return 2;
    }
    return status;
}
