// The program: Spanish standard buttons, the welcome message, then the maximised window
// with the files named on the command line.

#include "app/ui/application.h"
#include "app/ui/mainform.h"
#include "app/ui/qtdialogs.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    QtDialogs dialogs;
    MainFormSetup setup;
    setup.dialogs = &dialogs;
    TMainForm MainForm(setup);
    dialogs.setParentWidget(&MainForm);
    // Without a window manager nobody maximises the window: it takes the screen itself.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        MainForm.setGeometry(screen->availableGeometry());
    MainForm.showMaximized();
    MainForm.activateWindow(); // the keyboard goes to the editor, also with no window manager
    // Files named on the command line (a file manager passes them so) open one after another.
    QStringList files = QApplication::arguments();
    files.removeFirst();
    MainForm.openDocuments(files);
    return app.exec();
}
