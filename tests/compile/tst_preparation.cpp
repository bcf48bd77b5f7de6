// What a compile finds ready besides the user's files, checked by really compiling with
// latexmk: Zembra's macro.tex, setbmp.tex and setwmf.tex, the pictures converted for
// pdfLaTeX into the data folder's cache, and the notes on what no PDF shows. The documents
// are the ones the editor's own commands write, typed through the real window.

#include "app/platform/textfile.h"
#include "app/ui/editor.h"
#include "compile/preparation.h"
#include "support/formfixture.h"
#include "support/picturefiles.h"
#include "support/testwindow.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

struct TexRun
{
    bool finished = false;
    int exitCode = -1;
    QString log;    // the root's .log
    QString output; // latexmk's own output
    bool pdf = false;
};

// latexmk on the root, as a compile runs it: TEXINPUTS with the prepared folders after
// TeX's own path, a home of the test's, the log lines unwrapped.
TexRun runLatexmk(const QString &root, const QStringList &folders, const QString &home,
                  const QString &engine = QStringLiteral("-pdf"), bool forceRun = false)
{
    const QFileInfo info(root);
    QProcess p;
    p.setWorkingDirectory(info.absolutePath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TEXINPUTS"), compile::texInputsValue(folders));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("max_print_line"), QStringLiteral("10000"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{engine, QStringLiteral("-interaction=nonstopmode"),
                     QStringLiteral("-file-line-error")};
    if (forceRun)
        args += QStringLiteral("-g");
    p.start(QStringLiteral("latexmk"), args + QStringList{info.fileName()});
    TexRun run;
    if (!p.waitForStarted(10000)) {
        run.output = QStringLiteral("latexmk could not be started: install it (README)");
        return run;
    }
    run.finished = p.waitForFinished(180000);
    run.exitCode = p.exitCode();
    run.output = QString::fromLocal8Bit(p.readAll());
    const QString base = info.absolutePath() + u'/' + info.completeBaseName();
    QFile log(base + QStringLiteral(".log"));
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll());
    run.pdf = QFileInfo(base + QStringLiteral(".pdf")).size() > 0;
    return run;
}

#define VERIFY_COMPILED(run)                                                                       \
    QVERIFY2((run).finished && (run).exitCode == 0 && (run).pdf,                                   \
             qPrintable((run).output + QStringLiteral("\n----\n") + (run).log.right(3000)))

void writeText(const QString &path, const QString &text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(platform::writeTextFile(path, text, platform::TextFormat{}).isEmpty());
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder with its bytes and time, to show that nothing was changed.
QStringList snapshot(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << f.filePath() + u' ' + QString::number(f.lastModified().toMSecsSinceEpoch()) + u' ' +
                   QString::fromLatin1(bytesOf(f.filePath()).toHex());
    }
    out.sort();
    return out;
}

const char svgText[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">\n"
                       "<rect x=\"5\" y=\"5\" width=\"90\" height=\"40\" fill=\"#336699\"/>"
                       "</svg>\n";

} // namespace

class TestPreparation : public QObject
{
    Q_OBJECT
private slots:
    void newDocumentFromTheWindowCompiles();
    void macrosInTheWaysTheyAreUsed_data();
    void macrosInTheWaysTheyAreUsed();
    void convertedPictureReusedAndRefreshed();
    void metafileCompiles();
    void svgConvertedToPdf();
    void notesOnPicturesNoPdfShows();
    void picturesOfEveryIncludedFileOnce();
    void macroFolderRewrittenWhenItDiffers();
    void texInputsPutTexsOwnPathFirst_data();
    void texInputsPutTexsOwnPathFirst();
};

