/*
 * Turns a picture file or the clipboard's image into LaTeX code at the caret, and keeps one
 * picture panel in step with the text. Kinds that graphicx takes go through insertGraphicx; the
 * rest are sized and coded in insertPictureFromFile. A clipboard picture is first written to disk,
 * then joins one of these two routes, chosen by whether graphicx is loaded. The prompts and file
 * reading come before the document is touched, and the edits then run inside one edit block. The
 * panel, made on first use, also serves as the reader that measures a picture.
 */
#include "graphics/ui/graphicscontroller.h"

#include "app/dialogs.h"
#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "graphics/graphics.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString pictureFilter = QStringLiteral(
    "All (*.bmp *.wmf *.png *.jpg *.jpeg *.pdf *.svg);;Bitmaps (*.bmp);;Metafiles (*.wmf);;"
    "PNG, JPEG, PDF y SVG (*.png *.jpg *.jpeg *.pdf *.svg)");

// The prompts' answer as a number; a Spanish message when it is none.
std::optional<double> askNumber(Dialogs &dialogs, const QString &caption, const QString &prompt,
                                double suggestion)
{
    // An answer that readNumber refuses is reported here, so callers only have to return on an
    // empty result.
    const QString answer = dialogs.InputBox(caption, prompt, graphics::numberText(suggestion));
    const std::optional<double> value = graphics::readNumber(answer);
    if (!value)
        dialogs.ShowMessage(QStringLiteral("«%1» no es un número: escriba la medida en "
                                           "centímetros, como 2.5 o 2,5.")
                                .arg(answer));
    return value;
}

} // namespace

GraphicsController::GraphicsController(Workspace &workspace, PicturePanel::StartProgram start,
                                       QObject *parent)
    : QObject(parent), m_workspace(workspace), m_start(std::move(start))
{
}

QString GraphicsController::documentFolder() const
{
    // An unnamed document's placeholder name has no folder.
    const QString name = m_workspace.currentFileName();
    // "/tesis/cap1.tex" gives "/tesis"; a name with no slash gives an empty string, which
    // insertClipboardPng takes to mean that the document must be named first.
    return name.contains(u'/') ? QFileInfo(name).absolutePath() : QString();
}

bool GraphicsController::graphicxKnown() const
{
    // Copies the text of each open editor until one matches, so callers ask only for a text that
    // has no \begin{document} and does not load graphicx itself.
    for (const Editor *e : m_workspace.editors()) {
        if (graphics::loadsGraphicx(e->toPlainText()))
            return true;
    }
    return false;
}

void GraphicsController::startUp(const QRect &panelPlace)
{
    // Kept as well as applied, because the panel may not exist yet: panel() uses the stored place
    // when it makes one.
    m_place = panelPlace;
    m_placed = true;
    if (m_panel)
        m_panel->placeAt(panelPlace);
}

PicturePanel &GraphicsController::panel() const
{
    // Made on the first call, which a const method can do because m_panel is mutable. The
    // callbacks hold the workspace by reference, so it must outlive their use by the panel.
    if (!m_panel) {
        Workspace &w = m_workspace;
        m_panel = new PicturePanel(
            w.dialogs(), w.screenSize(), [&w] { return w.dataFolder(); }, m_start, w.panelArea());
        m_panel->hide();
        m_panel->setNoteSink([&w](const QString &text) { w.note(text); });
        if (m_placed)
            m_panel->placeAt(m_place);
    }
    return *m_panel;
}

void GraphicsController::followCaretLine()
{
    // Only the caret's line is read, on every key and click in the editor. A line that names
    // no picture leaves a panel never made as it is: hidden, and nothing yet told.
    const QString line = m_workspace.editor().textCursor().block().text();
    // With no panel yet, both ways of naming a picture must come up empty before the line is
    // dropped. Once a panel exists, every line is passed to it, also one that names nothing.
    if (!m_panel && graphics::pictureNameOnLine(line).isEmpty() &&
        graphics::includedPictureName(line).isEmpty())
        return;
    panel().followCaretLine(line, documentFolder());
}

