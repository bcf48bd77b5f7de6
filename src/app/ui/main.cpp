// The program: Spanish standard buttons, the welcome message, then the maximised window.

#include "app/ui/application.h"
#include "app/ui/mainform.h"
#include "app/ui/qtdialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    QtDialogs dialogs;
    MainFormSetup setup;
    setup.dialogs = &dialogs;
    TMainForm MainForm(setup);
    dialogs.setParentWidget(&MainForm);
    MainForm.showMaximized();
    return app.exec();
}
