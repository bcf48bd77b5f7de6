#pragma once
// What the in-process benchmarks share: a private home made before the application, the
// main window's set-up with benchmark dialogs, and showing it maximised on the screen.

#include "app/ui/mainwindow.h"

#include <QApplication>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class Dialogs;
class QWidget;

namespace bench {

// Points HOME and XDG_DATA_HOME (its "data" folder) at a new temporary folder, removed
// afterwards, so the window's first-run work and files stay out of the user's; and picks
// the offscreen platform unless one is named. Made before the QApplication; a folder that
// cannot be made ends the benchmark with status 1.
class TemporaryHome
{
public:
    explicit TemporaryHome(const char *program);
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// The private home, then the application prepared as the program prepares it (names,
// locale and Spanish standard buttons), for benchmarks that build the program's window.
class PreparedApplication
{
public:
    PreparedApplication(const char *program, int &argc, char **argv);
    QString homePath() const { return home.path(); }

private:
    TemporaryHome home; // made first: the application reads the environment it sets
    QApplication app;
};

// The window's set-up with the given dialogs; an empty screen size takes the primary screen's.
MainWindowSetup windowSetup(Dialogs &dialogs, QSize screen = {});

// Without a window manager nobody maximises a window: it takes the screen's geometry itself.
void showMaximised(QWidget &window);

// Processes pending events a few times, so layout and painting are done before measuring.
void settle();

} // namespace bench
