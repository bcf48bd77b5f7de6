#pragma once
// How both start-up probes say they are ready: once the event loop has gone idle after
// the window was shown (one zero-timer), and once more so that the first paint is done,
// "ready" goes to stdout and the loop ends with status 0.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

inline void reportReadyWhenIdle()
{
    QTimer::singleShot(0, qApp, [] {
        QTimer::singleShot(0, qApp, [] {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            // exit(), not quit(): quit() would close the windows and run their exit steps.
            QCoreApplication::exit(0);
        });
    });
}
