#pragma once
// The table and matrix generator: "Tabla/Matriz" (Ctrl+T) opens its panel, whose "Generar"
// puts the generated code at the caret.

#include <QObject>

class TablePanel;
class Workspace;
namespace app {
struct StartupLayout;
}

class TableController : public QObject
{
    Q_OBJECT
public:
    // The panel is made over the workspace's panel area, hidden.
    TableController(Workspace &workspace, QObject *parent = nullptr);

    // The start-up state of the panel: its place, one data cell, the first column " c".
    void startUp(const app::StartupLayout &layout);
    // "Tabla/Matriz": shows the panel centred on the screen.
    void openTablePanel();

private:
    Workspace &m_workspace;
    TablePanel *m_panel = nullptr;
};
