#include "tables/ui/tablecontroller.h"

#include "app/shell.h"
#include "app/ui/workspace.h"
#include "tables/ui/tablepanel.h"

TableController::TableController(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
    // The generated code replaces the selection and stays on the clipboard.
    m_panel = new TablePanel([this](const QString &t) { m_workspace.pasteText(t); },
                             workspace.panelArea());
}

void TableController::startUp(const app::StartupLayout &layout)
{
    m_panel->startUp(layout.tablePanel);
}

void TableController::openTablePanel()
{
    m_panel->open(m_workspace.screenSize());
}
