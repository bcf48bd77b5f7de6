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
    LatexHighlighter(QTextDocument *document, const SourceStyle &style);
    // Whether the block was highlighted with the options in force.
    bool isCurrent(const QTextBlock &block) const;
    // Highlights the blocks that hold positions [from, from + length) as an edit there
    // would, and those after them whose starting state changed.
    void reformat(int from, int removed, int added);

protected:
    void highlightBlock(const QString &text) override;

private:
    const SourceStyle &m_style;
    QMetaMethod m_reformat; // the base class's own handler of a change of the text
};
