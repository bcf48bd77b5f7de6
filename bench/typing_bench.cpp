// Typing speed of the main window's editor: 2,000 real key presses (letters, spaces and
// line breaks) into an empty document and into 5 MB of LaTeX, with the caret in the middle
// and at the end of its widest line, with the source view's numbers, colours, brackets and
// spelling on; the time the 5 MB document takes to open with colours and spelling off and
// on; then the same keys on a line that names a picture (the picture panel follows the
// caret's line at every key) beside the same line naming none.
// Pending events are processed after every key, so the editor's layout and painting count.
//
// Usage: typing_bench [keys, default 2000]

#include "app/options.h"
#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "sourceview/ui/sourceview.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "sourceview/ui/speller.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double ratioGoal = 1.5;
constexpr double pictureGoal = 1.1;
constexpr int pictureTurns = 4;
constexpr qsizetype largeSize = 5 * 1024 * 1024;

// What is typed: lowercase words and spaces, a line break every 60 to 100 characters.
QString typingText(int keys)
{
    static const char *const words[] = {
        "sea",     "una",      "funcion", "continua", "en",       "el",    "intervalo",
        "cerrado", "entonces", "existe",  "un",       "punto",    "tal",   "que",
        "la",      "derivada", "se",      "anula",    "por",      "lo",    "tanto",
        "teorema", "de",       "valor",   "medio",    "integral", "serie", "converge"};
    std::mt19937 random(7);
    QString text;
    int line = 0;
    int width = 80;
    while (text.size() < keys) {
        const QString word = QString::fromLatin1(words[random() % std::size(words)]);
        if (line + word.size() + 1 > width) {
            text += u'\n';
            line = 0;
            width = 60 + int(random() % 41);
            continue;
        }
        if (line > 0) {
            text += u' ';
            ++line;
        }
        text += word;
        line += int(word.size());
    }
    text.truncate(keys);
    return text;
}

// Class notes in LaTeX: sections, paragraphs of 60 to 100 character lines with inline
// mathematics, displayed equations, aligned formulas, theorems and lists.
QString latexDocument(qsizetype size)
{
    static const char *const words[] = {
        "sea",      "la",           "función",       "continua", "en",
        "el",       "intervalo",    "cerrado",       "entonces", "existe",
        "un",       "punto",        "tal",           "que",      "derivada",
        "se",       "anula",        "por",           "lo",       "tanto",
        "teorema",  "de",           "valor",         "medio",    "integral",
        "serie",    "converge",     "uniformemente", "sobre",    "todo",
        "compacto", "demostración", "sucesión",      "límite",   "acotada",
        "monótona", "espacio",      "vectorial",     "matriz",   "determinante",
        "base",     "dimensión"};
    static const char *const inlineMath[] = {"$f(x)=x^2+1$",
                                             "$\\epsilon>0$",
                                             "$\\delta>0$",
                                             "$|x-a|<\\delta$",
                                             "$\\sum_{n=1}^{\\infty} a_n$",
                                             "$\\int_a^b f(x)\\,dx$",
                                             "$x\\in[a,b]$",
                                             "$\\lim_{n\\to\\infty} x_n = L$",
                                             "$A\\in M_{n}(\\mathbb{R})$",
                                             "$\\det(A)\\neq 0$",
                                             "$\\alpha+\\beta=\\gamma$",
                                             "$\\frac{1}{n^2}$"};
    static const char *const display[][3] = {
        {"\\begin{equation}", "  \\int_0^1 x^n\\,dx = \\frac{1}{n+1}", "\\end{equation}"},
        {"\\begin{equation*}", "  \\sum_{k=0}^{n} \\binom{n}{k} = 2^n", "\\end{equation*}"},
        {"\\begin{align}", "  f'(c) &= \\frac{f(b)-f(a)}{b-a} \\\\", "\\end{align}"},
        {"\\[", "  \\lim_{x\\to 0} \\frac{\\sin x}{x} = 1", "\\]"}};
    std::mt19937 random(11);
    auto pick = [&](const auto &list) {
        return QString::fromUtf8(list[random() % std::size(list)]);
    };

    QString doc;
    doc.reserve(size + 4096);
    doc += QStringLiteral("\\documentclass[12pt]{article}\n\\usepackage[spanish]{babel}\n"
                          "\\usepackage{amsmath,amssymb,amsthm}\n\\newtheorem{teorema}{Teorema}\n"
                          "\\begin{document}\n");
    auto paragraph = [&](int lines) {
        for (int l = 0; l < lines; ++l) {
            const int width = 60 + int(random() % 41);
            QString line;
            while (line.size() < width - 12) {
                if (!line.isEmpty())
                    line += u' ';
                line += random() % 7 == 0 ? pick(inlineMath) : pick(words);
            }
            doc += line;
            doc += u'\n';
        }
        doc += u'\n';
    };
    int section = 0;
    while (doc.size() < size) {
        doc += QStringLiteral("\\section{Sección %1}\n\n").arg(++section);
        for (int p = 0; p < 6; ++p) {
            paragraph(3 + int(random() % 6));
            switch (random() % 4) {
            case 0: {
                const auto &d = display[random() % std::size(display)];
                for (const char *line : d)
                    doc += QString::fromUtf8(line) + u'\n';
                doc += u'\n';
                break;
            }
            case 1:
                doc += QStringLiteral("\\begin{teorema}\n");
                paragraph(2);
                doc += QStringLiteral("\\end{teorema}\n\\begin{proof}\n");
                paragraph(3);
                doc += QStringLiteral("\\end{proof}\n\n");
                break;
            case 2:
                doc += QStringLiteral("\\begin{itemize}\n");
                for (int i = 0; i < 3; ++i)
                    doc += QStringLiteral("  \\item ") + pick(words) + u' ' + pick(inlineMath) +
                           u' ' + pick(words) + u'\n';
                doc += QStringLiteral("\\end{itemize}\n\n");
                break;
            default:
                break;
            }
        }
    }
    doc += QStringLiteral("\\end{document}\n");
    return doc;
}

