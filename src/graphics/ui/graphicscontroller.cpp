#include "graphics/ui/graphicscontroller.h"

#include "app/dialogs.h"
#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "graphics/graphics.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString pictureFilter =
    QStringLiteral("All (*.bmp *.wmf);;Bitmaps (*.bmp);;Metafiles (*.wmf)");

} // namespace

GraphicsController::GraphicsController(Workspace &workspace, PicturePanel::StartProgram start,
                                       QObject *parent)
    : QObject(parent), m_workspace(workspace), m_start(std::move(start))
{
}

void GraphicsController::startUp(const QRect &panelPlace)
{
    m_place = panelPlace;
    m_placed = true;
    if (m_panel)
        m_panel->placeAt(panelPlace);
}

PicturePanel &GraphicsController::panel() const
{
    if (!m_panel) {
        Workspace &w = m_workspace;
        m_panel = new PicturePanel(
            w.dialogs(), w.screenSize(), [&w] { return w.dataFolder(); }, m_start, w.panelArea());
        m_panel->hide();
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
    if (!m_panel && graphics::pictureNameOnLine(line).isEmpty())
        return;
    panel().followCaretLine(line);
}

void GraphicsController::insertPictureFromFile()
{
    const QString start =
        m_dialogFileName.isEmpty() ? m_workspace.dialogFolder({}) : m_dialogFileName;
    const std::optional<QString> chosen = m_workspace.dialogs().openFile(
        QStringLiteral("Gráfica desde archivo"), start, pictureFilter);
    if (!chosen)
        return;
    const QString F = *chosen;
    const graphics::Kind kind = graphics::kindOf(F);
    graphics::Size size;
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

    auto ask = [this](const QString &caption, const QString &prompt,
                      double suggestion) -> std::optional<double> {
        const QString answer =
            m_workspace.dialogs().InputBox(caption, prompt, graphics::numberText(suggestion));
        const std::optional<double> value = graphics::readNumber(answer);
        if (!value)
            m_workspace.dialogs().ShowMessage(
                QStringLiteral("«%1» no es un número: escriba la medida en centímetros, como "
                               "2.5 o 2,5.")
                    .arg(answer));
        return value;
    };
    const std::optional<double> width = ask(QStringLiteral("Ancho de la gráfica"),
                                            QStringLiteral("Ancho en centímetros"), size.width);
    if (!width)
        return;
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
    QTextCursor step = editor.textCursor(); // an undo puts the caret back here
    step.beginEditBlock();
    if (!code.space.isEmpty())
        m_workspace.insertText(code.space);
    m_workspace.pasteText(code.code);
    const QString setup = graphics::setupCommand(kind);
    if (!setup.isEmpty() &&
        editor.document()->find(setup, 0, QTextDocument::FindCaseSensitively).isNull()) {
        // Appended to the first line; a caret at its end stays before the addition.
        QTextCursor caret = editor.textCursor();
        QTextCursor end(editor.document()->firstBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        const int at = end.position();
        const int anchor = caret.anchor(), position = caret.position();
        end.insertText(u' ' + setup);
        if (anchor == at || position == at) {
            const int shift = int(setup.size()) + 1;
            caret.setPosition(anchor > at ? anchor + shift : anchor);
            caret.setPosition(position > at ? position + shift : position, QTextCursor::KeepAnchor);
            editor.setTextCursor(caret);
        }
    }
    step.endEditBlock();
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
    m_dialogFileName = path;
    return true;
}

void GraphicsController::insertPictureFromClipboard()
{
    if (saveClipboardPicture())
        insertPictureFromFile();
}

void GraphicsController::showSelectedPicture()
{
    panel().showSelected(m_workspace.selectedText());
}
