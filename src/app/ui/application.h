#pragma once
// Application-wide settings shared by the program, its tests and its benchmarks.

class QApplication;

namespace ui {

// Title and names of the program, and Qt's Spanish translation so that the standard
// buttons read "Sí", "No", "Aceptar", "Cancelar" whatever the machine's locale.
void prepareApplication(QApplication &app);

} // namespace ui
