// The exam tools: shuffling a multiple-choice question, letter-renaming variants and the
// answer sheet, as text and through the window's hidden entries and the button "C".

#include "app/options.h"
#include "app/ui/controls.h"
#include "app/ui/editorworkspace.h"
#include "exam/exam.h"
#include "exam/ui/examcontroller.h"
#include "support/formfixture.h"
#include "support/testfiles.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

// Expected opening of an answer sheet, compared character for character, blanks and the final line
// break included. Its \pana prints the first argument and a full stop and ignores the second:
// \pana{c}{3} prints "c. ".
const QString preamble = "\\documentstyle[12pt]{report} \\newcommand{\\pana}[2]{#1. } "
                         "\\begin{document} \\begin{center} {\\bf {\\LARGE Respuestas}}\\\\ "
                         "\\end{center}\n";

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with its _data slot by
// name, so renaming one without the other leaves the test without its rows.
class TestExam : public QObject
{
    Q_OBJECT
private slots:
    void shuffle_data();
    void shuffle();
    void braceGroups_data();
    void braceGroups();
    void variants_data();
    void variants();
    void everySchemeIsItsOwnInverse();
    void protectedNamesComeOutUnchanged();
    void answerSheetNames_data();
    void answerSheetNames();
    void answerSheetText();
    void entriesAreHiddenButWork();
    void editsAreOneUndoStepAndStayOnTheClipboard();
    void rightPressCyclesTheScheme();
    void schemeLivesInTheControllerWithoutAWindow();
    void answerSheetIsWrittenBesideTheExam_data();
    void answerSheetIsWrittenBesideTheExam();
    void missingGlossaryIsTold();
};

// Each answer letter has its own fixed order, so results are predictable. For "a" the options come
// out as 5, 2, 1, 3, 4: the right one, first before, is now third, and the new letter is "c". For
// "b" the order is 4, 1, 5, 3, 2, which puts option 2 last, hence "e".
void TestExam::shuffle_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("shuffled"); // empty: the selection stays as it is

    QTest::newRow("a") << "\\sm{uno}{dos}{tres}{cuatro}{cinco}{a}"
                       << "\\sm{cinco}{dos}{uno}{tres}{cuatro}{c}";
    // The macros with a "d" bring four options; a fifth is made from the first with a star before
    // it, and the macro loses its "d". Here *uno counts as option 5, which the order for "b" puts
    // third.
    QTest::newRow("b, four options") << "\\dsm{uno}{dos}{tres}{cuatro}{b}"
                                     << "\\sm{cuatro}{uno}{*uno}{tres}{dos}{e}";
    QTest::newRow("c") << "\\sm{1}{2}{3}{4}{5}{c}"
                       << "\\sm{3}{1}{4}{2}{5}{a}";
    // Blanks around the question go, and the last letter in the answer group decides, so
    // "Respuesta: d" reads as "d".
    QTest::newRow("d, blanks and the last letter") << "  \\sol{x}{y}{z}{w}{v}{Respuesta: d}  "
                                                   << "\\sol{y}{w}{z}{x}{v}{b}";
    // A capital answer letter is accepted, but the new letter is written small.
    QTest::newRow("e, capital") << "\\sm{1}{2}{3}{4}{5}{E}"
                                << "\\sm{2}{4}{3}{5}{1}{d}";
    QTest::newRow("\\dsol") << "\\dsol{1}{2}{3}{4}{a}"
                            << "\\sol{*1}{2}{1}{3}{4}{c}";
    // Braces inside an option must be counted, or \frac{1}{2} would split the first option in two.
    QTest::newRow("nested braces") << "\\sm{$\\frac{1}{2}$}{b}{c}{d}{e}{b}"
                                   << "\\sm{d}{$\\frac{1}{2}$}{e}{c}{b}{e}";
    QTest::newRow("text after the answer is dropped") << "\\sm{1}{2}{3}{4}{5}{a} fin"
                                                      << "\\sm{5}{2}{1}{3}{4}{c}";
    QTest::newRow("no answer letter") << "\\sm{1}{2}{3}{4}{5}{x}"
                                      << "";
    // A question number before the macro opens the first group, which then takes the rest.
    QTest::newRow("number before the macro") << "1. \\sm{uno}{dos}{tres}{cuatro}{cinco}{a}"
                                             << "";
    // A line break or blank between two groups opens the next group, which takes the rest.
    QTest::newRow("line break between options") << "\\sm{uno}\n{dos}{tres}{cuatro}{cinco}{a}"
                                                << "";
    QTest::newRow("blank between options") << "\\sm{uno} {dos}{tres}{cuatro}{cinco}{a}"
                                           << "";
    // Before the answer group the misread group still ends with the answer letter.
    QTest::newRow("line break before the answer") << "\\sm{1}{2}{3}{4}{5}\n{a}"
                                                  << "\\sm{5}{2}{1}{3}{4}{c}";
    QTest::newRow("blanks only") << "   "
                                 << "";
}

