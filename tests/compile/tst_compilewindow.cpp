// The "Compilar" menu in the window, with the real latexmk and TeX on small documents: the
// key and the menu's entries, the saves before a run, the root document, folders with odd
// names, a document that never ends (time limit, "Detener", a new "Compilar"), a crash, a
// read-only folder, the engine and the time limit kept, missing programs.

#include "app/options.h"
#include "compile/ui/compilecontroller.h"
#include "compile/ui/messagescontroller.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "preview/ui/previewcontroller.h"
#include "sourceview/ui/sourceview.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "support/formfixture.h"
#include "support/picturefiles.h"
#include "support/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cerrno>
#include <csignal>
#include <unistd.h>

using compile::RunResult;

namespace {

const QByteArray twoPages = "\\documentclass{article}\n\\begin{document}\nUno.\n\\newpage\n"
                            "Dos.\n\\end{document}\n";
const QByteArray endless = "\\documentclass{article}\n\\begin{document}\n\\def\\x{\\x}\\x\n"
                           "\\end{document}\n";
const QByteArray undefinedCommand = "\\documentclass{article}\n\\begin{document}\n"
                                    "Hola \\sinDefinir.\n\\end{document}\n";

// No process of the group is left: TeX ended with latexmk.
bool groupGone(qint64 pid)
{
    return ::kill(-pid_t(pid), 0) != 0 && errno == ESRCH;
}

struct Window
{
    QStringList handed; // what went to the desktop's viewer: "program|file"
    FormFixture f{true, [this](FormFixture &fixture) {
                      fixture.setup.startProgram = [this](const QString &program,
                                                          const QString &file) {
                          handed += program + u'|' + file;
                          return true;
                      };
                  }};
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    CompileController &compiler = f.controller<CompileController>();
    DocumentsController &documents = f.controller<DocumentsController>();
    QTemporaryDir dir;
    QList<RunResult> runs;
    QStringList started;

