#include "sourceview/ui/sourceview.h"

#include "app/options.h"
#include "app/ui/editor.h"
#include "app/ui/fonts.h"
#include "sourceview/brackets.h"
#include "sourceview/ui/speller.h"
#include "sourceview/wordlist.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace {

// Above this many characters changed at once (a document read, the whole text replaced),
// only the states between lines are carried at once; the colours wait until a block is
// shown. A change typed or pasted by hand is highlighted at once.
constexpr int largeChange = 8192;

const QString addToDictionary = QStringLiteral("Agregar al diccionario");

// The plain-text layout, mended in two ways for typing in a long document.
//
// Qt's own takes a change of `removed` characters replaced by `added` ones at `from` to
// reach from + removed + added, not from + added. The highlighter reports each block it
// colours as its whole length removed and added again, so the change seemed to reach into
// the blocks after it: Qt then threw their layouts away and repainted the whole text area
// at every key typed in the first half of a line. Here a change reaches from + added.
//
// Qt's own also keeps the widest line for the horizontal scroll bar, and whenever that line
// narrows it measures every block of the document again (112,000 of them in 5 MB, several
// milliseconds a key). While lines wrap at the window's width there is no horizontal scroll
// bar, so a change within one block, and a block whose lines were thrown away, are laid out
// here, as Qt lays them out, without that bookkeeping; the rest (new or removed blocks, lines
// that do not wrap) is Qt's.
class SourceLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int removed, int added) override
    {
        // One character at least, so that a removal still names the block it happened in.
        const int extent = qMax(added, removed > 0 ? 1 : 0);
        QTextDocument *doc = document();
        const QTextBlock block = doc->findBlock(from);
        if (doc->blockCount() == m_blocks && block.isValid() && block.isVisible() &&
            block == doc->findBlock(qMax(from, from + extent - 1)) && layOutWrapped(block))
            return;
        m_blocks = doc->blockCount();
        QPlainTextDocumentLayout::documentChanged(from, 0, extent);
    }

public:
    // A block whose lines are gone (an edit, new formats, a line break typed before or after
    // it) is laid out here when anyone asks for its place: Qt's own layout would also redo
    // its widest-line bookkeeping, and when the block it holds for the widest has narrowed
    // (as the line typed at the end of does once it is broken) it measures every block of
    // the document again. When the block's number of lines changed, the editor hears of the
    // new height once the events in hand are done: this is asked while the editor paints or
    // sets its scroll bars, where Qt's layout holds the news back too.
    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        if (block.isValid() && block.isVisible() && block.layout()->lineCount() == 0) {
            const qreal available = wrapWidthNear(block);
            if (available > 0 && available < qreal(INT_MAX) / 2 && wraps()) {
                const int linesBefore = block.lineCount();
                if (layOut(block, available) != linesBefore && !m_sizeChangePending) {
                    auto *self = const_cast<SourceLayout *>(this);
                    self->m_sizeChangePending = true;
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            self->m_sizeChangePending = false;
                            emit self->documentSizeChanged(self->documentSize());
                        },
                        Qt::QueuedConnection);
                }
            }
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