void TestExam::shuffle()
{
    QFETCH(QString, question);
    QFETCH(QString, shuffled);
    // A question that gives no result is compared as an empty string, which is how the rows above
    // write "the selection stays".
    QCOMPARE(exam::shuffleQuestion(question).value_or(QString()), shuffled);
}

// The depth goes up at the first character, whatever it is, and the group ends where the depth is
// back at zero. In "x{a}}y" the x makes it 1, the brace 2, then the two closing braces 1 and 0, so
// y is left out. Text that never gets back to zero is returned whole.
void TestExam::braceGroups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("group");
    QTest::newRow("nested") << "{a{b}c}{d}"
                            << "{a{b}c}";
    QTest::newRow("unclosed") << "{a{b}"
                              << "{a{b}";
    QTest::newRow("first character opens") << "x{a}}y"
                                           << "x{a}}";
    QTest::newRow("empty") << ""
                           << "";
}

void TestExam::braceGroups()
{
    QFETCH(QString, text);
    QFETCH(QString, group);
    QCOMPARE(exam::braceGroup(text), group);
}

// A variant swaps small letters in pairs but leaves protected command names alone. The schemes
// differ in the partner of x: a, t, g, h, and none in scheme 5.
void TestExam::variants_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("variant");

    QTest::newRow("1: fraction") << 1 << "$f(x)=\\frac{ax+b}{\\sqrt{x}}$"
                                 << "$w(a)=\\frac{xa+y}{\\sqrt{a}}$";
    // \to and \sen are protected and stay; \lim is not, so its letters are swapped like those of a
    // word: l to j, i to k, m to n.
    QTest::newRow("1: words and unlisted commands") << 1 << "Halle \\lim_{x\\to 0} \\sen x"
                                                    << "Hxjje \\jkn_{a\\to 0} \\sen a";
    // Running a variant twice need not give the text back. \jm turns into \ln, which is a
    // protected name, so the second run, in the next row, changes the a and leaves \ln as it is.
    QTest::newRow("1: a name made by the first run") << 1 << "\\jm x"
                                                     << "\\ln a";
    QTest::newRow("1: run again") << 1 << "\\ln a"
                                  << "\\ln x";
    // Names are matched as prefixes, not as whole commands: \in is kept out of \int and the t left
    // over is swapped with x, giving \inx.
    QTest::newRow("2: only \\in of \\int") << 2 << "\\int_a^b x\\,dx"
                                           << "\\inx_a^y t\\,ut";
    QTest::newRow("3: x and g") << 3 << "x+g=h"
                                << "g+x=h";
    QTest::newRow("4: x and h") << 4 << "x+g=h"
                                << "h+g=x";
    QTest::newRow("5: x stays") << 5 << "y = mx + b"
                                << "b = nx + y";
    QTest::newRow("accents, capitals, digits") << 1 << "Área ñ 1 X"
                                               << "Ápex ñ 1 X";
    for (int k = 1; k <= exam::schemeCount; ++k) {
        // \theta has to be matched before its prefix \th. Otherwise "eta" would be left to the
        // letter swap, and scheme 1 would turn its a into x.
        QTest::addRow("%d: \\theta and \\th", k) << k << "\\theta + \\th"
                                                 << "\\theta + \\th";
        QTest::addRow("%d: \\subseteq", k) << k << "A\\subseteq B"
                                           << "A\\subseteq B";
    }
}