// Counts the paintings of the editor's text area, to show the layout work was done.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Timing
{
    double meanUs = 0, medianUs = 0, worstUs = 0, p99Us = 0;
    double letterUs = 0, returnUs = 0; // means over letters and spaces, and over Return
    int paints = 0;
};

// Types the text key by key: a press and a release through the application, then every
// pending event (layout, scroll bars, painting) before the next key.
Timing typeText(Editor *editor, const QString &text)
{
    PaintCounter counter;
    editor->viewport()->installEventFilter(&counter);
    std::vector<double> us;
    us.reserve(size_t(text.size()));
    double letters = 0, returns = 0;
    int returnCount = 0;
    QElapsedTimer total, one;
    total.start();
    for (const QChar c : text) {
        one.start();
        if (c == u'\n')
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClick(editor, char(c.unicode()));
        QCoreApplication::processEvents();
        us.push_back(double(one.nsecsElapsed()) / 1000.0);
        if (c == u'\n') {
            returns += us.back();
            ++returnCount;
        } else {
            letters += us.back();
        }
    }
    const double totalUs = double(total.nsecsElapsed()) / 1000.0;
    editor->viewport()->removeEventFilter(&counter);

    Timing t;
    t.meanUs = totalUs / double(text.size());
    const bench::Summary keys = bench::summarise(us);
    t.medianUs = keys.median;
    t.worstUs = keys.worst;
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    t.p99Us = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    t.letterUs = letters / double(std::max<qsizetype>(1, text.size() - returnCount));
    t.returnUs = returnCount ? returns / returnCount : 0;
    t.paints = counter.paints;
    return t;
}