// A new document with the initial commands, a formula made by the "$" button and a bitmap
// inserted by "Gráfica desde archivo", in a folder whose name holds blanks and an accent,
// compiles with no file of the user's own.
void TestPreparation::newDocumentFromTheWindowCompiles()
{
    FormFixture f;
    const QString folder = f.home.path() + QStringLiteral("/Hoja de práctica");
    QVERIFY(QDir().mkpath(folder));
    const QString picture = folder + QStringLiteral("/casa azul.bmp");
    writeBitmap(picture, 100, 50, Qt::blue);

    f.dialogs.answerMessageDlg(true); // the initial commands
    QTest::mouseClick(f.form->button("newButton"), Qt::LeftButton);
    Editor *editor = f.form->editor(); // the new document's
    QCOMPARE(editor->toPlainText(),
             QStringLiteral("\\input{macro}\n%\\begin{document}\n\\end{document}"));
    // A line of text before \end{document}.
    QTextCursor c(editor->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(c);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("Área: "));
    QTest::mouseClick(f.form->button("inlineMathButton"), Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("x^2+1"));
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Return);
    f.dialogs.answerOpenFile(picture);
    f.dialogs.answerInputBox(std::nullopt); // the suggested width and height
    f.dialogs.answerInputBox(std::nullopt);
    f.dialogs.answerMessageDlg(true); // centred
    f.form->action(QStringLiteral("Dibujo1"))->trigger();

    const QString text = editor->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("\\input{macro} \\input{setbmp}\n%\\begin{document}\n"
                                            "Área: \\mate{x^2+1}\n\\centerbmp{2.5cm}{1.25cm}{")),
             qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("\n\\end{document}")));
    const QString root = folder + QStringLiteral("/hoja.tex");
    writeText(root, text);

    const compile::Preparation prepared = compile::prepareSources(root, f.form->dataFolder());
    QVERIFY(prepared.notes.isEmpty());
    QCOMPARE(prepared.pictures.size(), 1);
    QCOMPARE(prepared.pictures[0].source, picture);
    QVERIFY(!prepared.pictures[0].reused);
    QCOMPARE(QImage(prepared.pictures[0].output).pixelColor(50, 25), QColor(Qt::blue));

    QTemporaryDir home;
    const TexRun run = runLatexmk(root, prepared.texInputs, home.path());
    VERIFY_COMPILED(run);
    // The converted picture went into the PDF; no placeholder stood for it.
    QVERIFY2(run.log.contains(u'<' + QFileInfo(prepared.pictures[0].output).fileName()),
             qPrintable(run.log));
    QVERIFY(!run.log.contains(QStringLiteral("No se encontró la imagen")));
    QVERIFY(!run.log.contains(QStringLiteral("Undefined control sequence")));
}

void TestPreparation::macrosInTheWaysTheyAreUsed_data()
{
    // Files as "name" then text; a name starting "~/" is under the compile's home. The root
    // is main.tex. mustLog: a text the log must hold; pictures: how many were converted.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("mustLog");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("engine");
    const QString pdf = QStringLiteral("-pdf");
    QTest::newRow("after the user's \\documentclass")
        << QStringList{"main.tex", "\\documentclass{article} \\input{setbmp}\n\\input{macro}\n"
                                   "\\begin{document}\nHola \\mate{\\frac{1}{2}}.\n"
                                   "\\centerbmp{2cm}{1cm}{casa.bmp}\n\\end{document}\n"}
        << "<zembra-" << 1 << pdf;
    QTest::newRow("new document with \\begin{document} uncommented")
        << QStringList{"main.tex", "\\input{macro} \\input{setbmp}\n\\begin{document}\n"
                                   "Hola \\mate{x_1}.\n\\centerbmp{2cm}{1cm}{casa.bmp}\n"
                                   "\\end{document}\n"}
        << "<zembra-" << 1 << pdf;
    QTest::newRow("the user's own \\mate kept")
        << QStringList{"main.tex", "\\documentclass{article}\n\\input{macro}\n"
                                   "\\newcommand{\\mate}[1]{\\typeout{MATE-DEL-USUARIO}$#1$}\n"
                                   "\\begin{document}\n\\mate{x}\n\\end{document}\n"}
        << "MATE-DEL-USUARIO" << 0 << pdf;
    QTest::newRow("picture in an \\input file of a subfolder")
        << QStringList{"main.tex",
                       "\\documentclass{article} \\input{setwmf} \\input{setbmp}\n"
                       "\\begin{document}\n\\input{cap/tema}\n\\end{document}\n",
                       "cap/tema.tex", "Tema.\n\\centerbmp{2cm}{1cm}{cap/casa.bmp}\n"}
        << "<zembra-" << 1 << pdf;
    QTest::newRow("a user's macro.tex beside the document wins")
        << QStringList{"main.tex", "\\input{macro}\nHola\n\\end{document}\n", "macro.tex",
                       "\\documentclass{article}\\typeout{MACRO-DEL-USUARIO}\\begin{document}\n"}
        << "MACRO-DEL-USUARIO" << 0 << pdf;
    QTest::newRow("a user's macro.tex in their TeX tree wins")
        << QStringList{"main.tex", "\\input{macro}\nHola\n\\end{document}\n",
                       "~/texmf/tex/latex/propio/macro.tex",
                       "\\documentclass{article}\\typeout{MACRO-DEL-ARBOL}\\begin{document}\n"}
        << "MACRO-DEL-ARBOL" << 0 << pdf;
    for (const char *engine : {"-xelatex", "-lualatex"})
        QTest::addRow("new document under %s", engine + 1)
            << QStringList{"main.tex", "\\input{macro} \\input{setbmp}\n%\\begin{document}\n"
                                       "Sí, \\mate{\\alpha^2}.\n\\centerbmp{2cm}{1cm}{casa.bmp}\n"
                                       "\\end{document}"}
            << "<zembra-" << 1 << QString::fromLatin1(engine);
    QTest::newRow("a missing picture: a framed place and a warning")
        << QStringList{"main.tex", "\\input{macro} \\input{setbmp}\n%\\begin{document}\n"
                                   "\\centerbmp{2cm}{1cm}{falta.bmp}\n\\end{document}\n"}
        << "No se encontró la imagen falta.bmp" << 0 << pdf;
}

