// File commands, the caption and the open-documents list.

#include "app/ui/mainform.h"

void TMainForm::setupDocumentsActions() {}

bool TMainForm::closeAllDocuments()
{
    return true;
}
