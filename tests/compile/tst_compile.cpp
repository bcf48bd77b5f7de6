// The compile rules apart from the window: the root document, latexmk's arguments and
// environment, the page count of a log, the status-bar texts and the kept options.

#include "app/options.h"
#include "compile/compile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using compile::RunResult;

namespace {

// Creates the parent folders first, since rows name files such as cap/t1.tex inside a fresh
// temporary folder. A file that cannot be opened ends the whole program through qFatal, so no test
// goes on with a document missing.
void writeText(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
}

// Handed to compile::rootDocument as its way of reading documents. A file that cannot be opened
// gives a null string, so the search sees a document without text instead of an error.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Fills in only the paths, pages and time. The exit code and the crashed, timedOut and stopped
// flags keep RunResult's defaults, and a row that needs a failure sets them on its copy.
RunResult run(int pages, qint64 ms)
{
    RunResult r;
    r.rootFile = QStringLiteral("/t/hoja.tex");
    r.pdfPath = QStringLiteral("/t/hoja.pdf");
    r.pages = pages;
    r.elapsedMs = ms;
    return r;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data: these fill the table for
// the slot of the same name, which then runs once per row. No test here starts a TeX program;
// files go to temporary folders.
class TestCompile : public QObject
{
    Q_OBJECT
private slots:
    void rootDocument_data();
    void rootDocument();
    void includedFiles();
    void arguments_data();
    void arguments();
    void environment();
    void pages_data();
    void pages();
    void statusTexts_data();
    void statusTexts();
    void missingPrograms();
    void optionsKept();
};

// Each row: files "name=text" written in a folder, the open documents, the current one and
// the root expected.
void TestCompile::rootDocument_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("root");

    // Inputs cap without its extension, so the rows that use this text also need the name
    // completed to cap.tex.
    const QString main = QStringLiteral("main.tex=\\documentclass{article}\n\\begin{document}\n"
                                        "\\input{cap}\n\\end{document}\n");
    // main.tex inputs cap.tex here too, yet a document with a class of its own is its own root.
    QTest::newRow("its own class")
        << QStringList{main, "cap.tex=\\documentclass{article}"} << QStringList{} << "cap.tex"
        << "cap.tex";
    QTest::newRow("a file of the folder inputs it")
        << QStringList{main, "cap.tex=Texto."} << QStringList{} << "cap.tex"
        << "main.tex";
    QTest::newRow("the magic line wins over the class")
        << QStringList{"main.tex=\\documentclass{article}",
                       "otro.tex=% !TEX root = main.tex\n\\documentclass{book}"}
        << QStringList{} << "otro.tex"
        << "main.tex";
    // The name in the magic line is taken from the folder of the file that holds it: ../tesis seen
    // from cap/ is tesis beside cap/, and .tex is added. The spelling also differs from the row
    // above: no space after the percent sign, and TeX in mixed case.
    QTest::newRow("the magic line without extension, in a subfolder")
        << QStringList{"tesis.tex=\\documentclass{book}", "cap/t1.tex=%!TeX root=../tesis\nA"}
        << QStringList{} << "cap/t1.tex"
        << "tesis.tex";
    // libro.tex lies outside the folder of tema1.tex, so it is passed as an open document. Its
    // \include path counts from libro.tex's own folder.
    QTest::newRow("an open document in the folder above includes it")
        << QStringList{"libro.tex=\\documentclass{book}\n\\include{cap/tema1}",
                       "cap/tema1.tex=Tema."}
        << QStringList{"libro.tex"} << "cap/tema1.tex"
        << "libro.tex";
    QTest::newRow("a commented input does not count")
        << QStringList{"main.tex=\\documentclass{article}\n%\\input{cap}", "cap.tex=Texto."}
        << QStringList{} << "cap.tex"
        << "cap.tex";
    QTest::newRow("includegraphics is no include")
        << QStringList{"main.tex=\\documentclass{article}\n\\includegraphics{cap}",
                       "cap.tex=Texto."}
        << QStringList{} << "cap.tex"
        << "cap.tex";
    QTest::newRow("input without braces")
        << QStringList{"main.tex=\\documentclass{article}\n\\input cap\n", "cap.tex=Texto."}
        << QStringList{} << "cap.tex"
        << "main.tex";
    // The search climbs more than one step: sub.tex is input by cap.tex, which main.tex inputs in
    // turn.
    QTest::newRow("up a chain of inputs")
        << QStringList{main, "cap.tex=\\input{sub}", "sub.tex=Texto."} << QStringList{} << "sub.tex"
        << "main.tex";
    QTest::newRow("an includer without a class of its own (the macros give it)")
        << QStringList{"hoja.tex=\\input{macro}\n\\input{preguntas}", "preguntas.tex=1."}
        << QStringList{} << "preguntas.tex"
        << "hoja.tex";
    // From a.tex the search reaches b.tex, whose only includer is a.tex again. It must stop there
    // and give b.tex, the last new file, instead of going round for ever.
    QTest::newRow("two files that input each other end")
        << QStringList{"a.tex=\\input{b}", "b.tex=\\input{a}"} << QStringList{} << "a.tex"
        << "b.tex";
    QTest::newRow("nobody includes it")
        << QStringList{"suelto.tex=Texto.", "otro.tex=\\input{x}"} << QStringList{} << "suelto.tex"
        << "suelto.tex";
}

void TestCompile::rootDocument()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, open);
    QFETCH(QString, current);
    QFETCH(QString, root);
    QTemporaryDir dir;
    for (const QString &file : files) {
        // Splits at the first equals sign only, so one inside the text, as in "% !TEX root =
        // main.tex", stays part of the document.
        const qsizetype eq = file.indexOf(u'=');
        writeText(dir.filePath(file.left(eq)), file.mid(eq + 1));
    }
    QStringList openPaths;
    for (const QString &o : open)
        openPaths += dir.filePath(o);
    QCOMPARE(compile::rootDocument(dir.filePath(current), openPaths, readText), dir.filePath(root));
}

