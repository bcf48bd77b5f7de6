#pragma once
// The document editor: a plain-text editor that reports its key and mouse events to the
// main window's handlers and leaves the menu shortcuts to the menus.

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <QTextBlock>

class QTextDocument;

class Editor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Editor(QWidget *parent = nullptr);
    ~Editor() override;

    // Keys that belong to menu entries: the editor never takes them for itself (it would
    // otherwise run its own undo or paste on Ctrl+Z and Ctrl+V).
    void setMenuShortcuts(const QList<QKeySequence> &keys) { m_menuKeys = keys; }

    // Called from a keyDown handler: the handler has dealt with the key (typed its own
    // text, say), so the editor does not act on it as well.
    void takeKey() { m_keyTaken = true; }
    // Called by a command inside its edit block, after its change: the next change typed
    // starts an undo step of its own. Qt would fold typing into the command's last insertion,
    // so one undo would take back the command and the words typed after it. Keys that change
    // nothing (Shift, Ctrl, an arrow) leave the undo steps as they are.
    void startUndoStep();

    // Plain text with '\n' line breaks, however the editor stores them.
    static QString plain(const QString &fromCursor);
    // A text document's whole text as a file holds it, with '\n' line breaks: the raw text,
    // since toPlainText() would turn no-break spaces into plain ones, without display pieces.
    static QString text(const QTextDocument *doc);
    // The cursor's selection as the file holds it, line breaks as '\n'.
    static QString selectedText(const QTextCursor &c);

    // Takes a file's text. A line too long to lay out at every key is held in display pieces
    // (app/softbreaks.h); the offsets below translate between the file's text and the
    // editor's positions, which count each piece's mark and break.
    void setFileText(const QString &text);
    static bool hasPieces(const QTextDocument *doc);
    // The offset in the file's text of an editor position, and back (an offset at a piece's
    // end gives the position before its mark).
    static qsizetype textOffset(const QTextDocument *doc, int position);
    static int position(const QTextDocument *doc, qsizetype offset);
    // The file's line (from 0) a block belongs to, and whether it continues the line of
    // the block before it.
    static int lineOf(const QTextBlock &block);
    static bool continuesLine(const QTextBlock &block);
    // A change of the document as the file's text sees it; to be called for every change,
    // in order, from a handler of the document's contentsChange.
    struct TextChange
    {
        qsizetype position = 0, removed = 0;
    };
    TextChange textChange(int position, int removed, int added);

    // For what is drawn beside the text (the line numbers): room at the left of the text
    // area, and where a block stands in the text area's coordinates.
    void setLeftMargin(int width) { setViewportMargins(width, 0, 0, 0); }
    QRectF blockRect(const QTextBlock &block) const
    {
        return blockBoundingGeometry(block).translated(contentOffset());
    }
    QTextBlock firstShownBlock() const { return firstVisibleBlock(); }
    // A block's height in the text area. Cheap, where blockRect walks from the first block
    // shown down to the block: a loop over the blocks shown adds heights to one blockRect.
    qreal blockHeight(const QTextBlock &block) const { return blockBoundingRect(block).height(); }

signals:
    void keyDown(QKeyEvent *event);     // before the editor acts on the key (see takeKey)
    void keyUp(QKeyEvent *event);       // after the release
    void mouseDown(QMouseEvent *event); // after the editor has moved the caret
    void mouseMove(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);
    // Ctrl and the wheel over the editor: the wheel's turn (120 a notch, positive away from
    // the user), which zooms instead of scrolling.
    void zoomWheel(int delta);

protected:
    // What Copy, Cut and dragging put on the clipboard: the selection as plain text only,
    // line breaks as '\n'. Qt's own data would also offer HTML and ODF forms of it, built
    // in full from the selection the first time anyone reads the data.
    QMimeData *createMimeDataFromSelection() const override;
    // Paste, a drop or a middle click: the text goes in as plain text at the caret, which
    // follows it, as one undo step, and then the view comes to the caret. Qt's own
    // insertion asks where the caret stands while the insertion is still open, reading a
    // layout that waits for it to end: with lines wrapped, a paste near the end of a long
    // paragraph crashed there.
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    // Keeps the caret off the place between a piece's mark and its break, where typing would
    // fall outside the file's text.
    void keepCaretOffMarks();
    // Backspace and Delete at a piece's edge take the file's character beyond the edge.
    bool deleteAcrossPiece(const QKeyEvent *e);

    QList<QKeySequence> m_menuKeys;
    bool m_keyTaken = false;
    int m_marks = 0;        // piece ends in the document
    int m_lastPosition = 0; // the caret before its latest move
};