private:
    // Whether blocks wrap at the window's width in the way layOut lays them out.
    bool wraps() const
    {
        const QTextOption option = document()->defaultTextOption();
        return option.wrapMode() != QTextOption::NoWrap &&
               !(option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators);
    }

    // Lays the block out at that width, the way QPlainTextDocumentLayout does, and gives its
    // number of lines.
    int layOut(const QTextBlock &block, qreal available) const
    {
        const qreal margin = document()->documentMargin();
        QTextLayout *tl = block.layout();
        tl->setTextOption(document()->defaultTextOption());
        tl->beginLayout();
        qreal height = 0;
        for (;;) {
            QTextLine line = tl->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(available);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += qCeil(line.leading());
        }
        tl->endLayout();
        const_cast<QTextBlock &>(block).setLineCount(tl->lineCount());
        return tl->lineCount();
    }

    // Lays a block out again at the window's width and asks for the repainting it needs.
    // False, having done nothing, for a block Qt should lay out itself.
    //
    // By the time a change reaches here the block's own lines are usually gone (an edit of
    // its text, or the highlighter's new formats, throw them away), so the width is taken
    // from a block beside it that is still laid out: Qt clears every block's lines when the
    // width changes, so any block with lines was wrapped at the width in force.
    bool layOutWrapped(const QTextBlock &block)
    {
        const qreal available = wrapWidthNear(block);
        if (available <= 0 || available >= qreal(INT_MAX) / 2 || !wraps())
            return false;
        const int linesBefore = block.lineCount();
        // The block just typed in is drawn and its caret placed right after: its shaped
        // glyphs are kept for them rather than shaped again for each (its next edit or new
        // formats free them).
        block.layout()->setCacheEnabled(true);
        if (layOut(block, available) == linesBefore) {
            emit updateBlock(block);
        } else {
            // The blocks below moved: what Qt does for a block that changed its height.
            emit documentSizeChanged(documentSize());
            emit update(QRectF(0., -document()->documentMargin(), 1000000000., 1000000000.));
        }
        return true;
    }

    // The width the lines of the block or of one of its neighbours were wrapped at, or 0
    // when none of them is laid out.
    static qreal wrapWidthNear(const QTextBlock &block)
    {
        constexpr int reach = 8;
        QTextBlock before = block, after = block.next();
        for (int i = 0; i < reach; ++i) {
            for (const QTextBlock &b : {before, after}) {
                if (b.isValid() && b.layout()->lineCount() > 0)
                    return b.layout()->lineAt(0).width();
            }
            before = before.previous();
            after = after.next();
        }
        return 0;
    }

    int m_blocks = -1; // the block count of the last change Qt laid out itself
    bool m_sizeChangePending = false;
};

} // namespace

// ---------------------------------------------------------------------------------------
// The margin

LineNumberMargin::LineNumberMargin(Editor *editor, const SourceView &view)
    : QWidget(editor), m_editor(editor), m_view(view)
{
    setObjectName(QStringLiteral("margen"));
    setAccessibleName(QStringLiteral("Números de línea"));
    setFont(editor->font());
}

int LineNumberMargin::widthFor(int lines) const
{
    const int digits = int(QString::number(qMax(1, lines)).size());
    return 8 + digits * fontMetrics().horizontalAdvance(u'9') + 6;
}

QSize LineNumberMargin::sizeHint() const
{
    return QSize(widthFor(m_editor->blockCount()), 0);
}

void LineNumberMargin::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QPalette pal = m_editor->palette();
    p.fillRect(e->rect(), pal.color(QPalette::Window));
    const int caretBlock = m_editor->textCursor().blockNumber();
    const QFont bold = ui::boldOf(font());
    const QFontMetricsF plainMetrics(font()), boldMetrics(bold);
    const QList<int> errorLines = m_view.errorLines();
    QTextBlock b = m_editor->firstShownBlock();
    qreal top = m_editor->blockRect(b).top();
    // Numbered by the file's lines: a display piece that continues a long line has none.
    int line = Editor::lineOf(b) - 1;
    for (bool first = true; b.isValid(); b = b.next(), first = false) {
        const bool continues = Editor::continuesLine(b);
        line += first || !continues;
        const QRectF r(0, top, 1, m_editor->blockHeight(b));
        top = r.bottom();
        if (r.top() > e->rect().bottom())
            break;
        if (b.isVisible() && r.bottom() >= e->rect().top() && !continues) {
            const bool current = b.blockNumber() == caretBlock;
            // A line the last compile found an error in: a red bar at the margin's left.
            if (std::binary_search(errorLines.begin(), errorLines.end(), b.blockNumber() + 1))
                p.fillRect(QRectF(1, r.top(), 4, r.height()), QColor(200, 30, 30));
            p.setFont(current ? bold : font());
            p.setPen(pal.color(current ? QPalette::Text : QPalette::PlaceholderText));
            // Right-aligned by hand: drawText into a rectangle with alignment lays the
            // number out as a paragraph, several times the cost of drawing it at a point.
            const QFontMetricsF &m = current ? boldMetrics : plainMetrics;
            const QString number = QString::number(line + 1);
            p.drawText(
                QPointF(width() - 6 - m.horizontalAdvance(number), int(r.top()) + m.ascent()),
                number);
        }
    }
}