void TestPreparation::macrosInTheWaysTheyAreUsed()
{
    QFETCH(QStringList, files);
    QFETCH(QString, mustLog);
    QFETCH(int, pictures);
    QFETCH(QString, engine);
    QTemporaryDir work, home, data;
    const QString folder = work.path() + QStringLiteral("/doc");
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        QString name = files[i];
        name =
            name.startsWith(QLatin1String("~/")) ? home.path() + name.mid(1) : folder + u'/' + name;
        writeText(name, files[i + 1]);
    }
    writeBitmap(folder + QStringLiteral("/casa.bmp"), 40, 20, Qt::red);
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/cap")));
    writeBitmap(folder + QStringLiteral("/cap/casa.bmp"), 40, 20, Qt::green);
    const QString root = folder + QStringLiteral("/main.tex");

    const compile::Preparation prepared = compile::prepareSources(root, data.path());
    QCOMPARE(prepared.pictures.size(), pictures);
    const TexRun run = runLatexmk(root, prepared.texInputs, home.path(), engine);
    VERIFY_COMPILED(run);
    QVERIFY2(run.log.contains(mustLog), qPrintable(run.log.right(3000)));
    QVERIFY(!run.log.contains(QStringLiteral("Undefined control sequence")));
}

// A picture converted once is taken again while its path, size and time stay; a changed
// picture is converted anew, the old file goes, and the compile shows the new one.
void TestPreparation::convertedPictureReusedAndRefreshed()
{
    QTemporaryDir work, home, data;
    const QString picture = work.path() + QStringLiteral("/casa.bmp");
    writeBitmap(picture, 40, 20, Qt::red);
    const QString root = work.path() + QStringLiteral("/main.tex");
    writeText(root, QStringLiteral("\\input{macro} \\input{setbmp}\n%\\begin{document}\n"
                                   "\\centerbmp{2cm}{1cm}{casa.bmp}\n"
                                   "\\centerbmp{2cm}{1cm}{./casa.bmp}\n\\end{document}\n"));

    const compile::Preparation first = compile::prepareSources(root, data.path());
    // Two names of one file: one conversion.
    QCOMPARE(first.pictures.size(), 1);
    QVERIFY(!first.pictures[0].reused);
    const QString output = first.pictures[0].output;
    const QDateTime made = QFileInfo(output).lastModified();
    const QString index = first.texInputs.last() + u'/' + QLatin1String(compile::pictureIndexName);
    QCOMPARE(QString::fromUtf8(bytesOf(index)).count(QFileInfo(output).fileName()), 2);

    const compile::Preparation again = compile::prepareSources(root, data.path());
    QCOMPARE(again.pictures.size(), 1);
    QVERIFY(again.pictures[0].reused);
    QCOMPARE(again.pictures[0].output, output);
    QCOMPARE(QFileInfo(output).lastModified(), made);
    VERIFY_COMPILED(runLatexmk(root, again.texInputs, home.path()));

    // The same size in bytes, a later time: a new picture all the same.
    writeBitmap(picture, 40, 20, Qt::green);
    {
        QFile touch(picture);
        QVERIFY(touch.open(QIODevice::ReadWrite));
        QVERIFY(touch.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                  QFileDevice::FileModificationTime));
    }
    const compile::Preparation changed = compile::prepareSources(root, data.path());
    QCOMPARE(changed.pictures.size(), 1);
    QVERIFY(!changed.pictures[0].reused);
    QVERIFY(changed.pictures[0].output != output);
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(QImage(changed.pictures[0].output).pixelColor(20, 10), QColor(Qt::green));
    // The index of the pictures changed but kept its size, within the second of the last
    // run perhaps: latexmk may judge it unchanged, so TeX is run all the same, as a compile
    // does when the index differs.
    const TexRun run =
        runLatexmk(root, changed.texInputs, home.path(), QStringLiteral("-pdf"), true);
    VERIFY_COMPILED(run);
    QVERIFY(run.log.contains(u'<' + QFileInfo(changed.pictures[0].output).fileName()));
}

