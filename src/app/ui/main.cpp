// The program: Spanish standard buttons, the welcome message, then the window where the last
// run left it (maximised on the first start) with the files named on the command line. When a copy
// already runs for this user and data folder, the files go to it instead and this start ends
// without a window; when no private channel to it can be had, this start is a window of its
// own and its status bar says so.

#include "app/ui/application.h"
#include "app/ui/mainwindow.h"
#include "app/ui/qtdialogs.h"
#include "app/ui/singleinstance.h"
#include "app/ui/workspace.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::endProcessWithLastWindow(app);

    const QStringList files = ui::commandLineFiles();

    // Decided before the window is built, so a start that hands over shows nothing.
    ui::SingleInstance instance(MainWindow::defaultDataFolder());
    if (instance.start(files) == ui::SingleInstance::Start::HandedOver)
        return 0;

    QtDialogs dialogs;
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    MainWindow window(setup);
    dialogs.setParentWidget(&window);
    ui::openHandedFiles(instance, window);
    window.showAtKeptPlace();    // where the last run left it; maximised on the first start
    window.activateWindow();     // the keyboard goes to the editor, also with no window manager
    window.openDocuments(files); // one after another
    if (!instance.problem().isEmpty())
        window.workspace().note(instance.problem()); // a window of its own, and why
    return app.exec();
}