// ---------------------------------------------------------------------------------------
// One editor's source view

void SourceView::setErrorLines(const QList<int> &lines)
{
    m_errorMarks.clear();
    QTextDocument *doc = m_editor->document();
    for (const int line : lines) {
        const QTextBlock b = doc->findBlockByNumber(line - 1);
        if (line >= 1 && b.isValid())
            m_errorMarks.append(QTextCursor(b));
    }
    m_margin->update();
}

QList<int> SourceView::errorLines() const
{
    QList<int> lines;
    lines.reserve(m_errorMarks.size());
    for (const QTextCursor &c : m_errorMarks)
        lines.append(c.blockNumber() + 1);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

SourceView::SourceView(Editor *editor, SourceViews &views)
    : QObject(editor), m_editor(editor), m_viewport(editor->viewport()), m_views(views),
      m_highlighter(new LatexHighlighter(editor->document(), views.style())),
      m_margin(new LineNumberMargin(editor, *this))
{
    QTextDocument *doc = editor->document();
    connect(doc, &QTextDocument::contentsChange, this, &SourceView::contentsChange);
    connect(editor, &QPlainTextEdit::blockCountChanged, this, &SourceView::updateMarginWidth);
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect &r, int dy) {
        if (!m_margin->isVisible())
            return;
        if (dy)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, r.y(), m_margin->width(), r.height());
    });
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        markBrackets();
        const int block = m_editor->textCursor().blockNumber();
        if (block != m_caretBlock) {
            m_caretBlock = block;
            m_margin->update();
        }
    });
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

void SourceView::showLineNumbers(bool on)
{
    m_margin->setVisible(on);
    if (on) {
        updateMarginWidth();
    } else {
        m_marginWidth = 0;
        m_editor->setLeftMargin(0);
    }
}

void SourceView::updateMarginWidth()
{
    if (m_margin->isHidden())
        return;
    const int w = m_margin->widthFor(m_editor->blockCount());
    if (w != m_marginWidth) {
        m_marginWidth = w;
        m_editor->setLeftMargin(w);
        const QRect cr = m_editor->contentsRect();
        m_margin->setGeometry(cr.left(), cr.top(), w, cr.height());
    }
}

void SourceView::contentsChange(int from, int removed, int added)
{
    QTextDocument *doc = m_editor->document();
    if (removed + added <= largeChange) {
        // A key typed in a long block, which stays one block and was left without formats:
        // highlighting it would only compare its formats, a million of them, to none.
        const QTextBlock typedIn = doc->findBlock(from);
        if (typedIn.length() - 1 > LatexHighlighter::longBlock &&
            typedIn == doc->findBlock(from + added) && m_highlighter->isCurrent(typedIn) &&
            typedIn.layout()->formats().isEmpty())
            return;
        m_highlighter->reformat(from, removed, added);
        return;
    }
    // The states between lines are carried through the changed blocks, and on while they
    // differ from those the blocks had; the colours of those blocks wait until they are
    // shown (highlightShown), so reading a long document highlights only its first screen.
    QTextBlock b = doc->findBlock(from);
    // The change may reach the end of the text, past its last character.
    const QTextBlock last = doc->findBlock(qMin(from + added, doc->characterCount() - 1));
    int state = b.previous().isValid() ? b.previous().userState() : sourceview::Prose;
    bool past = false; // beyond the blocks the change touched
    while (b.isValid()) {
        const int s = b.length() - 1 > LatexHighlighter::longBlock
                          ? LatexHighlighter::stateAfterLong(state)
                          : sourceview::endState(b.text(), state);
        if (past && b.userState() == s)
            break;
        b.setUserState(s);
        if (b.userData())
            b.setUserData(nullptr);
        state = s;
        past = past || b == last;
        b = b.next();
    }
}

