#pragma once
// Pictures: inserting a bitmap or a metafile as TeX code, or a PNG, JPEG, PDF or SVG as
// graphicx's \includegraphics, from a file ("Gráfica desde archivo") or from the clipboard
// ("Gráfica desde el portapapeles"), showing the picture a selection names ("Gráfica
// seleccionada") and the picture panel that follows the caret's line.

#include "graphics/graphics.h"
#include "graphics/ui/picturepanel.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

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
    // What names an unnamed document before a clipboard picture is saved beside it ("Salvar"
    // on it); false when it was not named.
    void setNameDocument(std::function<bool()> nameDocument)
    {
        m_nameDocument = std::move(nameDocument);
    }

    // The picture the caret's line names, on every key and press of the mouse in the editor.
    void followCaretLine();
    // "Gráfica desde archivo": a picture chosen in the dialog, its width and height asked in
    // centimetres, inserted as TeX code with its set-up line once on the first line, one undo
    // step. A PNG, JPEG, PDF or SVG goes in as insertGraphicx does.
    void insertPictureFromFile();
    // "Gráfica desde el portapapeles": in a document that loads graphicx, the clipboard's
    // picture saved as a PNG in the document's folder (named first) under a name asked for
    // (the next free "figuraN.png"), then inserted as insertGraphicx does. A document with a
    // \begin{document} that does not load graphicx is asked whether to add it; an \input
    // part (or any text without \begin{document}) where no open document loads graphicx
    // keeps the bitmap way: the picture saved as a bitmap, then inserted as
    // insertPictureFromFile does, the dialog starting on the saved file.
    void insertPictureFromClipboard();
    // Saves the clipboard's picture under a name asked for; false when none was saved (told).
    bool saveClipboardPicture();
    // "Gráfica seleccionada": the picture the selection names, in the panel.
    void showSelectedPicture();

    // The picture panel, made hidden the first time it is needed (a line naming a picture,
    // a picture command).
    PicturePanel &panel() const;

private:
    // The picture in path of a graphicx kind: its width (and height, kept in proportion
    // unless typed otherwise) asked in centimetres, inserted on lines of its own in a center
    // environment at the caret, "\usepackage{graphicx}" added before \begin{document} when
    // the document does not load it; one undo step. False when nothing was inserted.
    bool insertGraphicx(const QString &path, graphics::Kind kind);
    // The clipboard's picture as a PNG beside the document, inserted.
    void insertClipboardPng();
    // The current document's folder; empty while it has no name.
    QString documentFolder() const;
    // Whether any open document loads graphicx.
    bool graphicxKnown() const;

    Workspace &m_workspace;
    std::function<bool()> m_nameDocument;
    PicturePanel::StartProgram m_start;
    mutable PicturePanel *m_panel = nullptr;
    QRect m_place; // from the start-up layout
    bool m_placed = false;
    QString m_dialogFileName; // where the picture dialog starts, when set
};