void TestCompile::includedFiles()
{
    QTemporaryDir dir;
    // The one file written here. The others are expected in the list although they do not exist.
    writeText(dir.filePath("datos.csv.tex"), "x");
    // The percent sign before tres opens a comment, so tres is left out; the escaped one before
    // cinco is plain text, so cinco counts. datos.csv still gets .tex after its dot, dos.tex does
    // not get it twice, and the absolute path is not joined to the folder.
    const QString text =
        QStringLiteral("\\input{uno}\n\\include{cap/dos.tex} % \\input{tres}\n"
                       "\\input{/abs/cuatro}\\input{datos.csv}\\% \\input{cinco}\n");
    QCOMPARE(compile::includedFiles(text, dir.path()),
             (QStringList{dir.filePath("uno.tex"), dir.filePath("cap/dos.tex"), "/abs/cuatro.tex",
                          dir.filePath("datos.csv.tex"), dir.filePath("cinco.tex")}));
}

void TestCompile::arguments_data()
{
    QTest::addColumn<app::TexEngine>("engine");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("outDir");
    QTest::addColumn<QStringList>("expected");
    const QStringList common{"-interaction=nonstopmode", "-file-line-error", "-synctex=1"};
    QTest::newRow("pdfLaTeX") << app::TexEngine::PdfLatex << "hoja.tex" << false << QString()
                              << QStringList{"-pdf"} + common + QStringList{"hoja.tex"};
    // A forced run adds -g just before the file name. The space and the dollar sign need no
    // quoting, because the name is one element of the list.
    QTest::newRow("XeLaTeX, text changed")
        << app::TexEngine::XeLatex << "mi hoja $.tex" << true << QString()
        << QStringList{"-xelatex"} + common + QStringList{"-g", "mi hoja $.tex"};
    QTest::newRow("LuaLaTeX into another folder")
        << app::TexEngine::LuaLatex << "hoja.tex" << false << "/datos/compilados/x"
        << QStringList{"-lualatex"} + common +
               QStringList{"-outdir=/datos/compilados/x", "hoja.tex"};
    // The leading ./ keeps latexmk from reading the name as its option -g.
    QTest::newRow("a name like an option")
        << app::TexEngine::PdfLatex << "-g.tex" << false << QString()
        << QStringList{"-pdf"} + common + QStringList{"./-g.tex"};
}

