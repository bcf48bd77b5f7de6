// The memory buttons and the button files.

#include "app/ui/mainform.h"

void TMainForm::setupPaletteActions() {}

void TMainForm::CargbotonClick() {}

void TMainForm::SalBotonClick() {}
