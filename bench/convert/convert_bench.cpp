// The text conversions, "Todas" and a search on generated LaTeX documents of 1 MB and 5 MB
// (20,000 accented letters per MB, decimal numbers, commands, percent signs, and exactly
// 2,000 occurrences of "xq" per MB, 10,000 in the 5 MB one): the time and the peak memory
// of each pure function, beside one pass of a plain loop copying the same text in the same
// run, and the ratio of the 5 MB time to the 1 MB one (5 when linear). Then the Spanish-to-TeX
// conversion and "Todas" through the main window's menu entry and panel on the 5 MB text.
//
// Usage: convert_bench [runs, default 7]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "convert/convert.h"
#include "search/search.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

// About bytes bytes of UTF-8 in lines of about 80 characters, with about 20,000 accented
// letters per MB.
QString document(qsizetype bytes)
{
    // The seed is fixed, so each run measures the same text. The next number comes from r modulo
    // 2^32, whose low bits repeat in short cycles; the shift by 16 picks words from the better
    // mixed high half.
    static const char16_t *const words[] = {
        u"sea",       u"la",           u"función",         u"continua", u"en",    u"el",
        u"intervalo", u"$f(x)=x^2+1$", u"entonces",        u"existe",   u"un",    u"punto",
        u"3.14",      u"límite",       u"\\textbf{serie}", u"de",       u"valor", u"medio",
        u"50\\%",     u"converge",     u"% nota",          u"\\\\",     u"acá",   u"y"};
    QStringList lines;
    quint32 r = 12345;
    for (qsizetype size = 0; size < bytes;) {
        QString line;
        // Words go in whole, so a line ends between 78 and 92 characters: at 77 the loop still
        // adds the longest word, 14 characters, and its space.
        while (line.size() < 78) {
            r = r * 1103515245u + 12345u;
            line += QStringView(words[(r >> 16) % std::size(words)]);
            line += u' ';
        }
        // Counted in UTF-8 bytes, where an accented letter takes two, plus one for the newline.
        // The marks and the document's frame come on top of the size asked for.
        size += line.toUtf8().size() + 1;
        lines += line;
    }
    // "xq" on evenly spread lines, 2,000 per MB.
    const qsizetype marks = 2000 * bytes / (1 << 20);
    for (qsizetype i = 0; i < marks; ++i)
        lines[i * lines.size() / marks] += QStringLiteral("xq");
    QString doc = QStringLiteral("\\documentclass{article}\n\\begin{document}\n");
    doc += lines.join(u'\n');
    doc += u'\n';
    // The only \end{document} in the text, so a search for it from the start has to cross
    // everything before it.
    doc += QStringLiteral("\\end{document}\n");
    return doc;
}

// The heap's peak: this program's malloc family counts the bytes in use and their highest
// mark. (The resident-set figures of /proc are not reliable on every virtual machine.)
std::atomic<long long> inUse{0}, highest{0};

// Runs inside malloc and free, so it must not allocate, or it would call itself without end. A
// failed exchange reloads top with the current mark, and the loop goes on until the mark is at
// least now.
void count(long long delta)
{
    const long long now = inUse += delta;
    long long top = highest.load();
    while (now > top && !highest.compare_exchange_weak(top, now)) {
    }
}

// Lowers the mark to what is in use now, so that an earlier, higher peak does not hide the next
// one.
void resetPeak()
{
    highest = inUse.load();
}

double peakAboveMB(long long start)
{
    return double(highest.load() - start) / (1 << 20);
}

struct Figure
{
    double ms = 0, peakMB = 0;
};

// The time is the median of the runs, but the peak is the highest over all of them together. What
// was in use before is subtracted: 30 MB before and a mark of 50 MB give 20 MB.
Figure measure(int runs, const std::function<void()> &f)
{
    const long long before = inUse.load();
    resetPeak();
    const bench::Summary s = bench::measure(runs, [&](int) { f(); });
    return {s.median, peakAboveMB(before)};
}

// Volatile, so the compiler must carry out each store and cannot drop the work whose result goes
// into it.
volatile qsizetype sink = 0;

} // namespace

extern "C" {
// glibc's own entry points to its allocator. The replacements below call these, since calling
// malloc from malloc would recurse.
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);

