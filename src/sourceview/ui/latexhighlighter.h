#pragma once
// The colouring and the spelling marks of LaTeX source: a QSyntaxHighlighter over one
// editor's document, driven by the source view (sourceview.h), which decides what is
// highlighted when. Every block it has highlighted carries the generation of the options
// it was highlighted with, so a change of options or of the personal words reaches each
// block when it is next shown.

#include "sourceview/latex.h"

#include <QMetaMethod>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class Speller;

// What every editor's highlighter reads: the options, the formats and the speller.
struct SourceStyle
{
    bool highlight = true;
    bool spelling = false;
    Speller *speller = nullptr;
    int generation = 1; // grows at every change that calls for highlighting anew
    QTextCharFormat command, name, bracket, math, mathCommand, comment, marker, misspelt;
    // Colours readable on the given text background, light or dark.
    void setColours(const QColor &background);
};

class LatexHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // How the blocks of a change are highlighted: through the base class's own handler of a
    // change of the text, a private slot of Qt's, when it is there (it is not connected to
    // the document then, so a large change waits until its blocks are shown); through the
    // public rehighlightBlock otherwise, the base class highlighting each change as it sees
    // fit besides.
    enum class Path { PrivateSlot, Public };
    // The name of that private slot, as QSyntaxHighlighter's meta-object knows it.
    static const char *const privateSlot;
    // Whether this Qt's QSyntaxHighlighter has the private slot.
    static bool hasPrivateSlot();
    // A block longer than this (about 1 MB) is left without colours and spelling marks,
    // and the state it starts with is carried past it unchanged: reading it through and
    // laying its formats out again would take seconds at every key typed in it.
    static constexpr int longBlock = 1000 * 1000;
    // The state after a long block that starts in `state` (-1 before the first block).
    static int stateAfterLong(int state) { return state < 0 ? sourceview::Prose : state; }

    // path: the private slot when there is one, unless Path::Public is asked for; then the
    // base class's handler is still taken away, so the public path alone highlights edits.
    LatexHighlighter(QTextDocument *document, const SourceStyle &style,
                     Path path = Path::PrivateSlot);
    // Leaves the document while this is whole: the formats the base class clears then are
    // no edit to highlight anew.
    ~LatexHighlighter() override;
    Path path() const { return m_reformat.isValid() ? Path::PrivateSlot : Path::Public; }
    // Whether the block was highlighted with the options in force.
    bool isCurrent(const QTextBlock &block) const;
    // Highlights the blocks that hold positions [from, from + length) as an edit there
    // would, and those after them whose starting state changed.
    void reformat(int from, int removed, int added);

protected:
    void highlightBlock(const QString &text) override;

private:
    const SourceStyle &m_style;
    QMetaMethod m_reformat;    // the base class's own handler of a change, when it is used
    bool m_inReformat = false; // highlighting now: the changes of format it makes are no edits
};
