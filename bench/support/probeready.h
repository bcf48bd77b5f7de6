#pragma once
// How both start-up probes say they are ready: once the event loop has gone idle after
// the window was shown (one zero-timer), and once more so that the first paint is done,
// "ready" goes to stdout. Then the window is closed as the user closes it, with every exit
// step the program takes, and the probe ends when its loop does: the runner times that too.

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

inline void reportReadyWhenIdle(QWidget *window)
{
    QTimer::singleShot(0, qApp, [window] {
        QTimer::singleShot(0, qApp, [window] {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            // The last window closed ends the loop; one that stays open (a document kept)
            // ends it with an error, so the runner reports the run instead of waiting.
            if (!window->close())
                QCoreApplication::exit(3);
        });
    });
}
