// "Compilar › Instalar las macros de Zembra" through the window's menu entry: the three
// files go into the user's TeX tree (kpsewhich's TEXMFHOME under the test's home), a
// different file there is replaced only when the user says so, and a document then
// compiles with TeX's own search path alone.

#include "app/platform/textfile.h"
#include "compile/preparation.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that can't be opened gives an empty array, the same as an empty file. The comparisons
// below still catch a missing file, since the texts they expect are not empty.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The outcome is checked as soon as this returns, so the messages to expect and the answers to
// give must be queued before the call.
void install(FormFixture &f)
{
    f.form->action(QStringLiteral("InstalarlasmacrosdeZembra1"))->trigger();
}

} // namespace

class TestMacroInstall : public QObject
{
    Q_OBJECT
private slots:
    void installedIntoTheUsersTree();
    void differentFileReplacedOnlyWhenAsked_data();
    void differentFileReplacedOnlyWhenAsked();
};

void TestMacroInstall::installedIntoTheUsersTree()
{
    FormFixture f;
    const QString folder = f.home.path() + QStringLiteral("/texmf/tex/latex/zembra");
    f.dialogs.expectMessage(
        QStringLiteral("Las macros de Zembra (macro.tex, setbmp.tex, setwmf.tex) quedaron "
                       "instaladas en «%1»: los documentos que las usan compilan también fuera "
                       "de Zembra.")
            .arg(folder));
    install(f);
    // Nothing left pending means the message was really shown; an install that ended silently
    // would fail here.
    QCOMPARE(f.dialogs.pendingMessages(), 0);
    for (const QString &name : compile::macroFileNames())
        QCOMPARE(bytesOf(folder + u'/' + name), compile::macroFileText(name));

    // A new document compiles with no folder of Zembra's on TEXINPUTS.
    QTemporaryDir work;
    const QString root = work.path() + QStringLiteral("/hoja.tex");
    // The \begin{document} line is commented out, so the compile succeeds only if the installed
    // macro.tex opens the document itself. \mate has to come from the installed files too.
    QVERIFY(platform::writeTextFile(root,
                                    QStringLiteral("\\input{macro} \\input{setbmp}\n"
                                                   "%\\begin{document}\nHola \\mate{x^2}\n"
                                                   "\\end{document}"),
                                    platform::TextFormat{})
                .isEmpty());
    QProcess p;
    p.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited TEXINPUTS could supply the macros from elsewhere and hide a failed install.
    // With HOME set to the fixture's home, TeX searches the tree just written.
    env.remove(QStringLiteral("TEXINPUTS"));
    env.insert(QStringLiteral("HOME"), f.home.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // In nonstopmode TeX doesn't stop at an error to wait for an answer, which here would last
    // until the timeout.
    p.start(QStringLiteral("latexmk"),
            {QStringLiteral("-pdf"), QStringLiteral("-interaction=nonstopmode"),
             QStringLiteral("hoja.tex")});
    // Three minutes at most. This is also false when latexmk could not be started, so the message
    // covers a missing program too.
    QVERIFY2(p.waitForFinished(180000), "latexmk did not end");
    QVERIFY2(p.exitCode() == 0, p.readAll().constData());
    // size() is 0 for a file that does not exist, so this one check covers both a missing and an
    // empty PDF.
    QVERIFY(QFileInfo(work.path() + QStringLiteral("/hoja.pdf")).size() > 0);
}

void TestMacroInstall::differentFileReplacedOnlyWhenAsked_data()
{
    // The value is both the answer given to the question and the outcome expected for macro.tex.
    QTest::addColumn<bool>("replace");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced") << true;
}

void TestMacroInstall::differentFileReplacedOnlyWhenAsked()
{
    QFETCH(bool, replace);
    FormFixture f;
    const QString folder = f.home.path() + QStringLiteral("/texmf/tex/latex/zembra");
    // The folder starts with one file in each state: macro.tex different, setbmp.tex identical and
    // setwmf.tex absent.
    QVERIFY(QDir().mkpath(folder));
    const QString own = folder + QStringLiteral("/macro.tex");
    QVERIFY(platform::writeBytesAtomically(own, "% mi macro.tex\n").isEmpty());
    // setbmp.tex already as shipped: no question about it.
    QVERIFY(platform::writeBytesAtomically(folder + QStringLiteral("/setbmp.tex"),
                                           compile::macroFileText(QStringLiteral("setbmp.tex")))
                .isEmpty());

    f.dialogs.answerMessageDlg(replace);
    // When the user declines, setbmp.tex is still listed as installed although it was already
    // there; only macro.tex moves to the files left as they were.
    f.dialogs.expectMessage(
        replace ? QStringLiteral("Las macros de Zembra (macro.tex, setbmp.tex, setwmf.tex) "
                                 "quedaron instaladas en «%1»: los documentos que las usan "
                                 "compilan también fuera de Zembra.")
                      .arg(folder)
                : QStringLiteral("Las macros de Zembra (setbmp.tex, setwmf.tex) quedaron "
                                 "instaladas en «%1»: los documentos que las usan compilan "
                                 "también fuera de Zembra.\n\nSe dejaron como estaban: "
                                 "macro.tex.")
                      .arg(folder));
    install(f);
    // Comparing the whole list proves there was exactly one question: neither the identical file
    // nor the absent one asks anything.
    QCOMPARE(f.dialogs.questions,
             QStringList{QStringLiteral("Ya hay un «%1» distinto del de Zembra. ¿Desea "
                                        "reemplazarlo por el de Zembra?")
                             .arg(own)});
    QCOMPARE(bytesOf(own), replace ? compile::macroFileText(QStringLiteral("macro.tex"))
                                   : QByteArray("% mi macro.tex\n"));
    // Checked in both rows: declining to replace macro.tex must not stop the remaining files from
    // being installed.
    QCOMPARE(bytesOf(folder + QStringLiteral("/setwmf.tex")),
             compile::macroFileText(QStringLiteral("setwmf.tex")));
}

QTEST_MAIN(TestMacroInstall)
#include "tst_macroinstall.moc"
