#include "sourceview/ui/latexhighlighter.h"

#include "sourceview/ui/speller.h"

#include <QMetaMethod>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The generation a block was last highlighted with.
class Highlighted : public QTextBlockUserData
{
public:
    explicit Highlighted(int g) : generation(g) {}
    int generation;
};

} // namespace

void SourceStyle::setColours(const QColor &background)
{
    const bool dark = background.lightness() < 128;
    auto colour = [&](const char *light, const char *onDark) {
        QTextCharFormat f;
        f.setForeground(QColor(QLatin1StringView(dark ? onDark : light)));
        return f;
    };
    command = colour("#1a4fa3", "#82b1ff");
    name = colour("#8a1f8a", "#e39ce3");
    bracket = colour("#b35900", "#ffb870");
    math = colour("#1b7a2e", "#8ed99c");
    mathCommand = colour("#0f6b5c", "#6fdccb");
    comment = colour("#707070", "#a0a0a0");
    comment.setFontItalic(true);
    marker = colour("#9a6a00", "#e0c060");
    marker.setFontItalic(true);
    misspelt = QTextCharFormat();
    misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelt.setUnderlineColor(dark ? QColor(0xff, 0x70, 0x70) : QColor(Qt::red));
}

const char *const LatexHighlighter::privateSlot = "_q_reformatBlocks(int,int,int)";

bool LatexHighlighter::hasPrivateSlot()
{
    return QSyntaxHighlighter::staticMetaObject.indexOfSlot(privateSlot) >= 0;
}

LatexHighlighter::LatexHighlighter(QTextDocument *document, const SourceStyle &style, Path path)
    : QSyntaxHighlighter(document), m_style(style)
{
    // The source view decides when blocks are highlighted: after a small edit at once, as
    // the base class would, after a large one (a document read, a replacement of the whole
    // text) only the blocks shown. So the base class's own handler is not connected; the
    // view calls it for the small edits. A Qt without that slot keeps its own handling, and
    // the view's calls go through rehighlightBlock.
    if (!hasPrivateSlot())
        return;
    disconnect(document, SIGNAL(contentsChange(int, int, int)), this,
               SLOT(_q_reformatBlocks(int, int, int)));
    // The public path asked for while the slot is there: it alone highlights the edits.
    if (path == Path::PrivateSlot) {
        const QMetaObject *mo = &QSyntaxHighlighter::staticMetaObject;
        m_reformat = mo->method(mo->indexOfSlot(privateSlot));
    }
}

LatexHighlighter::~LatexHighlighter()
{
    m_inReformat = true;
    setDocument(nullptr);
}

bool LatexHighlighter::isCurrent(const QTextBlock &block) const
{
    const auto *h = static_cast<const Highlighted *>(block.userData());
    return h && h->generation == m_style.generation;
}

void LatexHighlighter::reformat(int from, int removed, int added)
{
    if (m_inReformat)
        return;
    m_inReformat = true;
    if (m_reformat.isValid()) {
        m_reformat.invoke(this, Qt::DirectConnection, Q_ARG(int, from), Q_ARG(int, removed),
                          Q_ARG(int, added));
    } else {
        // Each block the change holds; rehighlightBlock goes on through the blocks after it
        // while their starting state changes.
        QTextDocument *doc = document();
        const int last = qMin(from + added, doc->characterCount() - 1);
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= last; b = b.next())
            rehighlightBlock(b);
    }
    m_inReformat = false;
}

void LatexHighlighter::highlightBlock(const QString &text)
{
    if (text.size() > longBlock) {
        setCurrentBlockState(stateAfterLong(previousBlockState()));
        if (auto *h = static_cast<Highlighted *>(currentBlockUserData()))
            h->generation = m_style.generation;
        else
            setCurrentBlockUserData(new Highlighted(m_style.generation));
        return;
    }
    const sourceview::Line line = sourceview::tokenize(text, previousBlockState());
    setCurrentBlockState(line.state);
    if (auto *h = static_cast<Highlighted *>(currentBlockUserData()))
        h->generation = m_style.generation;
    else
        setCurrentBlockUserData(new Highlighted(m_style.generation));

    if (m_style.highlight) {
        using sourceview::Kind;
        for (const sourceview::Span &s : line.spans) {
            const QTextCharFormat *f = nullptr;
            switch (s.kind) {
            case Kind::Command:
                f = s.math ? &m_style.mathCommand : &m_style.command;
                break;
            case Kind::Name:
                f = &m_style.name;
                break;
            case Kind::Bracket:
                f = s.math ? &m_style.math : &m_style.bracket;
                break;
            case Kind::Math:
                f = &m_style.math;
                break;
            case Kind::Comment:
                f = &m_style.comment;
                break;
            case Kind::Marker:
                f = &m_style.marker;
                break;
            }
            setFormat(s.start, s.length, *f);
        }
    }
    if (m_style.spelling && m_style.speller) {
        const QList<sourceview::Word> words = sourceview::proseWords(text, line.spans);
        // The first word to check asks for the dictionary; until it is read the words wait,
        // and the blocks shown are highlighted again once it is.
        if (!m_style.speller->isReady()) {
            if (!words.isEmpty())
                m_style.speller->request();
            return;
        }
        for (const sourceview::Word &w : words) {
            if (!m_style.speller->isCorrect(text.mid(w.start, w.length))) {
                QTextCharFormat f = format(w.start);
                f.merge(m_style.misspelt);
                setFormat(w.start, w.length, f);
            }
        }
    }
}
