// The opening of the table panel, the one window handler left here.

#include "app/ui/mainwindow.h"
#include "tables/ui/tablepanel.h"

void MainWindow::Matriz1Click()
{
    tablePanel->Matriz1Click(screenSize());
}