void TestExam::variants()
{
    QFETCH(int, scheme);
    QFETCH(QString, text);
    QFETCH(QString, variant);
    QCOMPARE(exam::variant(text, scheme), variant);
}

// Goes through all 65,536 UTF-16 units: applying a scheme twice must give the character back, and
// nothing outside a to z may change.
void TestExam::everySchemeIsItsOwnInverse()
{
    for (int k = 1; k <= exam::schemeCount; ++k) {
        int changed = 0;
        // The counter is wider than 16 bits on purpose: a char16_t would wrap round to 0 after
        // 0xFFFF and the loop would not end.
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            const QChar c = QChar(char16_t(u));
            const QChar image = exam::schemeImage(k, c);
            QCOMPARE(exam::schemeImage(k, image), c);
            if (image != c) {
                QVERIFY2(u >= 'a' && u <= 'z', qPrintable(QString(c)));
                ++changed;
            }
        }
        // Nine shared pairs, and x with its partner except in scheme 5.
        QCOMPARE(changed, k == 5 ? 18 : 20);
    }
}

void TestExam::protectedNamesComeOutUnchanged()
{
    const QStringList &names = exam::protectedNames();
    QCOMPARE(names.size(), 61);
    // The longer name has to come first in the list; with \subset ahead, the "eq" of \subseteq
    // would be taken as plain letters.
    QVERIFY(names.indexOf("\\subseteq") < names.indexOf("\\subset"));
    for (int k = 1; k <= exam::schemeCount; ++k) {
        for (const QString &name : names) {
            // The x after the name shows that swapping goes on right behind a protected name. In
            // scheme 5 its image is x itself, so there the whole text stays.
            const QString text = name + "{x}";
            QCOMPARE(exam::variant(text, k), name + "{" + exam::schemeImage(k, u'x') + "}");
        }
    }
}

// The sheet is named after the first six characters of the exam's name, in small letters: Parcial1
// gives "parcia", and "Sin nombre 01" gives "sin no", its blank counted. The glossary keeps the
// full name and its capitals, and gets .glo even when there is no extension to replace.
void TestExam::answerSheetNames_data()
{
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("glossary");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("Parcial1") << "/home/Ana/Examenes/Parcial1.tex"
                              << "/home/Ana/Examenes/Parcial1.glo"
                              << "I-parcia.tex";
    QTest::newRow("short") << "/ex/p2.tex"
                           << "/ex/p2.glo"
                           << "I-p2.tex";
    QTest::newRow("capital extension") << "/ex/P3.TEX"
                                       << "/ex/P3.glo"
                                       << "I-p3.tex";
    QTest::newRow("unnamed") << "Sin nombre 01"
                             << "Sin nombre 01.glo"
                             << "I-sin no.tex";
}

void TestExam::answerSheetNames()
{
    QFETCH(QString, exam);
    QFETCH(QString, glossary);
    QFETCH(QString, sheet);
    QCOMPARE(exam::glossaryPath(exam), glossary);
    QCOMPARE(exam::answerSheetName(exam), sheet);
}

void TestExam::answerSheetText()
{
    // The last entry has no line break in the glossary but gets one in the sheet, so
    // \end{document} starts on its own line.
    QCOMPARE(exam::answerSheet("\\glossaryentry{b) 3/4}{2}\n\\glossaryentry{c}{3}"),
             preamble + "\\pana{b) 3/4}{2}\n\\pana{c}{3}\n\\end{document}\n");
    QCOMPARE(exam::answerSheet(""), preamble + "\\end{document}\n");
}

