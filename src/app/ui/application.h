#pragma once
// Application-wide settings shared by the program, its tests and its benchmarks.

class QApplication;

namespace ui {

// Names of the program (and no display name, which Qt would append to every window title),
// and Qt's Spanish translation so that the standard buttons read "Sí", "No", "Aceptar",
// "Cancelar" whatever the machine's locale.
void prepareApplication(QApplication &app);

} // namespace ui
