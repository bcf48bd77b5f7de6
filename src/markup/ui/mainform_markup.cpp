// Markup commands of the toolbars and the menus.

#include "app/ui/mainform.h"

void TMainForm::setupMarkupActions() {}
