#pragma once
// The table and matrix generator: "Tabla/Matriz" (Ctrl+T) opens its panel, whose "Generar"
// puts the generated code at the caret.

#include <QObject>
#include <QRect>

class TablePanel;
class Workspace;
namespace app {
struct StartupLayout;
}

class TableController : public QObject
{
    Q_OBJECT
public:
    // The panel is made over the workspace's panel area, hidden, when first asked for.
    TableController(Workspace &workspace, QObject *parent = nullptr);

    // The start-up state of the panel: its place, one data cell, the first column " c"
    // (given to the panel when it is made).
    void startUp(const app::StartupLayout &layout);
    // The panel, made the first time it is asked for ("Tabla/Matriz" opens it).
    TablePanel *panel();
    // "Tabla/Matriz": shows the panel centred on the screen.
    void openTablePanel();

private:
    Workspace &m_workspace;
    TablePanel *m_panel = nullptr;
    QRect m_place; // from the start-up layout
    bool m_placed = false;
};
