// The log's messages, read from logs that pdfLaTeX really wrote: one small faulty document
// per kind of mistake, mistakes inside \input files too (beside the root, in a subfolder and
// in "../"), and logs kept as fixtures.

#include "compile/logparser.h"
#include "texrun.h"

#include <QTest>

using compile::LogMessage;
using compile::LogReport;
using compile::MessageKind;
using Files = QMap<QString, QString>;

namespace {

const QString head = QStringLiteral("\\documentclass{article}\n\\begin{document}\n");
// Each body has to end in a line break of its own before this is joined, or \end{document} lands
// on the body's last line.
const QString tail = QStringLiteral("\\end{document}\n");

// The first top-level message of that kind whose text holds text; null when none.
const LogMessage *find(const LogReport &r, MessageKind kind, const QString &text)
{
    // Only the top-level list is searched, not the followOns of a message. The pointer returned
    // points into r, so the report must outlive it.
    for (const LogMessage &m : r.messages)
        if (m.kind == kind && m.text.contains(text))
            return &m;
    return nullptr;
}

// Lists the whole report for a failed check, one message a line, with the kind as its number. Text
// and explanation go into one arg() call, which fills both places in a single pass, so a "%" and
// digit inside TeX's text is not taken for a place to fill.
QString describe(const LogReport &r)
{
    QStringList lines;
    for (const LogMessage &m : r.messages)
        lines << QStringLiteral("%1 %2:%3 %4 | %5")
                     .arg(int(m.kind))
                     .arg(m.file)
                     .arg(m.line)
                     .arg(m.text, m.explanation);
    return lines.join(u'\n');
}

QString fixture(const QString &name)
{
    // A fixture that is not found gives an empty path, so open() fails and the program ends in
    // qFatal. QVERIFY cannot serve here, since it returns without a value and this function must
    // return a string.
    QFile f(QFINDTESTDATA(QStringLiteral("fixtures/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Checks the log parser from TeX's own output to the finished report. A live test hands small
// sources to TexRun, feeds its log text to parseLog and looks up a message by kind and text; the
// kept-log tests start from a fixture instead and compare the report directly. Each test makes its
// own run or reads its own log, so the tests share no state and need no order among themselves.
// The resolve test stands apart: it only turns the file names a log uses into full paths.
class TestLogParser : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the other tests, and a failure here keeps them from running.
    // Without pdflatex there is thus one clear message instead of a failure in every row.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            QFAIL("pdflatex is needed: install texlive-latex-base");
    }

    // Each row is a set of sources, keyed by path relative to the root's folder, and the one
    // message looked for in the log. Other messages may come with it, since the test searches the
    // report and does not count it.
    void oneMistake_data()
    {
        QTest::addColumn<Files>("files");
        // The kind travels as a plain int, and oneMistake() turns it back into a MessageKind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // what TeX's message holds
        QTest::addColumn<QString>("file"); // as the log names it
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("explains"); // what the Spanish explanation holds

        const int error = int(MessageKind::Error), warning = int(MessageKind::Warning),
                  box = int(MessageKind::BoxNote);
        QTest::newRow("undefined command")
            << Files{{"main.tex", head + "Uno\n\nPregunta \\foo{x} y \\bar.\n" + tail}} << error
            << "Undefined control sequence"
            << "./main.tex" << 5 << "El comando \\foo no está";
        QTest::newRow("undefined command in an \\input file")
            << Files{{"main.tex", head + "\\input{preguntas}\n" + tail},
                     {"preguntas.tex", "Una (con paréntesis\n\n\\enunciado{dos}\n"}}
            << error << "Undefined control sequence"
            << "./preguntas.tex" << 3 << "El comando \\enunciado no está";
        QTest::newRow("missing dollar in a subfolder")
            << Files{{"main.tex", head + "Hola.\n\\input{cap/tema1}\n" + tail},
                     {"cap/tema1.tex", "Tema\n\nSea a_1 el primero\n\nfin\n"}}
            << error << "Missing $ inserted"
            << "./cap/tema1.tex" << 3 << "Falta un $";
        QTest::newRow("missing closing brace")
            << Files{{"main.tex", head + "Uno\n$x^{2$ y\n" + tail}} << error << "Missing } inserted"
            << "./main.tex" << 4 << "Falta una llave de cierre";
        QTest::newRow("extra brace in ../")
            << Files{{"main.tex", head + "\\input{../comun/macros}\n" + tail},
                     {"../comun/macros.tex", "Uno\n\\textbf{a}}\n"}}
            << error << "Too many }'s"
            << "../comun/macros.tex" << 2 << "Sobra una llave";
        QTest::newRow("runaway argument")
            << Files{{"main.tex", "\\documentclass{article}\n\\newcommand*{\\negrita}[1]{#1}\n"
                                  "\\begin{document}\n\\negrita{abierto\n\nfin}\n" +
                                      tail}}
            << error << "Paragraph ended before \\negrita"
            << "./main.tex" << 5 << "Un argumento no se cerró";
        QTest::newRow("file not found")
            << Files{{"main.tex", head + "Uno\n\n\\input{macro}\n" + tail}} << error
            << "File `macro.tex' not found"
            << "./main.tex" << 5 << "«macro.tex»";
        QTest::newRow("undefined reference in a subfolder")
            << Files{{"main.tex", head + "\\input{cap/tema1}\n" + tail},
                     {"cap/tema1.tex", "Tema\n\nVer \\ref{zz}.\n"}}
            << warning << "Reference `zz'"
            << "./cap/tema1.tex" << 3 << "La referencia «zz»";
        QTest::newRow("undefined citation")
            << Files{{"main.tex", head + "Uno\n\\cite{nadie}\n" + tail}} << warning
            << "Citation `nadie'"
            << "./main.tex" << 4 << "La cita «nadie»";
        // On a first run there is no .aux file yet, so the label counts as changed and LaTeX asks
        // for another run. That warning names no input line, which the report gives as 0.
        QTest::newRow("rerun needed")
            << Files{{"main.tex", head + "\\section{A}\\label{a}\nVer \\ref{a}.\n" + tail}}
            << warning << "Rerun to get cross-references right"
            << "./main.tex" << 0 << "compile otra vez";
        QTest::newRow("overfull box in an \\input file")
            << Files{{"main.tex", head + "\\input{preguntas}\n" + tail},
                     {"preguntas.tex", "Uno\n\\hbox to 10pt{mucho (texto que no cabe}\n"}}
            << box << "Overfull \\hbox"
            << "./preguntas.tex" << 2 << "sobresale del margen";
        // The single space between "a" and "b" would have to stretch over almost the whole 100pt,
        // which TeX reports as underfull.
        QTest::newRow("underfull box")
            << Files{{"main.tex", head + "Uno\n\n\\hbox to 100pt{a b}\n" + tail}} << box
            << "Underfull \\hbox"
            << "./main.tex" << 5 << "demasiado espacio";
        // A box's text with an unclosed parenthesis, in a file that closes before the
        // warning: the warning still belongs to the root.
        QTest::newRow("warning after a file whose box text opens a parenthesis")
            << Files{{"main.tex", head + "\\input{preguntas}\nVer \\ref{b}.\n" + tail},
                     {"preguntas.tex", "\\hbox to 10pt{(a(b(c mucho texto}\n"}}
            << warning << "Reference `b'"
            << "./main.tex" << 4 << "La referencia «b»";
        QTest::newRow("warning after an error whose source line opens a parenthesis")
            << Files{{"main.tex", head + "\\input{cap/tema1}\nVer \\ref{c}.\n" + tail},
                     {"cap/tema1.tex", "(abre \\foo y (otra\n"}}
            << warning << "Reference `c'"
            << "./main.tex" << 4 << "La referencia «c»";
    }

    // A file read by its full path, in a folder whose name has a space: TeX names it
    // unquoted, and the warnings inside it still belong to it.
    void fullPathWithASpace()
    {
        TexRun run;
        // The root is compiled in a folder below run.dir, so the key "../mi carpeta/x.tex" puts
        // the file here.
        const QString folder = run.dir.path() + QStringLiteral("/mi carpeta");
        // The quotes inside \input keep the path with its space together as one name.
        QVERIFY(run.compile({{"../mi carpeta/x.tex", "Uno \\foo\n\nVer \\ref{q}.\n"},
                             {"main.tex", head + "\\input{\"" + folder + "/x\"}\n" + tail}},
                            QStringLiteral("main.tex")));
        const LogReport r = compile::parseLog(run.logText());
        const LogMessage *error = find(r, MessageKind::Error, QStringLiteral("Undefined"));
        QVERIFY2(error, qPrintable(describe(r)));
        QCOMPARE(error->file, folder + QStringLiteral("/x.tex"));
        QCOMPARE(error->line, 1);
        // This warning comes after the error in the same file, so it also shows that the parser
        // still knows the current file once an error has been read.
        const LogMessage *warning = find(r, MessageKind::Warning, QStringLiteral("`q'"));
        QVERIFY2(warning, qPrintable(describe(r)));
        QCOMPARE(warning->file, folder + QStringLiteral("/x.tex"));
        QCOMPARE(warning->line, 3);
    }

    void oneMistake()
    {
        QFETCH(Files, files);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, explains);
        TexRun run;
        // True is expected although the documents are faulty on purpose, so the result says
        // nothing about errors in the source.
        QVERIFY(run.compile(files, QStringLiteral("main.tex")));
        const LogReport r = compile::parseLog(run.logText());
        const LogMessage *m = find(r, MessageKind(kind), text);
        QVERIFY2(m, qPrintable(describe(r)));
        QCOMPARE(m->file, file);
        QCOMPARE(m->line, line);
        QVERIFY2(m->explanation.contains(explains), qPrintable(m->explanation));
        // The errors come first.
        bool others = false;
        for (const LogMessage &each : r.messages) {
            // Stays true from the first message that is not an error; an error met after that
            // fails the check below.
            others = others || each.kind != MessageKind::Error;
            QVERIFY(!(others && each.kind == MessageKind::Error));
        }
    }

    // The errors a missing "$" sets off are listed under it, and counted once.
    void missingDollarFollowOns()
    {
        TexRun run;
        QVERIFY(run.compile({{"main.tex", head +
                                              "Sea a_1 y b^2 el resto\nde texto.\n\nOtro "
                                              "\\foo.\n" +
                                              tail}},
                            QStringLiteral("main.tex")));
        const LogReport r = compile::parseLog(run.logText());
        QCOMPARE(r.errors, 2);
        QCOMPARE(r.messages.at(0).text, QStringLiteral("Missing $ inserted."));
        QCOMPARE(r.messages.at(0).line, 3);
        QCOMPARE(r.messages.at(0).followOns.size(), 1);
        QCOMPARE(r.messages.at(0).followOns.at(0).line, 5);
        QVERIFY(r.messages.at(1).text.contains(u"Undefined control sequence"));
        QCOMPARE(r.messages.at(1).line, 6);
    }

    void counts()
    {
        TexRun run;
        QVERIFY(run.compile({{"main.tex", head +
                                              "Uno \\ref{a} \\cite{b}\n\\newpage Dos\n"
                                              "\\newpage Tres \\foo\n" +
                                              tail}},
                            QStringLiteral("main.tex")));
        const LogReport r = compile::parseLog(run.logText());
        QCOMPARE(r.errors, 1);
        QCOMPARE(r.warnings, 3); // the reference, the citation, "There were undefined ..."
        QCOMPARE(r.boxNotes, 0);
        // Two \newpage commands make three pages, and the error on the last one does not lose the
        // count.
        QCOMPARE(r.pages, 3);
    }

    // A worksheet with mistakes in three files, its log kept: every message in its place.
    void keptWorksheetLog()
    {
        const LogReport r = compile::parseLog(fixture(QStringLiteral("worksheet.log")));
        QStringList got;
        for (const LogMessage &m : r.messages)
            got << QStringLiteral("%1 %2:%3").arg(int(m.kind)).arg(m.file).arg(m.line);
        // Kind, file and line, where 0 is an error, 1 a warning and 2 a box note. After the errors
        // the other kinds stay mixed: the box note stands between warnings.
        const QStringList expected = {
            "0 ./preguntas.tex:1", // \foo
            "0 ./cap/tema1.tex:4", // Missing $
            "0 ./main.tex:6",      // the runaway \textbf of ../comun/macros.tex
            "0 ./main.tex:10",     // Missing $
            "1 ./cap/tema1.tex:3", // Reference `zz'
            "1 ./main.tex:7",      // Reference `nada'
            "1 ./main.tex:7",      // Citation `nadie'
            "2 ./main.tex:8",      // Overfull \hbox
            "1 ./main.tex:0",      // There were undefined references
        };
        // Must come before the at() calls below: a failed comparison leaves the test, so indexes 0
        // and 2 are in range when they are reached.
        QCOMPARE(got, expected);
        QCOMPARE(r.pages, 1);
        QVERIFY(r.messages.at(0).explanation.contains(u"\\foo"));
        QVERIFY(r.messages.at(2).explanation.contains(u"Un argumento no se cerró"));
    }

    // A root in a folder whose name has a space, stopped by a missing file.
    void keptMissingFileLog()
    {
        const LogReport r = compile::parseLog(fixture(QStringLiteral("missingfile.log")));
        QCOMPARE(r.errors, 1);
        QCOMPARE(r.messages.size(), 1);
        const LogMessage &m = r.messages.at(0);
        // The text is compared whole: it keeps "LaTeX Error:" but not the file and line, which
        // have fields of their own.
        QCOMPARE(m.text, QStringLiteral("LaTeX Error: File `macro.tex' not found."));
        QCOMPARE(m.file, QStringLiteral("./main.tex"));
        QCOMPARE(m.line, 5);
        // The run stopped before any PDF was written, so the log has no page count; -1 stands for
        // that.
        QCOMPARE(r.pages, -1);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("full");
        QTest::newRow("beside") << "./preguntas.tex"
                                << "/h/doc/preguntas.tex";
        QTest::newRow("subfolder") << "./cap/tema1.tex"
                                   << "/h/doc/cap/tema1.tex";
        QTest::newRow("above") << "../comun/macros.tex"
                               << "/h/comun/macros.tex";
        QTest::newRow("absolute") << "/usr/share/x.sty"
                                  << "/usr/share/x.sty";
        // A message with no file must stay without one, not turn into the root's folder.
        QTest::newRow("none") << ""
                              << "";
    }
    void resolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, full);
        // Relative names start from the root's folder, /h/doc, and come out with "." and ".."
        // worked out: "../comun/macros.tex" gives /h/comun/macros.tex.
        QCOMPARE(compile::resolveLogFile(QStringLiteral("/h/doc/main.tex"), name), full);
    }
};

// No widgets are used, so the program runs without a display. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestLogParser)
#include "tst_logparser.moc"
