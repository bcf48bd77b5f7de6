#pragma once
// Application-wide settings shared by the program, its tests and its benchmarks.

#include <QStringList>

class QApplication;

namespace ui {

// Names of the program (and no display name, which Qt would append to every window title),
// and Qt's Spanish translation so that the standard buttons read "Sí", "No", "Aceptar",
// "Cancelar" whatever the machine's locale.
void prepareApplication(QApplication &app);

// Once the last window has closed, its exit steps taken (each document saved or left as the
// user chose, the options and buttons written), the process is ending: what the window still
// frees afterwards that only gives memory back (its texts, the dictionary) is left to the end
// of the process. Its destruction still writes what it owes (the backup copies asked for, the
// session's record) and removes its journals and locks.
void endProcessWithLastWindow(QApplication &app);

// The files named on the command line (a file manager passes them so), made absolute: a
// copy of the program already running works in a folder of its own.
QStringList commandLineFiles();

} // namespace ui
