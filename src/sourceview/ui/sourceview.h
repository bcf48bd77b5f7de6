#pragma once
// The LaTeX source view around each document editor: line numbers in a margin, colouring,
// the partner of the bracket at the caret and Spanish spell checking. None of it changes the
// text, the caret or the undo history. SourceViews holds what every editor of the window
// shares (the formats, the speller) and follows the options model; each editor gets its
// SourceView.

#include "sourceview/ui/latexhighlighter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>
#include <functional>

class Editor;
namespace app {
class Options;
enum class Option;
} // namespace app
class QMenu;
class Speller;
class SourceView;
class SourceViews;

// The line numbers: logical lines, as the status bar counts them, drawn for the blocks
// shown; the caret's line stands out.
class LineNumberMargin : public QWidget
{
    Q_OBJECT
public:
    LineNumberMargin(Editor *editor, const SourceView &view);
    // The margin's width for a document of that many lines: room for its largest number.
    int widthFor(int lines) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Editor *m_editor;
    const SourceView &m_view;
};

class SourceView : public QObject
{
    Q_OBJECT
public:
    SourceView(Editor *editor, SourceViews &views);
    Editor *editor() const { return m_editor; }
    LatexHighlighter *highlighter() const { return m_highlighter; }
    LineNumberMargin *margin() const { return m_margin; }

    void showLineNumbers(bool on);
    // The marks of the bracket at the caret and of its partner (or of a bracket alone).
    const QList<QTextEdit::ExtraSelection> &bracketMarks() const { return m_marks; }
    // The context menu for a point of the text area: the editor's own entries, led by the
    // spellings offered for a misspelt word there and "Agregar al diccionario". The caller
    // owns it.
    QMenu *contextMenu(const QPoint &at);
    // Highlights the blocks shown that were highlighted with older options.
    void highlightShown();
    // The lines (1-based, logical) that the last compile found errors in, marked in the
    // margin; the marks stay with their lines while text is added or removed above them.
    // An empty list removes them.
    void setErrorLines(const QList<int> &lines);
    // The lines marked now, 1-based, in order.
    QList<int> errorLines() const;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void contentsChange(int from, int removed, int added);
    void markBrackets();
    void updateMarginWidth();

    Editor *m_editor;
    QPointer<QWidget> m_viewport; // the editor's text area, known without asking the editor
    SourceViews &m_views;
    LatexHighlighter *m_highlighter;
    LineNumberMargin *m_margin;
    QList<QTextEdit::ExtraSelection> m_marks;
    QList<QTextCursor> m_errorMarks; // one at the start of each line marked
    int m_caretBlock = -1;
    int m_marginWidth = 0; // the room the text area leaves at its left
};

class SourceViews : public QObject
{
    Q_OBJECT
public:
    // The views follow the line numbers, highlighting, spelling, fixed-font and zoom options of
    // options (which alone keeps them in "vista.ini").
    explicit SourceViews(app::Options &options, QObject *parent = nullptr);
    ~SourceViews() override;

    // Gives the editor its source view: a new document with the source layout, the margin,
    // the colouring, the face.
    void attach(Editor *editor);
    SourceView *viewOf(const Editor *editor) const;

    // Reads the words of "palabras.txt" in dataFolder and looks for a dictionary; note tells
    // the user when there is none, or when the one found cannot be read. Spelling left unset
    // in the options is on when a dictionary is found; without one it is off. The dictionary
    // is read once a word shown needs checking.
    void start(const QString &dataFolder, const std::function<void(const QString &)> &note);
    // A dictionary was found and, if it has been read, it could be.
    bool dictionaryFound() const;
    Speller *speller() const { return m_speller; }
    const SourceStyle &style() const { return m_style; }

    // Accepts the word from now on and keeps it in "palabras.txt"; empty, or the reason
    // it could not be kept.
    QString addWord(const QString &word);

    // The editor's face: "Times New Roman" of 16 pixels, or the system's fixed-width face at
    // that size, scaled by the options' zoom.
    QFont editorFont() const;

signals:
    // The dictionary found could not be read: spelling is off now.
    void dictionaryLost();

private:
    void optionChanged(app::Option option, bool on);
    void dictionaryFailed();
    void refreshAll(); // a new generation: every editor's blocks are highlighted anew

    app::Options &m_options;
    QString m_dataFolder;
    std::function<void(const QString &)> m_note;
    SourceStyle m_style;
    Speller *m_speller;
    QHash<const Editor *, SourceView *> m_views;
};