void GraphicsController::insertPictureFromFile()
{
    // saveClipboardPicture sets m_dialogFileName, so the dialog opens on the file just saved. The
    // name stays set for later uses of this command too.
    const QString start =
        m_dialogFileName.isEmpty() ? m_workspace.dialogFolder({}) : m_dialogFileName;
    const std::optional<QString> chosen = m_workspace.dialogs().openFile(
        QStringLiteral("Gráfica desde archivo"), start, pictureFilter);
    if (!chosen)
        return;
    const QString F = *chosen;
    const graphics::Kind kind = graphics::kindOf(F);
    // insertGraphicx has its own prompts and undo step, so nothing below applies to these kinds.
    if (graphics::isGraphicxKind(kind)) {
        insertGraphicx(F, kind);
        return;
    }
    graphics::Size size;
    // A file of no recognised kind is not read: size keeps its default values, and these become
    // the suggestions in the prompts.
    if (kind != graphics::Kind::None) {
        const std::optional<graphics::Picture> picture = panel().load(F);
        if (!picture) {
            m_workspace.dialogs().ShowMessage(
                QStringLiteral("No se pudo leer la gráfica «%1».").arg(F));
            return;
        }
        if (kind == graphics::Kind::Metafile)
            panel().preview(); // it stays on screen after the command
        size = graphics::suggestedSize(kind, picture->pixels.width(), picture->pixels.height());
    }

    auto ask = [this](const QString &caption, const QString &prompt, double suggestion) {
        return askNumber(m_workspace.dialogs(), caption, prompt, suggestion);
    };
    const std::optional<double> width = ask(QStringLiteral("Ancho de la gráfica"),
                                            QStringLiteral("Ancho en centímetros"), size.width);
    if (!width)
        return;
    // The suggestion follows the width just typed, not the measured one: a picture of 8 by 6 given
    // a width of 4 is offered a height of 3.
    const std::optional<double> height =
        ask(QStringLiteral("Largo de la gráfica"), QStringLiteral("Largo en centímetros"),
            graphics::proportionalHeight(size.height, size.width, *width));
    if (!height)
        return;
    const bool centred =
        m_workspace.dialogs().MessageDlg(QStringLiteral("¿Desea centrar la gráfica?"));
    const graphics::Code code = graphics::pictureCode(kind, *width, *height, F, centred);

    // The vertical space, the code and the set-up line are one undo step.
    Editor &editor = m_workspace.editor();
    // An edit block belongs to the document, not to the cursor, so the changes the workspace makes
    // through other cursors join it too. There must be no return before endEditBlock, or the block
    // would stay open.
    QTextCursor step = editor.textCursor(); // an undo puts the caret back here
    step.beginEditBlock();
    if (!code.space.isEmpty())
        m_workspace.insertText(code.space);
    m_workspace.pasteText(code.code);
    const QString setup = graphics::setupCommand(kind);
    // Searched for in the whole document, so a second picture of the same kind does not add the
    // line again.
    if (!setup.isEmpty() &&
        editor.document()->find(setup, 0, QTextDocument::FindCaseSensitively).isNull()) {
        // Appended to the first line; a caret at its end stays before the addition.
        QTextCursor caret = editor.textCursor();
        QTextCursor end(editor.document()->firstBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        const int at = end.position();
        // Read before the insertion, since a cursor standing exactly at the insertion point is
        // pushed along with the new text. When neither end of the selection is there, Qt's own
        // adjustment is right and the caret is left alone.
        const int anchor = caret.anchor(), position = caret.position();
        end.insertText(u' ' + setup);
        if (anchor == at || position == at) {
            // The set-up text plus the space before it. With a first line of 30 characters and a
            // set-up of 20, an anchor at 30 stays there and a position of 45 becomes 66.
            const int shift = int(setup.size()) + 1;
            // The first call drops the selection at the anchor and the second stretches it to the
            // position, which keeps the direction it was made in.
            caret.setPosition(anchor > at ? anchor + shift : anchor);
            caret.setPosition(position > at ? position + shift : position, QTextCursor::KeepAnchor);
            editor.setTextCursor(caret);
        }
    }
    step.endEditBlock();
}

bool GraphicsController::insertGraphicx(const QString &path, graphics::Kind kind)
{
    Dialogs &dialogs = m_workspace.dialogs();
    const std::optional<graphics::Picture> picture = panel().load(path);
    if (!picture) {
        dialogs.ShowMessage(QStringLiteral("No se pudo leer la gráfica «%1».").arg(path));
        return false;
    }
    // Only the measured size matters here, so a picture too large to decode, whose image is null,
    // can still be given a suggestion.
    const graphics::Size size =
        graphics::suggestedSize(kind, picture->pixels.width(), picture->pixels.height());
    const std::optional<double> width =
        askNumber(dialogs, QStringLiteral("Ancho de la gráfica"),
                  QStringLiteral("Ancho en centímetros"), size.width);
    if (!width)
        return false;
    // The height kept in proportion is graphicx's own: only a height typed otherwise is
    // written, and it stretches the picture.
    const double kept =
        graphics::threeDecimals(graphics::proportionalHeight(size.height, size.width, *width));
    const std::optional<double> height = askNumber(dialogs, QStringLiteral("Largo de la gráfica"),
                                                   QStringLiteral("Largo en centímetros"), kept);
    if (!height)
        return false;
    // Tested before any edit, so a refused size leaves the document as it was.
    if (*width <= 0 || *height <= 0) {
        dialogs.ShowMessage(QStringLiteral("El ancho y el largo de la gráfica deben ser "
                                           "mayores que cero."));
        return false;
    }
    // Both sides are rounded alike, so they can be compared exactly. A proportional height of
    // 7.7777 is offered as 7.778; accepting it, or typing 7.7781, leaves the height out of the
    // code, while 9 is written.
    const std::optional<double> typedHeight =
        graphics::threeDecimals(*height) == kept ? std::nullopt : std::optional<double>(*height);

    Editor &editor = m_workspace.editor();
    QTextCursor caret = editor.textCursor();
    // On lines of its own: a line break before it after text on the caret's line, and after
    // it before text that follows there.
    QTextCursor before(editor.document());
    // Taken from the two ends of the selection, whichever way it was made, so the selected text
    // itself counts neither as text before nor as text after.
    before.setPosition(caret.selectionStart());
    QTextCursor after(editor.document());
    after.setPosition(caret.selectionEnd());
    const QString lineBefore = before.block().text().left(before.positionInBlock());
    const QString lineAfter = after.block().text().mid(after.positionInBlock());
    QString code = graphics::includeGraphicsCode(*width, typedHeight,
                                                 graphics::graphicxPath(path, documentFolder()));
    if (!lineBefore.trimmed().isEmpty())
        code.prepend(u'\n');
    // Measured after the leading break and before the trailing one, so the caret ends right behind
    // the code: 40 characters with a break on each side make 42, and the caret goes to 41.
    const qsizetype caretAt = code.size();
    if (!lineAfter.trimmed().isEmpty())
        code += u'\n';

    // The picture and the package line are one undo step.
    QTextCursor step = caret; // an undo puts the caret back here
    step.beginEditBlock();
    m_workspace.applyEdit({code, caretAt});
    // Read again after the insertion: an offset found earlier would be wrong if the picture went
    // in ahead of \begin{document}. The offset serves directly as a cursor position below.
    const QString text = m_workspace.wholeText();
    if (!graphics::loadsGraphicx(text)) {
        const qsizetype begin = graphics::beginDocumentAt(text);
        if (begin >= 0) {
            // Before \begin{document}; the caret, after it, moves on with the text.
            QTextCursor package(editor.document());
            package.setPosition(int(begin));
            package.insertText(graphics::graphicxPackageLine);
        } else if (!graphicxKnown()) {
            // An \input part: the package goes in the document that includes it.
            m_workspace.note(QStringLiteral("Este documento no tiene \\begin{document}: añada "
                                            "\\usepackage{graphicx} al documento principal."));
        }
    }
    step.endEditBlock();
    return true;
}

void GraphicsController::insertClipboardPng()
{
    Dialogs &dialogs = m_workspace.dialogs();
    // Taken before the prompts, so a clipboard that changes meanwhile does not matter.
    // insertPictureFromClipboard has already turned away an empty one.
    const QImage image = QGuiApplication::clipboard()->image();
    // The picture is saved beside the document, which must have a place first.
    if (documentFolder().isEmpty() && (!m_nameDocument || !m_nameDocument()))
        return;
    // Asked again, because naming the document may just have given it a folder.
    const QString folder = documentFolder();
    if (folder.isEmpty())
        return;
    const QString suggestion = graphics::nextFigureName(
        folder, [](const QString &path) { return QFileInfo::exists(path); });
    QString name = dialogs
                       .InputBox(QStringLiteral("Nombre para el archivo de esta gráfica"),
                                 QStringLiteral("Nombre del archivo"), suggestion)
                       .trimmed();
    if (name.isEmpty())
        return;
    // "foto.PNG" is kept as typed, while "foto.jpg" becomes "foto.jpg.png", so the name agrees
    // with the format written.
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name += QStringLiteral(".png");
    // A relative name is taken from the document's folder and an absolute one stands;
    // "img/../foto.png" is reduced to "foto.png" in that folder.
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    if (QFileInfo::exists(path) &&
        !dialogs.MessageDlg(QStringLiteral("«%1» ya existe. ¿Desea reemplazarlo?").arg(path),
                            false))
        return;
    // A folder typed with the name ("img/captura") is made for it.
    const QString pictureFolder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(pictureFolder)) {
        dialogs.ShowMessage(QStringLiteral("No se pudo crear la carpeta «%1».").arg(pictureFolder));
        return;
    }
    // Encoded in memory first, so a failed encoding does not touch a file already at that path.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        dialogs.ShowMessage(QStringLiteral("No se pudo guardar la gráfica en «%1».").arg(path));
        return;
    }
    if (const QString error = platform::writeBytesAtomically(path, bytes); !error.isEmpty()) {
        dialogs.ShowMessage(
            QStringLiteral("No se pudo guardar la gráfica en «%1»: %2.").arg(path, error));
        return;
    }
    // The PNG is on disk by now and stays there if a size prompt is then given up.
    insertGraphicx(path, graphics::Kind::Png);
}