void TestCompile::arguments()
{
    QFETCH(app::TexEngine, engine);
    QFETCH(QString, file);
    QFETCH(bool, force);
    QFETCH(QString, outDir);
    QFETCH(QStringList, expected);
    QCOMPARE(compile::latexmkArguments(engine, file, force, outDir), expected);
}

void TestCompile::environment()
{
    QProcessEnvironment base;
    base.insert("PATH", "/usr/bin");
    QProcessEnvironment env = compile::compileEnvironment(base, {});
    // TeX normally breaks log lines at 79 characters; the high limit keeps long paths and messages
    // whole.
    QCOMPARE(env.value("max_print_line"), u"10000"_qs);
    QCOMPARE(env.value("PATH"), u"/usr/bin"_qs);
    QVERIFY(!env.contains("TEXINPUTS")); // TeX's own search path, untouched
    // The folders after TeX's own path (the empty entry), so the user's files win.
    env = compile::compileEnvironment(base, {"/z/macros", "/z/otras"});
    QCOMPARE(env.value("TEXINPUTS"), u":/z/macros:/z/otras"_qs);
    // The user's value already ends in a colon, and the separator is still added. The doubled
    // colon leaves an empty entry, which stands for TeX's own path, between the user's folders and
    // the added one.
    base.insert("TEXINPUTS", ".:/mio//:");
    env = compile::compileEnvironment(base, {"/z/macros"});
    QCOMPARE(env.value("TEXINPUTS"), u".:/mio//::/z/macros"_qs);
}

void TestCompile::pages_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("pages");
    QTest::newRow("three") << "x\nOutput written on hoja.pdf (3 pages, 34567 bytes).\n" << 3;
    // The singular "page" must match as well, and spaces, slashes or a dollar sign in the path
    // must not upset the search.
    QTest::newRow("one") << "Output written on /a b/$/hoja.pdf (1 page, 9 bytes).\n" << 1;
    QTest::newRow("the last run counts")
        << "Output written on h.pdf (1 page, 9 bytes).\nOutput written on h.pdf (12 pages, 9 "
           "bytes).\n"
        << 12;
    QTest::newRow("no output") << "No pages of output.\n" << 0;
}

void TestCompile::pages()
{
    QFETCH(QString, log);
    QFETCH(int, pages);
    QCOMPARE(compile::pagesFromLog(log), pages);
}

void TestCompile::statusTexts_data()
{
    QTest::addColumn<RunResult>("run");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("text");
    QTest::newRow("pages") << run(3, 812) << 0 << 0 << "hoja.pdf: 3 páginas, 0,8 s";
    // 1250 ms lies exactly between 1,2 and 1,3 s and is rounded up. The decimal sign is a comma.
    QTest::newRow("one page, a warning")
        << run(1, 1250) << 0 << 1 << "hoja.pdf: 1 página, 1,3 s; 1 aviso";
    RunResult failed = run(0, 900);
    failed.exitCode = 12;
    QTest::newRow("errors") << failed << 2 << 1 << "2 errores, 1 aviso";
    QTest::newRow("one error") << failed << 1 << 3 << "1 error, 3 avisos";
    // The exit code appears only when no errors were counted; the two rows above have the same
    // code 12 and show the counts instead.
    QTest::newRow("failed without errors counted")
        << failed << 0 << 0 << "La compilación de hoja.tex falló (código 12): vea el registro.";
    RunResult timedOut = run(0, 2000);
    timedOut.timedOut = true;
    QTest::newRow("time limit") << timedOut << 0 << 0
                                << "Compilación de hoja.tex detenida: pasó el límite de 60 s "
                                   "(¿el documento no termina nunca?).";
    RunResult stopped = run(0, 2000);
    stopped.stopped = true;
    QTest::newRow("stopped") << stopped << 0 << 0 << "Compilación de hoja.tex detenida.";
    // Five pages were written before the crash, and they must not turn the text into that of a
    // finished document.
    RunResult crashed = run(5, 2000);
    crashed.crashed = true;
    QTest::newRow("crashed, never a success")
        << crashed << 0 << 0
        << "La compilación de hoja.tex terminó de forma anormal: latexmk o TeX se cerró sin "
           "acabar. Vea el registro.";
}

