// The program's start-up exactly as main.cpp does it, opening the files named on the
// command line; prints "ready" when the maximised window shows them and is idle.

#include "app/ui/application.h"
#include "app/ui/mainform.h"
#include "benchdialogs.h"
#include "probeready.h"

#include <QApplication>
#include <QScreen>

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
    QStringList files = QApplication::arguments();
    files.removeFirst();
    MainForm.openDocuments(files);
    reportReadyWhenIdle();
    return app.exec();
}