void SourceView::highlightShown()
{
    // The heights are added up block by block: blockRect of each would walk down from the
    // first block shown every time, a cost that grows with the square of the lines shown.
    const int bottom = m_editor->viewport()->height();
    QTextBlock b = m_editor->firstShownBlock();
    qreal top = m_editor->blockRect(b).top();
    for (; b.isValid(); b = b.next()) {
        if (!m_highlighter->isCurrent(b))
            m_highlighter->reformat(b.position(), 0, b.length() - 1);
        top += m_editor->blockHeight(b);
        if (top > bottom)
            break;
    }
}

void SourceView::markBrackets()
{
    QTextDocument *doc = m_editor->document();
    const int pos = m_editor->textCursor().position();
    auto bracket = [](QChar c) { return QStringView(u"{}[]()").contains(c); };
    const bool near =
        bracket(doc->characterAt(pos)) || (pos > 0 && bracket(doc->characterAt(pos - 1)));
    if (!near) {
        if (!m_marks.isEmpty()) {
            m_marks.clear();
            m_editor->setExtraSelections(m_marks);
        }
        return;
    }
    // A stretch of the document around the caret that reaches past the bound either way
    // and starts at a line's start.
    const qsizetype bound = sourceview::bracketSearchBound;
    const int start = doc->findBlock(int(qMax<qsizetype>(0, pos - bound - 1))).position();
    const int end = int(qMin<qsizetype>(doc->characterCount() - 1, pos + bound + 2));
    QTextCursor stretch(doc);
    stretch.setPosition(start);
    stretch.setPosition(end, QTextCursor::KeepAnchor);
    const QString text = Editor::plain(stretch.selectedText());
    const sourceview::BracketMatch m = sourceview::matchBracket(text, pos - start, bound);

    const bool dark = m_editor->palette().color(QPalette::Base).lightness() < 128;
    QTextCharFormat matched, alone;
    matched.setBackground(dark ? QColor(0x5a, 0x55, 0x20) : QColor(0xff, 0xe0, 0x8a));
    alone.setBackground(dark ? QColor(0x80, 0x28, 0x28) : QColor(0xff, 0xa8, 0xa8));
    auto mark = [&](qsizetype at, const QTextCharFormat &f) {
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(doc);
        s.cursor.setPosition(int(start + at));
        s.cursor.setPosition(int(start + at + 1), QTextCursor::KeepAnchor);
        s.format = f;
        return s;
    };
    m_marks.clear();
    switch (m.result) {
    case sourceview::BracketMatch::Matched:
        m_marks = {mark(m.bracket, matched), mark(m.partner, matched)};
        break;
    case sourceview::BracketMatch::Unmatched:
        m_marks = {mark(m.bracket, alone)};
        break;
    case sourceview::BracketMatch::TooFar:
        m_marks = {mark(m.bracket, matched)};
        break;
    case sourceview::BracketMatch::NoBracket:
        break;
    }
    m_editor->setExtraSelections(m_marks);
}