void TestCompile::statusTexts()
{
    // This local hides the helper function run, which cannot be called in this test.
    QFETCH(RunResult, run);
    QFETCH(int, errors);
    QFETCH(int, warnings);
    QFETCH(QString, text);
    QCOMPARE(compile::finishedText(run, errors, warnings, 60), text);
    QCOMPARE(run.succeeded(), !run.crashed && !run.timedOut && !run.stopped && run.exitCode == 0);
    // The running text cuts to whole seconds, 3999 ms giving 3 s, whereas the finished text rounds
    // to tenths.
    QCOMPARE(compile::runningText("/a/hoja.tex", 3999), u"Compilando hoja.tex… 3 s"_qs);
}

void TestCompile::missingPrograms()
{
    const QString one = compile::missingProgramsMessage({"latexmk"}, app::TexEngine::PdfLatex);
    QVERIFY2(one.startsWith(u"Para compilar hace falta el programa «latexmk», que no está "
                            u"instalado."_qs),
             qPrintable(one));
    QVERIFY(one.contains(u"sudo apt-get install latexmk texlive-latex-base "
                         u"texlive-latex-recommended texlive-latex-extra texlive-lang-spanish "
                         u"lmodern"_qs));
    const QString two =
        compile::missingProgramsMessage({"latexmk", "xelatex"}, app::TexEngine::XeLatex);
    QVERIFY(two.contains(u"los programas «latexmk» y «xelatex», que no están instalados"_qs));
    // The engine's own package comes after the common ones, so checking the end of the message is
    // enough.
    QVERIFY(two.endsWith(u" lmodern texlive-xetex"_qs));
    QVERIFY(compile::missingProgramsMessage({"lualatex"}, app::TexEngine::LuaLatex)
                .endsWith(u" texlive-luatex"_qs));
}

void TestCompile::optionsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vista.ini");
    {
        // This object is gone before the next one loads, so what the second finds can only come
        // from the file. No save is called: the setters must bring the values there.
        app::Options o;
        o.load(path);
        QCOMPARE(o.texEngine(), app::TexEngine::PdfLatex);
        QCOMPARE(o.compileSeconds(), 60);
        QVERIFY(o.setTexEngine(app::TexEngine::LuaLatex));
        QVERIFY(o.setCompileSeconds(0)); // bounded
        QCOMPARE(o.compileSeconds(), 1);
        QVERIFY(o.setCompileSeconds(90));
    }
    app::Options o;
    int changes = 0;
    // Connected before the load, so that a load changing both engine and limit can be seen to
    // signal once, not twice.
    connect(&o, &app::Options::compileChanged, &o, [&] { ++changes; });
    o.load(path);
    QCOMPARE(o.texEngine(), app::TexEngine::LuaLatex);
    QCOMPARE(o.compileSeconds(), 90);
    QCOMPARE(changes, 1);
    // A value out of its range or of another kind falls back to its default alone.
    {
        // QSettings writes its changes at the latest when destroyed, so the block must close
        // before the file is loaded again.
        QSettings s(path, QSettings::IniFormat);
        s.setValue("Compilar/LimiteSegundos", "mucho");
    }
    o.load(path);
    QCOMPARE(o.texEngine(), app::TexEngine::LuaLatex);
    QCOMPARE(o.compileSeconds(), 60);
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue("Compilar/Motor", "troff");
        // A limit too large in the file gives the default 60, not the nearest bound, unlike the
        // setter, which turned 0 into 1. The object held LuaLaTeX until now, so the unknown engine
        // must reset it, not leave it as it was.
        s.setValue("Compilar/LimiteSegundos", 99999);
    }
    o.load(path);
    QCOMPARE(o.texEngine(), app::TexEngine::PdfLatex);
    QCOMPARE(o.compileSeconds(), 60);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestCompile)
#include "tst_compile.moc"