// A metafile is drawn by libwmf into a PNG that \centerwmf takes.
void TestPreparation::metafileCompiles()
{
    QTemporaryDir work, home, data;
    writeMetafile(work.path() + QStringLiteral("/plano.wmf"), 100, 50);
    const QString root = work.path() + QStringLiteral("/main.tex");
    writeText(root, QStringLiteral("\\documentclass{article} \\input{setwmf}\n\\input{macro}\n"
                                   "\\begin{document}\n\\centerwmf{2cm}{1cm}{%1/plano.wmf}\n"
                                   "\\end{document}\n")
                        .arg(work.path()));
    const compile::Preparation prepared = compile::prepareSources(root, data.path());
    QVERIFY(prepared.notes.isEmpty());
    QCOMPARE(prepared.pictures.size(), 1);
    const QImage drawn(prepared.pictures[0].output);
    QCOMPARE(drawn.size(), QSize(100, 50));
    QCOMPARE(drawn.pixelColor(drawn.rect().center()), QColor(Qt::white));
    QCOMPARE(drawn.pixelColor(0, 25), QColor(Qt::black));
    const TexRun run = runLatexmk(root, prepared.texInputs, home.path());
    VERIFY_COMPILED(run);
    QVERIFY(run.log.contains(u'<' + QFileInfo(prepared.pictures[0].output).fileName()));
}

// \includegraphics{fig/dibujo} with only fig/dibujo.svg there: a PDF of it in the cache, at
// the same relative path, found by TeX; a PDF of the user's beside it is left to be taken.
void TestPreparation::svgConvertedToPdf()
{
    QTemporaryDir work, home, data;
    QVERIFY(QDir().mkpath(work.path() + QStringLiteral("/fig")));
    QFile svg(work.path() + QStringLiteral("/fig/dibujo.svg"));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(svgText);
    svg.close();
    const QString root = work.path() + QStringLiteral("/main.tex");
    writeText(root, QStringLiteral("\\documentclass{article}\n\\usepackage{graphicx}\n"
                                   "\\begin{document}\n\\includegraphics[width=3cm]{fig/dibujo}\n"
                                   "\\end{document}\n"));
    const QStringList before = snapshot(work.path());
    const compile::Preparation prepared = compile::prepareSources(root, data.path());
    QCOMPARE(snapshot(work.path()), before); // nothing written beside the document
    QVERIFY(prepared.notes.isEmpty());
    QCOMPARE(prepared.pictures.size(), 1);
    QVERIFY(prepared.pictures[0].output.endsWith(QLatin1String("/fig/dibujo.pdf")));
    QVERIFY(bytesOf(prepared.pictures[0].output).startsWith("%PDF"));
    QVERIFY(compile::prepareSources(root, data.path()).pictures[0].reused);
    const TexRun run = runLatexmk(root, prepared.texInputs, home.path());
    VERIFY_COMPILED(run);
    QVERIFY2(run.log.contains(QStringLiteral("fig/dibujo.pdf")), qPrintable(run.log));
}

// Notes with file and line: the \special form, which no PDF shows, a picture that is not
// there, an SVG named with its extension. Commented lines give none; the sources stay as
// they were.
void TestPreparation::notesOnPicturesNoPdfShows()
{
    QTemporaryDir work, data;
    const QString root = work.path() + QStringLiteral("/main.tex");
    const QString chapter = work.path() + QStringLiteral("/cap.tex");
    writeBitmap(work.path() + QStringLiteral("/casa.bmp"), 40, 20);
    writeText(root, QStringLiteral("\\input{macro}\n% \\special{bmp:casa.bmp x=2cm y=1cm}\n"
                                   "\\input{cap}\n\\end{document}\n"));
    writeText(chapter,
              QStringLiteral("Texto\n\\par\\bigskip\\vspace{1cm}\\special{bmp:casa.bmp x=2cm "
                             "y=1cm}\n\\centerwmf{2cm}{1cm}{no/esta.wmf}\n"
                             "\\includegraphics{dibujo.svg}\n"));
    const QStringList before = snapshot(work.path());
    const compile::Preparation prepared = compile::prepareSources(root, data.path());
    QCOMPARE(snapshot(work.path()), before);
    const QList<compile::Note> expected = {
        {chapter, 2,
         QStringLiteral("La imagen «casa.bmp» está escrita con \\special{bmp:…}, que no se ve en "
                        "un PDF. Escríbala centrada: \\centerbmp{2cm}{1cm}{casa.bmp}, con "
                        "\\input{setbmp} en la primera línea (Insertar › Gráfica desde archivo "
                        "y «Sí» a centrarla lo escribe así).")},
        {chapter, 3, QStringLiteral("No se encontró la imagen «no/esta.wmf».")},
        {chapter, 4,
         QStringLiteral("pdfLaTeX no lee imágenes SVG: escriba «\\includegraphics{dibujo}» sin "
                        "la extensión y Zembra la convertirá a PDF al compilar.")},
    };
    QCOMPARE(prepared.notes, expected);
    QVERIFY(prepared.pictures.isEmpty());
}