// Counts the usable size, not n, because free can ask only for the usable size; counting n here
// would make inUse drift with each block rounded up.
void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    if (p)
        count(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    if (p)
        count(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

// The old size is read first, as the block may be gone after the call. On failure with n > 0 the
// old block lives on and nothing changes; a null result with n == 0 means it was freed, so its
// bytes are taken off.
void *realloc(void *old, size_t n)
{
    const long long was = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void *p = __libc_realloc(old, n);
    if (p)
        count(static_cast<long long>(malloc_usable_size(p)) - was);
    else if (n == 0)
        count(-was);
    return p;
}

// aligned_alloc and posix_memalign both pass through here, so they must not count again.
void *memalign(size_t alignment, size_t n)
{
    void *p = __libc_memalign(alignment, n);
    if (p)
        count(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

void *aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}

// Failure is told by the returned code, with *out left null.
int posix_memalign(void **out, size_t alignment, size_t n)
{
    *out = memalign(alignment, n);
    return *out ? 0 : ENOMEM;
}

// The size must be read before the block is released.
void free(void *p)
{
    if (p)
        count(-static_cast<long long>(malloc_usable_size(p)));
    __libc_free(p);
}
}

// The pure functions are measured before the main window is made, so none of its allocations enter
// their heap peaks.
int main(int argc, char **argv)
{
    bench::PreparedApplication app("convert_bench", argc, argv);
    const int runs = bench::countArgument(argc, argv, 1, 7);
    std::printf("convert_bench: %d runs, medians; peak heap above what was in use before\n", runs);

    struct Operation
    {
        const char *name;
        double goal; // times the copy
        std::function<void(const QString &)> run;
    };
    const search::Pattern xq(QStringLiteral("xq"), {});
    const search::Pattern last(QStringLiteral("\\end{document}"), {});
    const std::vector<Operation> operations = {
        {"español a TeX", 10,
         [](const QString &t) { sink = sink + convert::spanishToTex(t).size(); }},
        {"TeX a texto llano", 10,
         [](const QString &t) { sink = sink + convert::texToPlain(t).size(); }},
        {"coma decimal", 10,
         [](const QString &t) { sink = sink + convert::decimalComma(t).size(); }},
        {"Todas (xq por \\mbox{})", 20,
         [&](const QString &t) {
             // The replacement yields a list of changes; building the new text from them is timed
             // too.
             const search::Replaced r =
                 search::replaceForward(t, 0, xq, xq, QStringLiteral("\\mbox{}"));
             sink = sink + convert::applied(t, r.changes).size();
         }},
        {"búsqueda (al final)", 10,
         [&](const QString &t) {
             sink = sink + last.findIn(t, 0).value_or(search::Occurrence{}).start;
         }},
    };

    // First index the operation, second the size: [i][0] is 1 MB and [i][1] is 5 MB, an order the
    // scale figures below rely on.
    std::vector<std::vector<Figure>> figures(operations.size());
    std::vector<Figure> copies;
    QString big;
    for (const qsizetype mb : {1, 5}) {
        const QString text = document(mb << 20);
        if (mb == 5)
            big = text;
        qsizetype accents = 0;
        for (const QChar c : text)
            accents += QStringView(u"áéíóúñ¿¡").contains(c);
        std::printf("\n%lld MB: %lld caracteres, %lld letras con acento, %lld \"xq\"\n",
                    static_cast<long long>(mb), static_cast<long long>(text.size()),
                    static_cast<long long>(accents),
                    static_cast<long long>(text.count(QStringLiteral("xq"))));
        // The yardstick for the ratios: room is reserved first, so the loop never regrows the
        // string. A copy of 4 ms and an operation of 30 ms give 7.5.
        const Figure copy = measure(runs, [&] {
            QString out;
            out.reserve(text.size());
            for (const QChar c : text)
                out.append(c);
            sink = sink + out.size();
        });
        copies.push_back(copy);
        std::printf("  %-26s %8.2f ms  %7.1f MB\n", "copia (bucle simple)", copy.ms, copy.peakMB);
        for (size_t i = 0; i < operations.size(); ++i) {
            const Figure f = measure(runs, [&] { operations[i].run(text); });
            figures[i].push_back(f);
            const double ratio = f.ms / copy.ms;
            std::printf("  %-26s %8.2f ms  %7.1f MB  %5.2f x copia (meta %2.0f x: %s)\n",
                        operations[i].name, f.ms, f.peakMB, ratio, operations[i].goal,
                        bench::verdict(ratio, operations[i].goal));
        }
    }
    std::printf("\n5 MB / 1 MB (5 si es lineal; hasta 10 se tiene por lineal):\n");
    std::printf("  %-26s %5.2f\n", "copia (bucle simple)", copies[1].ms / copies[0].ms);
    for (size_t i = 0; i < operations.size(); ++i) {
        const double scale = figures[i][1].ms / figures[i][0].ms;
        std::printf("  %-26s %5.2f  %s\n", operations[i].name, scale, bench::verdict(scale, 10));
    }

    // Through the window: the menu entry and the panel's "Todas" on the 5 MB text.
    BenchDialogs dialogs;
    // Quotes the same "xq" that is typed into findField below; the two must change together.
    dialogs.allowMessage(QStringLiteral("No se hallaron más ocurrencias de \"xq\""));
    TestWindow w(bench::windowSetup(dialogs, QSize(1280, 1024)));
    bench::showMaximised(w);
    // Each conversion or replacement uses up what it looks for, so the whole text has to be put
    // back before the next run.
    auto load = [&] {
        w.editor()->setPlainText(big);
        QTextCursor c = w.editor()->textCursor();
        c.setPosition(0);
        w.editor()->setTextCursor(c);
        bench::settle();
    };
    std::printf("\npor la ventana, 5 MB:\n");
    const bench::Summary loading = bench::measure(3, [&](int) { load(); });
    std::printf("  %-26s %8.2f ms (mediana de 3; referencia)\n", "cargar el texto entero",
                loading.median);
    const bench::Summary toTex = bench::measure(3, load, [&](int) {
        w.action(QStringLiteral("CambiarcaracteresdeespaolaTeX1"))->trigger();
        // Inside the timed step, so the events the change leaves pending count as well.
        QApplication::processEvents();
    });
    std::printf("  %-26s %8.2f ms (mediana de 3)\n", "español a TeX (menú)", toTex.median);
    w.action(QStringLiteral("Reemplazar1"))->trigger();
    w.findChild<QLineEdit *>(QStringLiteral("findField"))->setText(QStringLiteral("xq"));
    w.findChild<QLineEdit *>(QStringLiteral("replaceField"))->setText(QStringLiteral("\\mbox{}"));
    QPushButton *replaceAll = w.findChild<QPushButton *>(QStringLiteral("replaceAllButton"));
    const bench::Summary all = bench::measure(3, load, [&](int) {
        replaceAll->click();
        QApplication::processEvents();
    });
    std::printf("  %-26s %8.2f ms (mediana de 3)\n", "Todas, 10.000 (panel)", all.median);
    // Reads the sum once more; the exit code is 0 unless it is exactly -1.
    return sink == -1;
}
