// The completion pop-up and the editor's typing aids.

#include "app/ui/mainform.h"

void TMainForm::setupCompletionActions() {}

void TMainForm::editorKeyDown(QKeyEvent *) {}