QMenu *SourceView::contextMenu(const QPoint &at)
{
    QMenu *menu = m_editor->createStandardContextMenu(at);
    Speller *speller = m_views.speller();
    if (!m_views.style().spelling || !speller->isReady())
        return menu;
    const QTextCursor c = m_editor->cursorForPosition(at);
    const QTextBlock b = c.block();
    const QString text = b.text();
    const int rel = c.position() - b.position();
    const sourceview::Line line = sourceview::tokenize(text, b.previous().userState());
    for (const sourceview::Word &w : sourceview::proseWords(text, line.spans)) {
        if (rel < w.start || rel > w.start + w.length)
            continue;
        const QString word = text.mid(w.start, w.length);
        if (speller->isCorrect(word))
            break;
        QAction *first = menu->actions().value(0);
        const int wordStart = b.position() + w.start;
        for (const QString &s : speller->suggestions(word)) {
            auto *a = new QAction(s, menu);
            connect(a, &QAction::triggered, m_editor, [this, wordStart, word, s] {
                QTextCursor r(m_editor->document());
                r.setPosition(wordStart);
                r.setPosition(wordStart + int(word.size()), QTextCursor::KeepAnchor);
                if (r.selectedText() == word) {
                    r.insertText(s);
                    m_editor->setTextCursor(r);
                }
            });
            menu->insertAction(first, a);
        }
        auto *add = new QAction(addToDictionary, menu);
        add->setObjectName(QStringLiteral("agregarPalabra"));
        connect(add, &QAction::triggered, this, [this, word] { m_views.addWord(word); });
        menu->insertAction(first, add);
        menu->insertSeparator(first);
        break;
    }
    return menu;
}

