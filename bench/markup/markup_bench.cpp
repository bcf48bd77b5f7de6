// Markup commands on a large selection: 20 000 lines of about 40 characters (some with
// leading spaces, "\\", "%" and braces), first as pure text transformations, then through
// the main window: the selection set in the editor, the real button clicked or menu entry
// triggered, pending events processed so the editor's layout counts.
//
// Usage: markup_bench [runs, default 15] [lines, default 20000]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "markup/markup.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QTextCursor>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {

// Each markup command is timed twice over the same generated text: first as a plain function call
// on a string, then as a button click or menu action on a selection in the window. The gap between
// the two figures is what the editor and its layout add. The text cycles through four kinds of
// line by i % 4 and depends only on the line count, so runs with equal arguments work on identical
// input.
QString sampleText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        switch (i % 4) {
        case 0:
            text += QStringLiteral("  sea $x_{%1}$ la raíz de la ecuación\\\\\n").arg(i);
            break;
        case 1:
            text += QStringLiteral("{\\bf 50\\% del total} %% nota %1\n").arg(i);
            break;
        case 2:
            text += QStringLiteral("\\mbox{si y solo si} a \\\\ b %1\n").arg(i);
            break;
        default:
            text += QStringLiteral("%1 termina la línea con texto llano\n").arg(i);
            break;
        }
    }
    return text;
}

void print(const char *what, const bench::Summary &f)
{
    std::printf("  %-34s median %8.2f ms   worst %8.2f ms\n", what, f.median, f.worst);
}

} // namespace

int main(int argc, char **argv)
{
    // Constructed before the application and the window, so it is destroyed after both.
    const bench::TemporaryHome home("markup_bench");
    QApplication app(argc, argv);
    const int runs = bench::countArgument(argc, argv, 1, 15);
    const int lines = bench::countArgument(argc, argv, 2, 20000);
    const QString text = sampleText(lines);
    std::printf("markup_bench: %d lines, %lld characters, %d runs\n", lines,
                static_cast<long long>(text.size()), runs);

    std::printf("text transformations:\n");
    // Volatile, so the compiler must carry out each addition and the computed results count as
    // used.
    volatile qsizetype sink = 0;
    auto pure = [&](const char *what, const std::function<app::Edit()> &f) {
        print(what, bench::measure(runs, [&](int) { sink = sink + f().text.size(); }));
    };
    pure("align (flush left)",
         [&] { return *markup::align(text, markup::Alignment::Left, "a", "b"); });
    pure("comment", [&] { return markup::comment(text); });
    // Works on the uncommented sample, in which no line starts with a percent sign.
    pure("uncomment", [&] { return markup::uncomment(text); });
    pure("declaration (\\Large)", [&] { return markup::wrapDeclaration(text, "\\Large"); });
    // The group is joined inside the callable, so this figure includes building the input string
    // as well as removing the command.
    pure("remove command", [&] { return markup::removeCommand(u"{\\it "_qs + text + u'}'); });
    pure("display math", [&] { return markup::displayMath(text, "a", "b"); });

    BenchDialogs dialogs;
    TestWindow w(bench::windowSetup(dialogs, QSize(1024, 768)));
    w.show();
    QApplication::processEvents();

    auto selectAll = [&](const QString &content) {
        w.editor()->setPlainText(content);
        w.editor()->selectAll();
        QApplication::processEvents();
    };
    // The commands edit the document, so the text and selection are restored through a separate
    // callable; otherwise a second "comment" would start from lines already commented.
    auto window = [&](const char *what, const std::function<void()> &command,
                      const QString &content) {
        print(what, bench::measure(
                        runs, [&] { selectAll(content); },
                        [&](int) {
                            command();
                            QApplication::processEvents();
                        }));
    };
    const QString grouped = u"{\\it "_qs + text + u'}';
    std::printf("through the window (selection of the whole text):\n");
    window(
        "centre (centerButton)", [&] { w.button("centerButton")->click(); }, text);
    window(
        "comment (Comentario1)", [&] { w.action("Comentario1")->trigger(); }, text);
    window(
        "uncomment (Quitarcomentario1)", [&] { w.action("Quitarcomentario1")->trigger(); }, text);
    window(
        "bold (boldButton)", [&] { w.button("boldButton")->click(); }, text);
    window(
        "quite on {\\it ...}", [&] { w.button("removeCommandButton")->click(); }, grouped);
    window(
        "$$ (displayMathButton)", [&] { w.button("displayMathButton")->click(); }, text);
    // Sizes are never negative, so the sum cannot be -1 and the exit status is 0; the comparison
    // also reads sink one last time.
    return sink == -1;
}