void TestExam::entriesAreHiddenButWork()
{
    FormFixture f;
    TestWindow &w = *f.form;
    for (const char *name : {"Barajar1", "Cambiar1", "AR1"}) {
        QAction *a = w.action(name);
        QVERIFY2(a && !a->isVisible(), name);
        QVERIFY(w.menuBar()->actions().contains(a));
    }
    QToolButton *variant = f.widget<QToolButton>("variantButton");
    QVERIFY(variant);
    // isHidden() tells that the button itself was hidden; isVisible() would also be false just
    // because its window is not shown.
    QVERIFY(variant->isHidden());
    QCOMPARE(ui::hint(variant), "tp = 1");
    QCOMPARE(f.controller<ExamController>().variantScheme(), 1);

    // The selection starts after "1. ", since a question number before the macro would make the
    // shuffle give no result.
    setWithCaret(w.editor(), "1. ⟨\\sm{uno}{dos}{tres}{cuatro}{cinco}{a}⟩");
    w.action("Barajar1")->trigger();
    QCOMPARE(withCaret(w.editor()), "1. \\sm{cinco}{dos}{uno}{tres}{cuatro}{c}|");
    setWithCaret(w.editor(), "⟨y = mx + b⟩");
    w.action("Cambiar1")->trigger(); // scheme 1 at start
    QCOMPARE(withCaret(w.editor()), "b = na + y|");
    // Nothing selected: nothing changes.
    setWithCaret(w.editor(), "x|");
    w.action("Cambiar1")->trigger();
    w.action("Barajar1")->trigger();
    QCOMPARE(withCaret(w.editor()), "x|");
}

// Both commands replace the selection, leave the new text on the clipboard and can be taken back
// with a single Ctrl+Z.
void TestExam::editsAreOneUndoStepAndStayOnTheClipboard()
{
    FormFixture f;
    TestWindow &w = *f.form;
    struct Case
    {
        const char *action, *before, *after, *pasted;
    };
    // The second case selects across a line break, which must reach the clipboard as "\n". The
    // "fin" outside the selection has to stay: scheme 1 would make it "wkm".
    const Case cases[] = {
        {"Barajar1", "1. ⟨\\dsm{uno}{dos}{tres}{cuatro}{b}⟩\nfin",
         "1. \\sm{cuatro}{uno}{*uno}{tres}{dos}{e}|\nfin", "\\sm{cuatro}{uno}{*uno}{tres}{dos}{e}"},
        {"Cambiar1", "⟨Halle x\ny⟩ fin", "Hxjje a\nb| fin", "Hxjje a\nb"},
    };
    for (const Case &c : cases) {
        setWithCaret(w.editor(), QString::fromUtf8(c.before));
        // Read back from the editor because c.before still holds the selection marks.
        const QString original = w.editor()->toPlainText();
        // The command is run with the keyboard elsewhere; a variant gives it back to the editor.
        w.menuBar()->setFocus();
        w.action(c.action)->trigger();
        QCOMPARE(withCaret(w.editor()), QString::fromUtf8(c.after));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.pasted));
        // Wrapped in QByteArray to compare the characters; == on two const char pointers would
        // compare addresses.
        if (QByteArray(c.action) == "Cambiar1")
            QVERIFY(w.editor()->hasFocus());
        // The focus is asserted for the variant alone, so it is set here for both cases before the
        // undo key is sent.
        w.editor()->setFocus();
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.editor()->toPlainText(), original);
    }
}

void TestExam::rightPressCyclesTheScheme()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QToolButton *variant = f.widget<QToolButton>("variantButton");
    QVERIFY(variant);
    const ExamController &exam = f.controller<ExamController>();
    QTest::mouseClick(variant, Qt::LeftButton); // nothing selected: no scheme change
    QCOMPARE(ui::hint(variant), "tp = 1");
    QStringList hints;
    // Five presses go once round the schemes, so the last one also checks the step from 5 back to
    // 1.
    for (int i = 0; i < 5; ++i) {
        QTest::mousePress(variant, Qt::RightButton);
        QTest::mouseRelease(variant, Qt::RightButton);
        hints += ui::hint(variant);
        // The button shows the scheme the next variant uses.
        QCOMPARE(hints.last(), QStringLiteral("tp = %1").arg(exam.variantScheme()));
    }
    QCOMPARE(hints, QStringList({"tp = 2", "tp = 3", "tp = 4", "tp = 5", "tp = 1"}));
    // One more press moves to scheme 2, so the result below, with x turned into t, shows that the
    // button's click uses the scheme chosen by right presses.
    QTest::mousePress(variant, Qt::RightButton);
    QTest::mouseRelease(variant, Qt::RightButton);
    setWithCaret(w.editor(), "⟨\\int_a^b x\\,dx⟩");
    QTest::mouseClick(variant, Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), "\\inx_a^y t\\,ut|");
}