bool SourceView::eventFilter(QObject *watched, QEvent *e)
{
    // Only the events handled here touch the editor: others also come while the editor is
    // being destroyed (its focus leaving, its children going), when it is no text editor
    // any more and its text area may be gone.
    const QEvent::Type type = e->type();
    if (type != QEvent::Paint && type != QEvent::ContextMenu && type != QEvent::Resize &&
        type != QEvent::FontChange)
        return QObject::eventFilter(watched, e);
    if (m_viewport && watched == m_viewport) {
        if (type == QEvent::Paint) {
            highlightShown();
        } else if (type == QEvent::ContextMenu) {
            auto *c = static_cast<QContextMenuEvent *>(e);
            QMenu *menu = contextMenu(c->pos());
            menu->exec(c->globalPos());
            delete menu;
            return true;
        }
    } else if (watched == m_editor) {
        if (type == QEvent::Resize) {
            const QRect cr = m_editor->contentsRect();
            m_margin->setGeometry(cr.left(), cr.top(), m_margin->width(), cr.height());
        } else if (type == QEvent::FontChange) {
            m_margin->setFont(m_editor->font());
            updateMarginWidth();
        } else if (type == QEvent::ContextMenu) {
            // From the keyboard: the menu of the caret's place.
            const QPoint at = m_editor->cursorRect().center();
            QMenu *menu = contextMenu(at);
            menu->exec(m_editor->viewport()->mapToGlobal(at));
            delete menu;
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------
// What every editor shares

SourceViews::SourceViews(app::Options &options, QObject *parent)
    : QObject(parent), m_options(options), m_speller(new Speller(this))
{
    m_style.speller = m_speller;
    m_style.highlight = m_options.value(app::Option::Highlight);
    m_style.setColours(QGuiApplication::palette().color(QPalette::Base));
    connect(m_speller, &Speller::ready, this, &SourceViews::refreshAll);
    connect(m_speller, &Speller::loadFailed, this, &SourceViews::dictionaryFailed);
    connect(&m_options, &app::Options::changed, this, &SourceViews::optionChanged);
    // The zoom changes every editor's face; each margin follows its editor's.
    connect(&m_options, &app::Options::zoomChanged, this, [this] {
        for (SourceView *v : std::as_const(m_views))
            v->editor()->setFont(editorFont());
    });
}

SourceViews::~SourceViews() = default;

void SourceViews::attach(Editor *editor)
{
    // A new, empty document with the mended layout, before anything reads the editor's. The
    // editor was empty and stays so: whoever follows its text or caret hears of no change
    // (the window may still be building).
    auto *doc = new QTextDocument(editor);
    doc->setDocumentLayout(new SourceLayout(doc));
    {
        const QSignalBlocker quiet(editor);
        editor->setDocument(doc);
    }
    auto *view = new SourceView(editor, *this);
    m_views.insert(editor, view);
    connect(view, &QObject::destroyed, this, [this, editor] { m_views.remove(editor); });
    // The editor hands its face to its text only when the face changes, and a new document
    // starts in the application's: it takes the editor's here, whether or not the face
    // set next differs from the one the editor has.
    editor->setFont(editorFont());
    doc->setDefaultFont(editor->font());
    view->showLineNumbers(m_options.value(app::Option::LineNumbers));
}

SourceView *SourceViews::viewOf(const Editor *editor) const
{
    return m_views.value(editor);
}

void SourceViews::start(const QString &dataFolder, const std::function<void(const QString &)> &note)
{
    using app::Option;
    m_dataFolder = dataFolder;
    m_note = note;
    m_style.highlight = m_options.value(Option::Highlight);
    if (m_speller->find()) {
        if (!m_options.stored(Option::Spelling))
            m_options.setDefault(Option::Spelling, true);
        m_style.spelling = m_options.value(Option::Spelling);
        // The dictionary itself is read when the first word needs checking.
        m_speller->setPersonalWords(
            sourceview::readWordList(dataFolder + QStringLiteral("/palabras.txt")));
    } else {
        // Not stored: the option is shown off while there is nothing to check with.
        m_options.setDefault(Option::Spelling, false);
        m_style.spelling = false;
        if (note)
            note(QStringLiteral("No se encontró un diccionario de español: la ortografía no "
                                "se revisa."));
    }
    for (SourceView *v : std::as_const(m_views)) {
        v->editor()->setFont(editorFont());
        v->showLineNumbers(m_options.value(Option::LineNumbers));
    }
    refreshAll();
}

bool SourceViews::dictionaryFound() const
{
    return m_speller->found() && !m_speller->failed();
}

void SourceViews::dictionaryFailed()
{
    // As without a dictionary: spelling is off and shown off, and the user is told why.
    m_options.setDefault(app::Option::Spelling, false);
    m_style.spelling = false;
    if (m_note)
        m_note(QStringLiteral("No se pudo leer el diccionario de español «%1»: la ortografía "
                              "no se revisa.")
                   .arg(QDir::toNativeSeparators(m_speller->dictionaryPath())));
    emit dictionaryLost();
    refreshAll();
}

QFont SourceViews::editorFont() const
{
    QFont f = m_options.value(app::Option::FixedFont)
                  ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                  : QFont(QStringLiteral("Times New Roman"));
    f.setPixelSize(qRound(16.0 * m_options.zoom() / app::Options::normalZoom));
    return f;
}

void SourceViews::optionChanged(app::Option option, bool on)
{
    switch (option) {
    case app::Option::LineNumbers:
        for (SourceView *v : std::as_const(m_views))
            v->showLineNumbers(on);
        break;
    case app::Option::Highlight:
        m_style.highlight = on;
        refreshAll();
        break;
    case app::Option::Spelling:
        m_style.spelling = on && dictionaryFound();
        refreshAll();
        break;
    case app::Option::FixedFont:
        for (SourceView *v : std::as_const(m_views))
            v->editor()->setFont(editorFont());
        break;
    default:
        break;
    }
}

QString SourceViews::addWord(const QString &word)
{
    m_speller->addWord(word);
    refreshAll();
    if (m_dataFolder.isEmpty())
        return {};
    const QString failed =
        sourceview::appendToWordList(m_dataFolder + QStringLiteral("/palabras.txt"), word);
    if (!failed.isEmpty() && m_note)
        m_note(QStringLiteral("No se pudo guardar la palabra en «palabras.txt»: ") + failed);
    return failed;
}

void SourceViews::refreshAll()
{
    ++m_style.generation;
    for (SourceView *v : std::as_const(m_views))
        v->editor()->viewport()->update();
}