// The time of each key, typed as typeText types them.
void keyTimes(Editor *editor, const QString &text, std::vector<double> &us)
{
    QElapsedTimer one;
    for (const QChar c : text) {
        one.start();
        if (c == u'\n')
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClick(editor, char(c.unicode()));
        QCoreApplication::processEvents();
        us.push_back(double(one.nsecsElapsed()) / 1000.0);
    }
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (const double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// One line of the table: the first column to the left, the figures to the right.
void printRow(const QStringList &cells)
{
    QString line = cells.first().leftJustified(42);
    for (qsizetype i = 1; i < cells.size(); ++i)
        line += cells[i].rightJustified(i == 4 ? 18 : 12);
    std::printf("%s\n", line.toUtf8().constData());
}

void printTiming(const QString &name, const Timing &t)
{
    auto us = [](double v) { return QString::number(v, 'f', 1); };
    printRow({name, us(t.meanUs), us(t.medianUs), QString::number(t.worstUs, 'f', 0),
              us(t.letterUs), us(t.returnUs), QString::number(t.paints),
              QString::number(t.p99Us, 'f', 0)});
}

// Puts the document in the editor and waits until its first screen is painted: the time a
// document takes to open, as far as the editor goes.
double openMs(Editor *editor, const QString &doc)
{
    editor->setPlainText(QString());
    bench::settle();
    QElapsedTimer t;
    t.start();
    editor->setPlainText(doc);
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

// The caret at the start of the line in the middle of the document, or at the end of its
// widest line.
void placeCaret(Editor *editor, bool widest)
{
    QTextDocument *d = editor->document();
    QTextBlock target = d->findBlock(d->characterCount() / 2);
    if (widest) {
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            if (b.length() > target.length())
                target = b;
        }
    }
    QTextCursor c(target);
    if (widest)
        c.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(c);
    editor->centerCursor();
    bench::settle();
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app("typing_bench", argc, argv);
    const int keys = bench::countArgument(argc, argv, 1, 2000);

    BenchDialogs dialogs;
    TestWindow form(bench::windowSetup(dialogs));
    bench::showMaximised(form);
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "typing_bench: la ventana no llegó a mostrarse\n");
    Editor *editor = form.editor();
    editor->setFocus();
    SourceViews &views = form.findChild<SourceViewController *>()->views();
    app::Options &options = *form.findChild<app::Options *>();
    // Everything of the source view on: line numbers, colours, brackets and spelling, with
    // the dictionary read before anything is measured.
    // The window reads it once a word needs checking; the empty document has none.
    views.speller()->request();
    QElapsedTimer wait;
    wait.start();
    while (views.speller()->found() && !views.speller()->failed() && !views.speller()->isReady() &&
           wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool spelling = views.style().spelling && views.speller()->isReady();
    bench::settle();

    const QString text = typingText(keys);

    // A short unmeasured round first: fonts and glyph caches are filled for both cases alike.
    typeText(editor, text.left(200));
    editor->setPlainText(QString());
    bench::settle();

    // (a) The empty document.
    const Timing empty = typeText(editor, text);

    // Opening the large document, with the source view's colours and spelling off and on.
    const QString doc = latexDocument(largeSize);
    std::vector<double> openOff, openOn;
    for (int i = 0; i < 5; ++i) {
        // Switched in the options model, which the views follow, without writing vista.ini.
        options.setDefault(app::Option::Highlight, false);
        options.setDefault(app::Option::Spelling, false);
        openOff.push_back(openMs(editor, doc));
        options.setDefault(app::Option::Highlight, true);
        options.setDefault(app::Option::Spelling, true);
        openOn.push_back(openMs(editor, doc));
    }

    // (b) The large document, the caret at the start of the line in the middle.
    editor->setPlainText(doc);
    placeCaret(editor, false);
    const int lines = editor->document()->blockCount();
    const Timing large = typeText(editor, text);

    // (c) The large document again, the caret at the end of its widest line.
    editor->setPlainText(doc);
    placeCaret(editor, true);
    const Timing widest = typeText(editor, text);

    std::printf("Escritura: %d teclas (letras, espacios y saltos de línea), eventos reales "
                "procesados tras cada tecla;\nnúmeros de línea, colores, llaves y ortografía "
                "activos (diccionario %s)\n\n",
                keys, spelling ? "leído" : "NO encontrado");
    printRow({QStringLiteral("documento"), QStringLiteral("media µs"), QStringLiteral("mediana µs"),
              QStringLiteral("peor µs"), QStringLiteral("letra/espacio µs"),
              QStringLiteral("Return µs"), QStringLiteral("repintados"), QStringLiteral("p99 µs")});
    const QString size = QString::number(double(doc.size()) / (1024.0 * 1024.0), 'f', 1);
    printTiming(QStringLiteral("vacío"), empty);
    printTiming(QStringLiteral("LaTeX de %1 MB (%2 líneas), a mitad").arg(size).arg(lines), large);
    printTiming(QStringLiteral("LaTeX de %1 MB, fin de la línea más ancha").arg(size), widest);

    const double ratio = large.meanUs / empty.meanUs;
    std::printf("\ngrande/vacío (medias): %.2f   meta <= %.1f: %s\n", ratio, ratioGoal,
                bench::verdict(ratio, ratioGoal));
    for (const auto &[name, t] :
         {std::pair{"a mitad", &large}, std::pair{"línea más ancha", &widest}}) {
        const double r = t->medianUs / empty.medianUs;
        std::printf("%s: mediana/mediana vacío %.2f (meta <= 1.5: %s); p99 %.1f ms, peor %.1f ms "
                    "(meta < 16 ms: %s)\n",
                    name, r, bench::verdict(r, 1.5), t->p99Us / 1000, t->worstUs / 1000,
                    bench::verdict(t->p99Us < 16000 && t->worstUs < 16000));
    }
    const double off = bench::median(openOff), on = bench::median(openOn);
    std::printf("abrir %s MB (5 veces, medianas): sin colores ni ortografía %.1f ms, con ellos "
                "%.1f ms; con/sin %.2f (meta <= 1.3: %s)\n",
                size.toUtf8().constData(), off, on, on / off, bench::verdict(on / off, 1.3));

    // (c) The caret at the start of a line that names a 400 x 300 bitmap, beside the same
    // line naming a text file: the typed text stays before the name, and a Return keeps the
    // caret on the line. The two take turns, so the machine's load weighs on both alike.
    const QString picture = app.homePath() + QStringLiteral("/foto.bmp");
    QImage bitmap(400, 300, QImage::Format_RGB32);
    bitmap.fill(Qt::darkCyan);
    bitmap.save(picture, "BMP");
    const QString pictureLine = QStringLiteral("\\centerbmp{5cm}{3.75cm}{%1}").arg(picture);
    QString plainLine = pictureLine;
    plainLine.replace(QStringLiteral(".bmp"), QStringLiteral(".txt"));
    std::vector<double> onPlain, onPicture;
    bool panelShown = true;
    for (int turn = 0; turn < pictureTurns; ++turn) {
        const QString keysOfTurn =
            text.mid(qsizetype(turn) * keys / pictureTurns, keys / pictureTurns);
        for (const bool named : {false, true}) {
            editor->setPlainText(named ? pictureLine : plainLine);
            editor->moveCursor(QTextCursor::Start);
            bench::settle();
            keyTimes(editor, keysOfTurn, named ? onPicture : onPlain);
            if (named)
                panelShown = panelShown &&
                             form.findChild<QWidget *>(QStringLiteral("picturePanel"))->isVisible();
        }
    }
    std::printf(
        "\nLa misma línea con y sin una gráfica nombrada, %d turnos alternos de %d teclas\n\n",
        pictureTurns, keys / pictureTurns);
    printRow({QStringLiteral("línea"), QStringLiteral("media µs"), QStringLiteral("mediana µs"),
              QStringLiteral("peor µs")});
    for (const bool named : {false, true}) {
        const std::vector<double> &us = named ? onPicture : onPlain;
        const bench::Summary s = bench::summarise(us);
        printRow(
            {named ? QStringLiteral("con gráfica (panel %1)")
                         .arg(panelShown ? QStringLiteral("visible") : QStringLiteral("NO visible"))
                   : QStringLiteral("sin gráfica"),
             QString::number(mean(us), 'f', 1), QString::number(s.median, 'f', 1),
             QString::number(s.worst, 'f', 0)});
    }
    const double pictureRatio = mean(onPicture) / mean(onPlain);
    std::printf("\ncon gráfica/sin gráfica (medias): %.2f   meta <= %.1f: %s\n", pictureRatio,
                pictureGoal, bench::verdict(pictureRatio, pictureGoal));
    return 0;
}
