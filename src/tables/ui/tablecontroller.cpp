/*
 * Makes the table panel when it is first asked for and keeps that one. The start-up place may come
 * before or after the panel is made: it is stored here and handed over by whichever of startUp and
 * panel() comes second.
 */
#include "tables/ui/tablecontroller.h"

#include "app/shell.h"
#include "app/ui/workspace.h"
#include "tables/ui/tablepanel.h"

TableController::TableController(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
}

void TableController::startUp(const app::StartupLayout &layout)
{
    m_place = layout.tablePanel;
    m_placed = true;
    if (m_panel)
        m_panel->startUp(m_place);
}

TablePanel *TableController::panel()
{
    if (!m_panel) {
        // The generated code replaces the selection and stays on the clipboard.
        m_panel = new TablePanel([this](const QString &t) { m_workspace.pasteText(t); },
                                 m_workspace.panelArea());
        m_panel->hide();
        if (m_placed)
            m_panel->startUp(m_place);
    }
    return m_panel;
}

void TableController::openTablePanel()
{
    panel()->open(m_workspace.screenSize());
}