bool GraphicsController::saveClipboardPicture()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("El portapapeles no tiene ninguna gráfica."));
        return false;
    }
    const QString name = graphics::clipboardPictureName(m_workspace.dialogs().InputBox(
        QStringLiteral("Nombre para el archivo de esta gráfica"),
        QStringLiteral("Nombre del archivo"),
        graphics::clipboardPictureSuggestion(m_workspace.currentFileName(), m_workspace.now())));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo guardar la gráfica en «%1».").arg(name));
        return false;
    }
    // A name without a folder lands in the current folder; the dialog and the code name it
    // by its whole path.
    const QString path = QFileInfo(name).absoluteFilePath();
    if (const QString error = platform::writeBytesAtomically(path, bytes); !error.isEmpty()) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("No se pudo guardar la gráfica en «%1»: %2.").arg(path, error));
        return false;
    }
    // Set only after the file is written, so the next picture dialog starts on a picture that was
    // really saved.
    m_dialogFileName = path;
    return true;
}

void GraphicsController::insertPictureFromClipboard()
{
    if (QGuiApplication::clipboard()->image().isNull()) {
        m_workspace.dialogs().ShowMessage(
            QStringLiteral("El portapapeles no tiene ninguna gráfica."));
        return;
    }
    const QString text = m_workspace.wholeText();
    const bool isPart = graphics::beginDocumentAt(text) < 0;
    if (graphics::loadsGraphicx(text) || (isPart && graphicxKnown())) {
        insertClipboardPng();
        return;
    }
    // Declining ends the command with nothing saved. On acceptance the package line is not added
    // here but by insertGraphicx, within the picture's undo step.
    if (!isPart) {
        // A LaTeX document without graphicx: the package is what a PNG needs, and it is
        // added with the picture.
        if (m_workspace.dialogs().MessageDlg(
                QStringLiteral("El documento no carga el paquete graphicx, que necesitan las "
                               "gráficas PNG. ¿Desea añadir \\usepackage{graphicx} antes de "
                               "\\begin{document} y guardar la gráfica como PNG?")))
            insertClipboardPng();
        return;
    }
    // A failed save has already been reported, so the dialog is simply not opened.
    if (saveClipboardPicture())
        insertPictureFromFile();
}

void GraphicsController::showSelectedPicture()
{
    panel().showSelected(m_workspace.selectedText(), documentFolder());
}