void TestExam::schemeLivesInTheControllerWithoutAWindow()
{
    // A workspace of its own and a bare button: the scheme is the controller's, the button
    // only shows it.
    TestHome home;
    ScriptedDialogs dialogs;
    app::Options options;
    QWidget area;
    // The workspace is handed pointers to the three objects above, so they are declared first and
    // destroyed after it.
    EditorWorkspace workspace({&dialogs, &options, &area, QSize(1024, 768), {}});
    // The area is the button's parent and would delete it as a child. Declared later, the button
    // is destroyed first and takes itself off the parent's list; the other order would delete a
    // stack object.
    QToolButton button(&area);
    // This local shares its name with the namespace, yet exam::variant still works below, because
    // the lookup of a name before :: ignores variables.
    ExamController exam(workspace, &button);
    QCOMPARE(ui::hint(&button), "tp = 1");
    QTest::mousePress(&button, Qt::RightButton);
    QTest::mouseRelease(&button, Qt::RightButton);
    QCOMPARE(exam.variantScheme(), 2);
    QCOMPARE(ui::hint(&button), "tp = 2");
    // Called directly, without a press, the change must still show on the button.
    exam.nextScheme();
    QCOMPARE(ui::hint(&button), "tp = 3");
    // A left press leaves the scheme as it was.
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(exam.variantScheme(), 3);
    setWithCaret(&workspace.editor(), "⟨y = mx + b⟩");
    exam.makeVariant();
    // Scheme 3 swaps x and g, so the text becomes "b = ng + y", with the caret after it.
    QCOMPARE(withCaret(&workspace.editor()), exam::variant("y = mx + b", 3) + u'|');
    // Guards the comparison above: if schemes 1 and 3 gave the same text, it could not tell which
    // one was used. Scheme 1 gives "b = na + y".
    QVERIFY(exam::variant("y = mx + b", 3) != exam::variant("y = mx + b", 1));
}

void TestExam::answerSheetIsWrittenBesideTheExam_data()
{
    QTest::addColumn<QByteArray>("glossary");
    QTest::addColumn<QByteArray>("sheet");
    QTest::newRow("two entries")
        << QByteArray("\\glossaryentry{b) 3/4}{2}\n\\glossaryentry{a}{3}\n")
        << (preamble + "\\pana{b) 3/4}{2}\n\\pana{a}{3}\n\\end{document}\n").toUtf8();
    // An empty glossary is still a glossary: the sheet is written with no entries, unlike the
    // missing file in the last test.
    QTest::newRow("empty glossary") << QByteArray() << (preamble + "\\end{document}\n").toUtf8();
}

void TestExam::answerSheetIsWrittenBesideTheExam()
{
    QFETCH(QByteArray, glossary);
    QFETCH(QByteArray, sheet);
    FormFixture f;
    TestWindow &w = *f.form;
    QTemporaryDir dir;
    writeBytes(dir.path() + "/Parcial1.tex", "examen");
    writeBytes(dir.path() + "/Parcial1.glo", glossary);
    // The answer to the file dialog is set before the action that asks for it, and the exam is
    // opened before AR1, which takes both the glossary's and the sheet's paths from it.
    f.dialogs.answerOpenFile(dir.path() + "/Parcial1.tex");
    w.action("Abrir1")->trigger();
    w.action("AR1")->trigger();
    QCOMPARE(readBytes(dir.path() + "/I-parcia.tex"), sheet);
    // The sheet goes to disk only; the editor still shows the exam.
    QCOMPARE(w.editor()->toPlainText(), "examen");
}

void TestExam::missingGlossaryIsTold()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QTemporaryDir dir;
    writeBytes(dir.path() + "/Parcial1.tex", "examen");
    f.dialogs.answerOpenFile(dir.path() + "/Parcial1.tex");
    w.action("Abrir1")->trigger();
    // The message is matched up to the colon, so the reason that follows it is left open.
    f.dialogs.expectMessageStartingWith("No se pudo abrir «" + dir.path() + "/Parcial1.glo»: ");
    w.action("AR1")->trigger();
    f.dialogs.verifyDone();
    // A failed read of the glossary must not leave a sheet behind, not even an empty one.
    QVERIFY(!QFile::exists(dir.path() + "/I-parcia.tex"));
}

QTEST_MAIN(TestExam)
#include "tst_exam.moc"