    Window()
    {
        QObject::connect(&compiler, &CompileController::runFinished, &w,
                         [this](const RunResult &r) { runs += r; });
        QObject::connect(&compiler, &CompileController::runStarted, &w,
                         [this](const QString &root) { started += root; });
    }
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    void open(const QString &file, const QByteArray &bytes)
    {
        writeBytes(file, bytes);
        openWritten(file);
    }
    void openWritten(const QString &file)
    {
        dialogs.answerOpenFile(file);
        w.action("Abrir1")->trigger();
        QCOMPARE(documents.currentFileName(), file);
    }
    // "Compilar" by its key, Ctrl+Mayús+Return, in the editor.
    void compileKey()
    {
        QTest::keyClick(w.editor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Waits for the next run to end; the first compile of a fresh home may read fonts.
    bool waitRuns(qsizetype count)
    {
        return QTest::qWaitFor([&] { return runs.size() >= count; }, 120000) &&
               runs.size() == count;
    }
    bool waitStarted(qsizetype count)
    {
        return QTest::qWaitFor([&] { return started.size() >= count; }, 30000) &&
               compiler.isRunning();
    }
};

} // namespace

class TestCompileWindow : public QObject
{
    Q_OBJECT
private slots:
    void compilesWithPageCount_data();
    void compilesWithPageCount();
    void errorDocumentIsNoSuccess();
    void rootDocumentAndSavesBefore();
    void errorInAnInputFileGoneToAndFixed();
    void zembrasMacrosAndAPictureCompile();
    void pdfOfAnEarlierSessionShown();
    void quickEditIsCompiledAgain();
    void unnamedDocumentAsksForAName();
    void endlessDocument();
    void crashIsReported();
    void readOnlyFolder();
    void engineAndTimeLimitKept();
    void missingPrograms();
};

void TestCompileWindow::compilesWithPageCount_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "hojas";
    QTest::newRow("spaces and accents") << "mis hojas/canción ñandú";
    QTest::newRow("a dollar") << "precio $5 y 50%";
}

void TestCompileWindow::compilesWithPageCount()
{
    QFETCH(QString, folder);
    Window t;
    const QString file = t.path(folder + "/hoja.tex");
    t.open(file, twoPages);
    QVERIFY(!t.w.action("Detener1")->isEnabled());
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    const RunResult r = t.runs[0];
    QVERIFY2(r.succeeded(), qPrintable(t.w.workspace().noteText()));
    QCOMPARE(r.rootFile, file);
    QCOMPARE(r.pages, 2);
    QCOMPARE(r.pdfPath, t.path(folder + "/hoja.pdf"));
    QVERIFY(QFileInfo(r.pdfPath).size() > 0);
    QVERIFY(QFileInfo::exists(t.path(folder + "/hoja.synctex.gz")));
    QTRY_VERIFY2(t.w.workspace().noteText().startsWith(u"hoja.pdf: 2 páginas, "_qs),
                 qPrintable(t.w.workspace().noteText()));
    QCOMPARE(readBytes(file), twoPages); // a compile never changes a source file
    // The log is not wrapped at 79 characters: max_print_line reached TeX.
    QVERIFY(
        readBytes(t.path(folder + "/hoja.log")).contains("Output written on hoja.pdf (2 pages"));
    QVERIFY(!t.w.action("Detener1")->isEnabled());

    // "Abrir el PDF" hands the PDF to the desktop's viewer.
    t.w.action("AbrirelPDF1")->trigger();
    QCOMPARE(t.handed, QStringList{u'|' + r.pdfPath});
    // The toolbar button compiles too.
    t.w.button("compileButton")->click();
    QVERIFY(t.waitRuns(2));
    QVERIFY(t.runs[1].succeeded());
    QCOMPARE(t.runs[1].pages, 2);
}

void TestCompileWindow::errorDocumentIsNoSuccess()
{
    Window t;
    const QString file = t.path("mal.tex");
    t.open(file, undefinedCommand);
    t.w.action("Compilar1")->trigger();
    QVERIFY(t.waitRuns(1));
    const RunResult r = t.runs[0];
    QVERIFY(!r.succeeded());
    QVERIFY(r.exitCode != 0);
    QVERIFY(!r.crashed && !r.timedOut && !r.stopped);
    QCOMPARE(r.pages, 0);
    // The log's messages counted in the status bar and listed under the editor.
    QTRY_VERIFY2(t.w.workspace().noteText().startsWith(u"1 error, "_qs),
                 qPrintable(t.w.workspace().noteText()));
    const compile::LogReport &report = t.f.controller<compile::MessagesController>().report();
    QCOMPARE(report.errors, 1);
    QCOMPARE(report.messages.first().file, u"./mal.tex"_qs);
    QCOMPARE(report.messages.first().line, 3);
    QVERIFY(t.w.findChild<QWidget *>("messagesPanel")->isVisible());
    QCOMPARE(readBytes(file), undefinedCommand);
    // "Ver el registro" shows TeX's log, error included.
    t.w.action("Verelregistro1")->trigger();
    auto *log = t.w.findChild<QPlainTextEdit *>("compileLog");
    QVERIFY(log && log->isVisible());
    QVERIFY(log->toPlainText().contains(u"./mal.tex:3: Undefined control sequence."_qs));
    QCOMPARE(log->windowTitle(), u"Registro: mal.log"_qs);
}

void TestCompileWindow::rootDocumentAndSavesBefore()
{
    Window t;
    const QString main = t.path("examen.tex"), part = t.path("preguntas.tex");
    t.open(main, "\\documentclass{article}\n\\begin{document}\n\\input{preguntas}\n"
                 "\\end{document}\n");
    t.open(part, "Primera.\n");
    // Both documents get a change; the included one is current.
    QTest::keyClicks(t.w.editor(), "Z");
    t.w.action("Documentoanterior1")->trigger();
    QCOMPARE(t.documents.currentFileName(), main);
    QTest::keyClick(t.w.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(t.w.editor(), "%");
    t.w.action("Documentosiguiente1")->trigger();
    QCOMPARE(t.documents.currentFileName(), part);
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    QCOMPARE(t.runs[0].rootFile, main);
    QVERIFY(t.runs[0].succeeded());
    QCOMPARE(t.runs[0].pdfPath, t.path("examen.pdf"));
    QVERIFY(!QFileInfo::exists(t.path("preguntas.pdf")));
    // Both were saved first, and the user is still on the document compiled from.
    QCOMPARE(readBytes(part), QByteArray("ZPrimera.\n"));
    QVERIFY(readBytes(main).endsWith("\\end{document}\n%"));
    QCOMPARE(t.documents.currentFileName(), part);
    QVERIFY(!t.documents.session().at(0).modified && !t.documents.session().at(1).modified);
}

void TestCompileWindow::errorInAnInputFileGoneToAndFixed()
{
    Window t;
    const QString main = t.path("hoja.tex"), part = t.path("cap/preguntas.tex");
    QDir().mkpath(t.path("cap"));
    t.open(part, "Primera pregunta.\n$\\fraq{1}{2}$\nSegunda.\n");
    t.open(main, "\\documentclass{article}\n\\begin{document}\n\\input{cap/preguntas}\n"
                 "\\end{document}\n");
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    QTRY_VERIFY2(t.w.workspace().noteText().startsWith(u"1 error"_qs),
                 qPrintable(t.w.workspace().noteText()));
    auto &messages = t.f.controller<compile::MessagesController>();
    const compile::LogMessage &error = messages.report().messages.first();
    QCOMPARE(error.file, u"./cap/preguntas.tex"_qs);
    QCOMPARE(error.line, 2);
    QVERIFY2(error.explanation.contains(u"\\fraq"_qs), qPrintable(error.explanation));
    auto *panel = t.w.findChild<QWidget *>("messagesPanel");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->accessibleName(), u"Mensajes"_qs);
    SourceViews &views = t.f.controller<SourceViewController>().views();
    QVERIFY(views.viewOf(t.w.editor())->errorLines().isEmpty()); // the root's: no mark

    // Ctrl+Mayús+M takes the keyboard to the list; Enter opens the part on the error's line.
    QTest::keyClick(t.w.editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() && panel->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(t.documents.currentFileName(), part);
    QCOMPARE(t.w.editor()->textCursor().blockNumber(), 1);
    QCOMPARE(QApplication::focusWidget(), t.w.editor());
    QCOMPARE(views.viewOf(t.w.editor())->errorLines(), QList<int>{2});

    // The mistake mended by keys, and compiled again: no error now.
    for (int i = 0; i < 6; ++i) // past "$\fraq"
        QTest::keyClick(t.w.editor(), Qt::Key_Right);
    QTest::keyClick(t.w.editor(), Qt::Key_Backspace);
    QTest::keyClicks(t.w.editor(), "c");
    QCOMPARE(t.w.editor()->textCursor().block().text(), u"$\\frac{1}{2}$"_qs);
    t.compileKey();
    QVERIFY(t.waitRuns(2));
    QVERIFY(t.runs[1].succeeded());
    QTRY_VERIFY2(t.w.workspace().noteText().startsWith(u"hoja.pdf: 1 página, "_qs),
                 qPrintable(t.w.workspace().noteText()));
    QCOMPARE(messages.report().errors, 0);
    QVERIFY(views.viewOf(t.w.editor())->errorLines().isEmpty());
    QCOMPARE(readBytes(part), QByteArray("Primera pregunta.\n$\\frac{1}{2}$\nSegunda.\n"));
    QVERIFY(!panel->isVisible()); // nothing to say: the editor has its room back
    // The PDF shows beside the source.
    auto *preview = t.w.findChild<QWidget *>("previewDock");
    QTRY_VERIFY(preview && preview->isVisible());
    QCOMPARE(preview->windowTitle(), u"Vista previa"_qs);
    // A mistake again: the last good PDF stays, said to be the earlier one.
    QTest::keyClicks(t.w.editor(), "\\nomando ");
    t.compileKey();
    QVERIFY(t.waitRuns(3));
    QVERIFY(!t.runs[2].succeeded());
    QTRY_COMPARE(preview->windowTitle(), u"Vista previa — PDF anterior"_qs);
    QVERIFY(preview->isVisible());
}

void TestCompileWindow::zembrasMacrosAndAPictureCompile()
{
    // A document as New makes it with the initial commands, the "$" button's \mate and a
    // centred bitmap: it compiles with Zembra's own macro files, none of the user's.
    Window t;
    const QString file = t.path("nueva.tex");
    writeBitmap(t.path("casa.bmp"), 40, 20);
    t.open(file, "\\input{macro} \\input{setbmp}\n%\\begin{document}\n"
                 "Área: \\mate{x^2+1}\n\\centerbmp{2cm}{1cm}{casa.bmp}\n\\end{document}\n");
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    QVERIFY2(t.runs[0].succeeded(), qPrintable(t.w.workspace().noteText()));
    QCOMPARE(t.runs[0].pages, 1);
    QVERIFY(!QFileInfo::exists(t.path("macro.tex"))); // nothing written beside the document
    QTRY_VERIFY2(t.w.workspace().noteText().startsWith(u"nueva.pdf: 1 página"_qs),
                 qPrintable(t.w.workspace().noteText()));
}

void TestCompileWindow::pdfOfAnEarlierSessionShown()
{
    QTemporaryDir keep;
    const QString file = keep.filePath("hoja.tex");
    {
        Window t;
        t.open(file, twoPages);
        t.compileKey();
        QVERIFY(t.waitRuns(1));
        QVERIFY(t.runs[0].succeeded());
    }
    // A later session: "Ver en el PDF" before any compile shows the PDF already there, at
    // the caret's line.
    Window t;
    t.openWritten(file);
    QTest::keyClick(t.w.editor(), Qt::Key_End, Qt::ControlModifier);
    t.w.action("VerenelPDF1")->trigger();
    auto &preview = t.f.controller<PreviewController>();
    QTRY_COMPARE(preview.shownPdf(), keep.filePath("hoja.pdf"));
    QVERIFY(preview.dock()->isVisible());
    QVERIFY(t.runs.isEmpty());
    QVERIFY2(!t.w.workspace().noteText().startsWith(u"Aún no hay PDF"_qs),
             qPrintable(t.w.workspace().noteText()));
}

void TestCompileWindow::quickEditIsCompiledAgain()
{
    // latexmk takes a file whose size and whole-second time are unchanged as unchanged: an
    // edit of the same size within the same second as the last compile is missed unless the
    // run is forced.
    Window t;
    const QString file = t.path("marca.tex");
    writeBytes(file, "\\documentclass{article}\n\\begin{document}\n\\typeout{MARCA-A}x\n"
                     "\\end{document}\n");
    {
        // Written a while ago: latexmk records that time and trusts it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                              QFileDevice::FileModificationTime));
    }
    t.openWritten(file);
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    QVERIFY(t.runs[0].succeeded());
    QVERIFY(readBytes(t.path("marca.log")).contains("MARCA-A"));
    const QDateTime firstTime = QFileInfo(file).lastModified();
    const QDateTime logTime = QFileInfo(t.path("marca.log")).lastModified();

    // Nothing changed: latexmk alone judges, and TeX does not run again.
    t.compileKey();
    QVERIFY(t.waitRuns(2));
    QVERIFY(t.runs[1].succeeded());
    QCOMPARE(QFileInfo(t.path("marca.log")).lastModified(), logTime);
    QCOMPARE(t.runs[1].pages, 1);

    // The edit, saved as the run starts with the time the file had at the last compile.
    QObject::connect(&t.compiler, &CompileController::runStarted, &t.w, [&] {
        QFile f(file);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(firstTime, QFileDevice::FileModificationTime);
    });
    QTextCursor c = t.w.editor()->document()->find("MARCA-A");
    QVERIFY(!c.isNull());
    c.setPosition(c.selectionEnd());
    t.w.editor()->setTextCursor(c);
    QTest::keyClick(t.w.editor(), Qt::Key_Backspace);
    QTest::keyClicks(t.w.editor(), "B");
    t.compileKey();
    QVERIFY(t.waitRuns(3));
    QVERIFY(t.runs[2].succeeded());
    QCOMPARE(QFileInfo(file).lastModified(), firstTime);
    QVERIFY(readBytes(t.path("marca.log")).contains("MARCA-B"));
}

void TestCompileWindow::unnamedDocumentAsksForAName()
{
    Window t;
    // The keys go into the text alone, with no list of commands taking Return.
    t.w.workspace().options().set(app::Option::ActiveBackslash, false);
    t.dialogs.expectMessage(u"Todavía no hay PDF: compile primero (Ctrl+Mayús+Intro)."_qs);
    t.w.action("AbrirelPDF1")->trigger();
    QVERIFY(t.handed.isEmpty());
    QTest::keyClicks(t.w.editor(), "\\documentclass{article}");
    QTest::keyClick(t.w.editor(), Qt::Key_Return);
    QTest::keyClicks(t.w.editor(), "\\begin{document}Hola.");
    QTest::keyClick(t.w.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(t.w.editor(), "\\end{document}");
    QCOMPARE(t.w.editor()->toPlainText(),
             u"\\documentclass{article}\n\\begin{document}Hola.\\end{document}"_qs);
    // Cancelar in the dialog stops everything: nothing saved, nothing run.
    t.dialogs.answerSaveFile(std::nullopt);
    t.compileKey();
    QCOMPARE(t.dialogs.fileTitles.last(), u"Salvar como"_qs);
    QVERIFY(!t.compiler.isRunning());
    QVERIFY(t.started.isEmpty());
    // A name given: saved there, then compiled.
    const QString file = t.path("nueva.tex");
    t.dialogs.answerSaveFile(file);
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    QCOMPARE(t.documents.currentFileName(), file);
    QCOMPARE(t.runs[0].rootFile, file);
    QVERIFY2(t.runs[0].succeeded(), qPrintable(t.w.workspace().noteText()));
    QCOMPARE(t.runs[0].pages, 1);
}

void TestCompileWindow::endlessDocument()
{
    Window t;
    QVERIFY(t.w.workspace().options().setCompileSeconds(2));
    const QString file = t.path("bucle.tex");
    t.open(file, endless);

    // The time limit ends it, TeX with latexmk, with a note.
    t.compileKey();
    QVERIFY(t.waitStarted(1));
    QVERIFY(t.w.action("Detener1")->isEnabled());
    QVERIFY(t.w.workspace().noteText().startsWith(u"Compilando bucle.tex… "_qs));
    const qint64 first = t.compiler.runningProcessId();
    QVERIFY(first > 0);
    // Typing goes on meanwhile.
    QTest::keyClicks(t.w.editor(), "%");
    QVERIFY(t.w.editor()->toPlainText().startsWith(u"%"_qs));
    QVERIFY(t.waitRuns(1));
    QVERIFY(t.runs[0].timedOut);
    QVERIFY(!t.runs[0].succeeded());
    QCOMPARE(t.w.workspace().noteText(),
             u"Compilación de bucle.tex detenida: pasó el límite de 2 s (¿el documento no "
             u"termina nunca?)."_qs);
    QTRY_VERIFY(groupGone(first));

    // "Detener" ends it before the limit.
    QVERIFY(t.w.workspace().options().setCompileSeconds(60));
    QTest::keyClick(t.w.editor(), Qt::Key_Backspace);
    t.compileKey();
    QVERIFY(t.waitStarted(2));
    const qint64 second = t.compiler.runningProcessId();
    t.w.action("Detener1")->trigger();
    QVERIFY(t.waitRuns(2));
    QVERIFY(t.runs[1].stopped && !t.runs[1].timedOut && !t.runs[1].succeeded());
    QVERIFY(t.runs[1].elapsedMs < 30000);
    QCOMPARE(t.w.workspace().noteText(), u"Compilación de bucle.tex detenida."_qs);
    QTRY_VERIFY(groupGone(second));

    // "Compilar" while it runs starts again on the text just saved: here the fixed document.
    t.compileKey();
    QVERIFY(t.waitStarted(3));
    const qint64 third = t.compiler.runningProcessId();
    t.w.editor()->selectAll();
    QTest::keyClick(t.w.editor(), Qt::Key_Delete);
    t.w.editor()->insertPlainText(QString::fromLatin1(twoPages));
    t.compileKey();
    QVERIFY(t.waitRuns(4));
    QVERIFY(t.runs[2].stopped);
    QVERIFY2(t.runs[3].succeeded(), qPrintable(t.w.workspace().noteText()));
    QCOMPARE(t.runs[3].pages, 2);
    QCOMPARE(readBytes(file), twoPages);
    QVERIFY(groupGone(third));
}

void TestCompileWindow::crashIsReported()
{
    Window t;
    t.open(t.path("bucle.tex"), endless);
    t.compileKey();
    QVERIFY(t.waitStarted(1));
    const qint64 pid = t.compiler.runningProcessId();
    ::kill(-pid_t(pid), SIGSEGV); // latexmk and its TeX fall as in a crash
    QVERIFY(t.waitRuns(1));
    QVERIFY(t.runs[0].crashed);
    QVERIFY(!t.runs[0].succeeded());
    QCOMPARE(t.runs[0].pages, 0);
    QVERIFY2(t.w.workspace().noteText().startsWith(
                 u"La compilación de bucle.tex terminó de forma anormal"_qs),
             qPrintable(t.w.workspace().noteText()));
}

void TestCompileWindow::readOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("permissions do not stop the superuser from writing");
    Window t;
    const QString folder = t.path("ro");
    const QString file = folder + "/hoja.tex";
    t.open(file, twoPages);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Declined: nothing runs.
    t.dialogs.answerMessageDlg(false);
    t.compileKey();
    QVERIFY(t.dialogs.questions.last().startsWith(u"No se puede compilar en «"_qs + folder));
    QVERIFY(t.started.isEmpty());
    // Accepted: the PDF goes to a folder of the data folder.
    t.dialogs.answerMessageDlg(true);
    t.compileKey();
    QVERIFY(t.waitRuns(1));
    QVERIFY2(t.runs[0].succeeded(), qPrintable(t.w.workspace().noteText()));
    QVERIFY(t.runs[0].pdfPath.startsWith(t.w.dataFolder() + "/compilados/ro-"));
    QVERIFY(QFileInfo::exists(t.runs[0].pdfPath));
    QCOMPARE(t.runs[0].pages, 2);
    // Asked once for the folder.
    t.compileKey();
    QVERIFY(t.waitRuns(2));
    QCOMPARE(t.dialogs.questions.size(), 2);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestCompileWindow::engineAndTimeLimitKept()
{
    Window t;
    app::Options &o = t.w.workspace().options();
    QVERIFY(t.w.action("pdfLaTeX1")->isChecked());
    t.w.action("XeLaTeX1")->trigger();
    QCOMPARE(o.texEngine(), app::TexEngine::XeLatex);
    QVERIFY(t.w.action("XeLaTeX1")->isChecked());
    QVERIFY(!t.w.action("pdfLaTeX1")->isChecked() && !t.w.action("LuaLaTeX1")->isChecked());
    t.w.action("XeLaTeX1")->trigger(); // clicked again: it stays the engine, marked
    QVERIFY(t.w.action("XeLaTeX1")->isChecked());

    t.dialogs.answerInputBox(QStringLiteral("90"));
    t.w.action("Lmitedetiempo1")->trigger();
    QCOMPARE(o.compileSeconds(), 90);
    QCOMPARE(t.dialogs.inputs.last().def, u"60"_qs);
    t.dialogs.answerInputBox(QStringLiteral("mucho"));
    t.dialogs.expectMessage(
        u"«mucho» no es un número de segundos entre 1 y 3600: el límite sigue en 90 s."_qs);
    t.w.action("Lmitedetiempo1")->trigger();
    QCOMPARE(o.compileSeconds(), 90);

    // Kept for the next start.
    app::Options again;
    again.load(o.path());
    QCOMPARE(again.texEngine(), app::TexEngine::XeLatex);
    QCOMPARE(again.compileSeconds(), 90);
    // The next window's menu shows the engine kept.
    ScriptedDialogs next;
    const std::unique_ptr<TestWindow> w = startWindow(next);
    QVERIFY(w->action("XeLaTeX1")->isChecked());
    QVERIFY(!w->action("pdfLaTeX1")->isChecked() && !w->action("LuaLaTeX1")->isChecked());
}

void TestCompileWindow::missingPrograms()
{
    Window t;
    t.open(t.path("hoja.tex"), twoPages);
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    t.dialogs.expectMessage(
        u"Para compilar hacen falta los programas «latexmk» y «pdflatex», que no están "
        u"instalados. Instale los paquetes de Debian:\n\nsudo apt-get install latexmk "
        u"texlive-latex-base texlive-latex-recommended texlive-latex-extra texlive-lang-spanish "
        u"lmodern"_qs);
    t.compileKey();
    qputenv("PATH", path);
    QVERIFY(t.started.isEmpty());
    QVERIFY(!QFileInfo::exists(t.path("hoja.pdf")));

    // A root line naming a file that is not there: told, nothing run.
    const QString part = t.path("parte.tex");
    t.open(part, "% !TEX root = principal.tex\nTexto.\n");
    t.dialogs.expectMessage(u"No se encontró «"_qs + t.path("principal.tex") +
                            u"», el documento principal que indica la línea «% !TEX root»: "
                            u"no se compila."_qs);
    t.compileKey();
    QVERIFY(t.started.isEmpty());
}

QTEST_MAIN(TestCompileWindow)
#include "tst_compilewindow.moc"