// \include'd and \input'ed files are read once each, a file that names itself included;
// a drive-letter name (a document written on Windows) is the same path under home.
void TestPreparation::picturesOfEveryIncludedFileOnce()
{
    TestHome home; // HOME for the drive-letter name
    QTemporaryDir work, data;
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Fotos")));
    writeBitmap(home.path() + QStringLiteral("/Fotos/casa.bmp"), 40, 20, Qt::red);
    writeBitmap(work.path() + QStringLiteral("/plano.bmp"), 30, 20, Qt::blue);
    const QString root = work.path() + QStringLiteral("/main.tex");
    writeText(root, QStringLiteral("\\documentclass{article}\\input{setbmp}\n\\begin{document}\n"
                                   "\\include{cap1}\n\\end{document}\n"));
    writeText(work.path() + QStringLiteral("/cap1.tex"),
              QStringLiteral("\\centerbmp{2cm}{1cm}{C:/Fotos/casa.bmp}\n\\input{cap1}\n"
                             "\\input{cap2.tex}\n"));
    writeText(work.path() + QStringLiteral("/cap2.tex"),
              QStringLiteral("\\centerbmp{2cm}{1cm}{plano.bmp} \\input{main}\n"));
    const compile::Preparation prepared = compile::prepareSources(root, data.path());
    QVERIFY(prepared.notes.isEmpty());
    QCOMPARE(prepared.pictures.size(), 2);
    QCOMPARE(prepared.pictures[0].source, home.path() + QStringLiteral("/Fotos/casa.bmp"));
    QCOMPARE(prepared.pictures[1].source, work.path() + QStringLiteral("/plano.bmp"));
    const QString index = QString::fromUtf8(
        bytesOf(prepared.texInputs.last() + u'/' + QLatin1String(compile::pictureIndexName)));
    QVERIFY2(index.contains(QStringLiteral("\\zembra@converted{C:/Fotos/casa.bmp}{%1}")
                                .arg(QFileInfo(prepared.pictures[0].output).fileName())),
             qPrintable(index));
}

// The macro folder holds the shipped files: one changed there is written again, one that
// is as shipped is left alone.
void TestPreparation::macroFolderRewrittenWhenItDiffers()
{
    QTemporaryDir data;
    QVERIFY(compile::writeMacroFolder(data.path()).isEmpty());
    const QString folder = compile::macroFolder(data.path());
    for (const QString &name : compile::macroFileNames()) {
        QVERIFY(!compile::macroFileText(name).isEmpty());
        QCOMPARE(bytesOf(folder + u'/' + name), compile::macroFileText(name));
    }
    const QString macro = folder + QStringLiteral("/macro.tex");
    const QString setbmp = folder + QStringLiteral("/setbmp.tex");
    QVERIFY(platform::writeBytesAtomically(macro, "% viejo\n").isEmpty());
    const QDateTime setbmpTime = QFileInfo(setbmp).lastModified();
    QTest::qWait(20);
    QVERIFY(compile::writeMacroFolder(data.path()).isEmpty());
    QCOMPARE(bytesOf(macro), compile::macroFileText(QStringLiteral("macro.tex")));
    QCOMPARE(QFileInfo(setbmp).lastModified(), setbmpTime);
    QVERIFY(compile::macroFileText(QStringLiteral("otro.tex")).isEmpty());
}

void TestPreparation::texInputsPutTexsOwnPathFirst_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("inherited");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing inherited") << QStringList{"/d/macros", "/d/img"} << ""
                                       << ":/d/macros:/d/img";
    QTest::newRow("the user's own value first") << QStringList{"/d/macros"} << "/mis/macros:"
                                                << "/mis/macros::/d/macros";
}

void TestPreparation::texInputsPutTexsOwnPathFirst()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, inherited);
    QFETCH(QString, expected);
    QCOMPARE(compile::texInputsValue(folders, inherited), expected);
}

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
