#pragma once
// Pictures: inserting a bitmap or a metafile as TeX code, from a file ("Gráfica desde
// archivo") or from the clipboard ("Gráfica desde el portapapeles"), showing the picture a
// selection names ("Gráfica seleccionada") and the picture panel that follows the caret's line.

#include "graphics/ui/picturepanel.h"

#include <QObject>
#include <QRect>
#include <QString>

class Workspace;

class GraphicsController : public QObject
{
    Q_OBJECT
public:
    // start opens a picture in a paint program (PicturePanel::startDetached when empty).
    GraphicsController(Workspace &workspace, PicturePanel::StartProgram start,
                       QObject *parent = nullptr);

    // The panel's place at start-up (hidden until a line names a picture).
    void startUp(const QRect &panelPlace);

    // The picture the caret's line names, on every key and press of the mouse in the editor.
    void followCaretLine();
    // "Gráfica desde archivo": a picture chosen in the dialog, its width and height asked in
    // centimetres, inserted as TeX code with its set-up line once on the first line, one undo
    // step.
    void insertPictureFromFile();
    // "Gráfica desde el portapapeles": the clipboard's picture saved as a bitmap, then
    // inserted as insertPictureFromFile does, the dialog starting on the saved file.
    void insertPictureFromClipboard();
    // Saves the clipboard's picture under a name asked for; false when none was saved (told).
    bool saveClipboardPicture();
    // "Gráfica seleccionada": the picture the selection names, in the panel.
    void showSelectedPicture();

    // The picture panel, made hidden the first time it is needed (a line naming a picture,
    // a picture command).
    PicturePanel &panel() const;

private:
    Workspace &m_workspace;
    PicturePanel::StartProgram m_start;
    mutable PicturePanel *m_panel = nullptr;
    QRect m_place; // from the start-up layout
    bool m_placed = false;
    QString m_dialogFileName; // where the picture dialog starts, when set
};
