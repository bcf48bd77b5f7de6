/*
 * Prepares an in-process benchmark so that the window it builds runs on a private environment.
 * PreparedApplication sets the environment through TemporaryHome before its QApplication exists,
 * windowSetup fills in what the window is built from, and settle belongs after showing it.
 */
#include "benchwindow.h"

#include "app/ui/application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace bench {

TemporaryHome::TemporaryHome(const char *program)
{
    if (!dir.isValid()) {
        std::fprintf(stderr, "%s: no se pudo crear una carpeta temporal\n", program);
        std::exit(1);
    }
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

PreparedApplication::PreparedApplication(const char *program, int &argc, char **argv)
    : home(program), app(argc, argv)
{
    ui::prepareApplication(app);
}

MainWindowSetup windowSetup(Dialogs &dialogs, QSize screen)
{
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.screen = screen;
    return setup;
}

void showMaximised(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

void settle()
{
    // Handling one round of events can post more, such as a repaint after a layout; the later
    // rounds take those. The count is fixed: nothing checks that the queue is empty.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace bench
