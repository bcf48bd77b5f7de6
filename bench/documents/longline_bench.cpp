// Documents of one long line in the real window: a 1 MB and a 5 MB line of LaTeX class notes
// (the notes with every line break turned into a space) opened through the file commands,
// then real keys typed in the middle and at the end of the line, every pending event
// processed after each key. Prints the open time, the time per key and what the status
// bar said. A larger size in MB may be named to try it too (a line over 8 MB is opened
// read-only, the offer to do so answered "Sí").
//
// Usage: longline_bench [keys, default 40] [further size in MB]

#include "app/ui/editor.h"
#include "benchdialogs.h"
#include "benchwindow.h"
#include "classnotes.h"
#include "statistics.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The benchmark's dialogs, answering "Sí" to the offer to open a document read-only.
class LongLineDialogs : public BenchDialogs
{
public:
    bool MessageDlg(const QString &question, bool defaultYes = true) override
    {
        if (question.endsWith(QStringLiteral("¿Desea abrirlo solo para leer?")))
            return true;
        return BenchDialogs::MessageDlg(question, defaultYes);
    }
};

// One line of notes of about that many bytes, written to path.
void writeLongLine(const QString &path, size_t bytes)
{
    std::string text = bench::classNotes(bytes, 5u, false);
    for (char &c : text)
        if (c == '\n')
            c = ' ';
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::fromStdString(text)) < 0)
        std::exit(1);
}

// Milliseconds per key for real key presses at the caret, every pending event processed.
std::vector<double> keyTimes(Editor *editor, int keys)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < keys; ++i) {
        t.start();
        QTest::keyClick(editor, i % 6 == 5 ? ' ' : char('a' + i % 26));
        QCoreApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void printKeys(const char *where, const std::vector<double> &ms)
{
    const bench::Summary s = bench::summarise(ms);
    std::printf("  %-22s mediana %8.2f ms   peor %8.2f ms   (meta < 50 ms: %s)\n", where, s.median,
                s.worst, bench::verdict(s.worst < 50));
}

void run(TestWindow &form, const QString &home, double megabytes, int keys)
{
    const QString path = home + QStringLiteral("/linea%1.tex").arg(megabytes);
    writeLongLine(path, size_t(megabytes * 1024 * 1024));
    QElapsedTimer t;
    t.start();
    form.openDocuments({path});
    const double openMs = double(t.nsecsElapsed()) / 1e6;
    bench::settle();
    const double shownMs = double(t.nsecsElapsed()) / 1e6;
    Editor *editor = form.editor();
    editor->setFocus();
    std::printf("línea de %.0f MB: abrir %.0f ms, abierta y pintada %.0f ms; solo lectura: %s\n",
                megabytes, openMs, shownMs, editor->isReadOnly() ? "sí" : "no");
    const QString said = form.findChild<QLabel *>(QStringLiteral("statusNote"))->text();
    std::printf("  barra de estado: «%s»\n", said.toUtf8().constData());
    if (editor->isReadOnly()) {
        // Read-only: a letter changes nothing, and moving through the line lays nothing out.
        for (const auto &[what, key] :
             {std::pair{"letra", Qt::Key_A}, std::pair{"Fin", Qt::Key_End},
              std::pair{"Inicio", Qt::Key_Home}}) {
            t.start();
            QTest::keyClick(editor, key);
            QCoreApplication::processEvents();
            std::printf("  %-22s %8.2f ms\n", what, double(t.nsecsElapsed()) / 1e6);
        }
        return;
    }

    if (qEnvironmentVariableIsSet("NOWRAP"))
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QTextCursor c = editor->textCursor();
    c.setPosition(editor->document()->firstBlock().length() / 2);
    editor->setTextCursor(c);
    bench::settle();
    printKeys("a mitad de la línea", keyTimes(editor, keys));
    editor->moveCursor(QTextCursor::End);
    bench::settle();
    printKeys("al final de la línea", keyTimes(editor, keys));
    t.start();
    QTest::keyClick(editor, Qt::Key_Home);
    QCoreApplication::processEvents();
    std::printf("  %-22s %8.2f ms\n", "Inicio", double(t.nsecsElapsed()) / 1e6);
    t.start();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    std::printf("  %-22s %8.2f ms\n", "Return al inicio", double(t.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::PreparedApplication app("longline_bench", argc, argv);
    const int keys = bench::countArgument(argc, argv, 1, 40);
    const int further = argc > 2 ? bench::countArgument(argc, argv, 2, 0) : 0;

    LongLineDialogs dialogs;
    TestWindow form(bench::windowSetup(dialogs));
    bench::showMaximised(form);
    bench::settle();

    for (const double mb : {1.0, 5.0})
        run(form, app.homePath(), mb, keys);
    if (further > 0)
        run(form, app.homePath(), further, keys);
    return 0;
}
