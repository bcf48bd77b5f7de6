#pragma once
// The view: the caret's position in the status bar, the three toolbars and the editors' line
// wrapping as the options model says, the zoom, the window menu and the help window.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Editor;
class QStatusBar;
class QTextBrowser;
class QWidget;
class StatusText;
class Workspace;
namespace app {
enum class Option;
}

class ViewController : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QStatusBar *statusBar = nullptr; // where the caret's position stands
        // The bars of the options Toolbar1, Toolbar2 and Toolbar3.
        QWidget *fileToolbar = nullptr, *markupToolbar = nullptr, *documentsBar = nullptr;
        // Shows the picture the caret's line names; run at every click in an editor.
        std::function<void()> showLinePicture;
    };
    ViewController(Workspace &workspace, const Setup &setup, QWidget *window);

    // The status text from the caret's position, at every move of the caret, whatever moved
    // it: a key, the mouse, a command, a loaded document.
    void updateCaretText();
    QString statusText() const;

    // "&Tile", "&Cascade", "&Arrange All": the main window holds no child windows, so there
    // is nothing to arrange.
    void tileWindows() {}
    void cascadeWindows() {}
    void arrangeWindows() {}

    // "Acercar", "Alejar", "Tamaño normal": the zoom of every editor's face, one step of the
    // options' zoom up or down, or back to the normal size. Ctrl and the wheel over an editor
    // zoom a step a notch.
    void zoomIn();
    void zoomOut();
    void zoomNormal();

    // "Ayuda": the help page in a window of the main window's own, made the first time.
    void openHelp();
    // Closes the help window, if it is open, as the main window closes.
    void closeHelp();

private:
    void connectEditor(Editor *e);
    void followOption(app::Option option, bool on);
    void setZoom(int percent);
    void zoomByWheel(int delta);

    Workspace &m_workspace;
    Setup m_setup;
    QWidget *m_window;
    StatusText *m_caretStatus;
    QPointer<QTextBrowser> m_help;
    int m_wheelTurn = 0; // the wheel's turn not yet taken as a step, as fine wheels give it
};
