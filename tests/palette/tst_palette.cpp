// The symbol column, the memory buttons and the button files that bring the user's buttons
// back at the next start, through the window's real buttons.

#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editcontroller.h"
#include "palette/buttonfiles.h"
#include "palette/ui/palettecontroller.h"
#include "support/formfixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

namespace {

// The text M1 to M5 hold until the user stores one. It is compared whole with the model's text, so
// a change to the wording in the program must be made here too.
const QString instruction = QStringLiteral(
    "Marque el texto y dé click (der) aquí para memorizar, luego dé click (izq) para pegar");
// Parallel to quickHints: index n is the same n that fileButton takes, from 0 to 4. Caption 1,
// "ñ", goes with hint 1, "\~n".
const QStringList quickCaptions{"%", "ñ", "í", "¿?", "\""};
const QStringList quickHints{"\\%", "\\~n", "\\'{\\i}", "?`?", "``''"};

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison tells a
// missing file from an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
}

// QVERIFY returns from the function it stands in, so a failed open is recorded as a failure but
// the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    // The parent folder may not exist yet when a test prepares its files before the window starts,
    // and opening for writing does not create folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Button n of the ten that have files: 0..4 the quick-character buttons, 5..9 M1..M5.
QToolButton *fileButton(TestWindow &w, int n)
{
    // Object names count from 1 in both groups: n = 0 is quickButton1, n = 4 quickButton5, n = 5
    // memoryButton1 and n = 9 memoryButton5.
    const QString name = n < 5 ? QStringLiteral("quickButton%1").arg(n + 1)
                               : QStringLiteral("memoryButton%1").arg(n - 4);
    return w.findChild<QToolButton *>(name);
}

// Here i counts the memory buttons alone, from 0: i = 3 is M4, which is button 8 for the model and
// for shown().
QToolButton *memoryButton(TestWindow &w, int i)
{
    return fileButton(w, 5 + i);
}

// Returns the window's live model, not a copy, so a change made through it reaches the toolbar.
palette::ButtonModel &buttons(TestWindow &w)
{
    return controllerOf<PaletteController>(w).model();
}

palette::ButtonText defaultOf(int n)
{
    // For n = 7 this gives the caption "M3". The five memory buttons differ in caption only and
    // share the instruction as their text.
    return n < 5 ? palette::ButtonText{quickCaptions[n], quickHints[n]}
                 : palette::ButtonText{QStringLiteral("M%1").arg(n - 4), instruction};
}

// What a screen reader calls button n before any caption of its own.
QString builtInName(int n)
{
    // For the quick buttons this equals the default caption. For a memory button it does not:
    // button 5 shows "M1" but is called "Memoria 1".
    return n < 5 ? quickCaptions[n] : QStringLiteral("Memoria %1").arg(n - 4);
}

// Button n as the toolbar shows its caption and the model holds its text.
palette::ButtonText shown(TestWindow &w, int n)
{
    // The two halves come from different places on purpose: one comparison with a ButtonText fails
    // if either the widget or the model is wrong.
    return {ui::caption(fileButton(w, n)), buttons(w).text(n)};
}

// The window must be hidden by the time trigger() returns, since callers look at the files and
// messages straight afterwards. Any question the exit will ask needs its answer queued before this
// call.
void exitByMenu(TestWindow &w)
{
    w.action("Salir1")->trigger();
    QVERIFY(!w.isVisible());
}

} // namespace

// Drives the toolbar with real mouse clicks and checks the result in four places: the editor, the
// model, the clipboard and the button files. In the editor texts "|" marks the caret and "⟨ ⟩" the
// selection. A right click stores the first selected line in the model, a left click inserts the
// stored text, the exit writes the ten files and the next start reads them. Tests about reading
// therefore place their files before the window exists, and tests about writing look at them after
// the exit.
class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The clipboard outlives a
    // window, so text left by one test would otherwise reach the next.
    void init() { QGuiApplication::clipboard()->clear(); }
    void symbolColumn_data();
    void symbolColumn();
    void rightClickWithoutSelectionChangesNothing();
    void rightClickRemembersFirstLineAndLeftClickInserts();
    void freshMemoryButtonInsertsItsInstruction();
    void tooltipShowsTheTextUpToABar();
    void toolbarFollowsTheModel();
    void firstRunExitWritesEveryFile();
    void buttonFilesAreRead_data();
    void buttonFilesAreRead();
    void buttonsSurviveARestart();
    void unreadableFileIsReportedAndSkipped();
    void removedDataFolderIsMadeAgainAtExit();
    void unwritableFilesAreReportedAndTheProgramEnds_data();
    void unwritableFilesAreReportedAndTheProgramEnds();
    void fileText_data();
    void fileText();
};

void TestPalette::symbolColumn_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Templates with an argument leave the caret inside the first braces to fill; plain symbols
    // leave it after the inserted text. The space in rows such as "\times |" is part of what is
    // inserted, while "\pi|" has none.
    const QList<QPair<int, QString>> rows{
        {4, "^{|}"},          {5, "\\frac{|}{}"},        {6, "\\sqrt{|}"},     {7, "\\sqrt[]{|}"},
        {8, "\\int{|}\\, d"}, {9, "\\int_{|}^{} \\, d"}, {10, "\\sum_{|}^{}"}, {11, "\\pi|"},
        {12, "\\infty|"},     {13, "\\times |"},         {14, "\\cdot |"},     {15, "\\div |"},
        {16, "\\neq |"},      {17, "\\leq |"},           {18, "\\geq |"},      {19, "\\in |"},
        {20, "\\neg|"},       {21, "\\wedge |"},         {22, "\\vee |"},      {23, "\\cup |"},
        {24, "\\cap |"},      {25, "\\alpha |"},         {26, "\\beta |"}};
    for (const auto &[n, after] : rows)
        QTest::addRow("symbolButton%d", n) << n << u"|"_qs << after;
    // The selection is replaced, not moved into the braces: "bc" disappears. A quick button whose
    // text holds "{}" does the opposite, as toolbarFollowsTheModel() shows.
    QTest::newRow("replaces the selection") << 6 << u"a⟨bc⟩d"_qs << u"a\\sqrt{|}d"_qs;
}

void TestPalette::symbolColumn()
{
    QFETCH(int, button);
    QFETCH(QString, before);
    FormFixture f;
    // A known text is put on the clipboard so that the last check can tell whether the insertion
    // went through it.
    QGuiApplication::clipboard()->setText("mío");
    setWithCaret(f.form->editor(), before);
    QTest::mouseClick(f.form->symbolButton(button), Qt::LeftButton);
    QTEST(withCaret(f.form->editor()), "after");
    // The click must leave the keyboard in the editor, so that typing continues at the caret.
    QVERIFY(f.form->editor()->hasFocus());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"mío"_qs);
}

void TestPalette::rightClickWithoutSelectionChangesNothing()
{
    FormFixture f;
    QGuiApplication::clipboard()->setText("mío");
    setWithCaret(f.form->editor(), u"ab|c"_qs);
    QTest::mouseClick(memoryButton(*f.form, 0), Qt::RightButton);
    QCOMPARE(buttons(*f.form).text(5), instruction);
    QCOMPARE(memoryButton(*f.form, 0)->text(), u"M1"_qs);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"mío"_qs);
    QCOMPARE(withCaret(f.form->editor()), u"ab|c"_qs);
}

void TestPalette::rightClickRemembersFirstLineAndLeftClickInserts()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // Index 1 among the memory buttons is button 6 in the model, hence model.text(6) below.
    QToolButton *M2 = memoryButton(w, 1);
    PaletteController &palette = f.controller<PaletteController>();
    const palette::ButtonModel &model = palette.model();
    setWithCaret(w.editor(), u"⟨uno\ndos\ntres⟩"_qs);
    QTest::mouseClick(M2, Qt::RightButton);
    // Only the first of the three selected lines is remembered, although all three are copied.
    QCOMPARE(model.text(6), u"uno"_qs);
    QCOMPARE(M2->toolTip(), u"uno"_qs);
    QCOMPARE(M2->text(), u"M2"_qs);
    // The whole selection went to the clipboard, as the user's own copy.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"uno\ndos\ntres"_qs);
    QCOMPARE(controllerOf<EditController>(w).savedClipboardText(), u"uno\ndos\ntres"_qs);
    // M1, the neighbour, still holds its instruction: storing in one button touches no other.
    QCOMPARE(model.text(5), instruction);

    // With "y" selected, the stored "uno" takes its place and the caret ends after it: "xuno|z".
    setWithCaret(w.editor(), u"x⟨y⟩z"_qs);
    QTest::mouseClick(M2, Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"xuno|z"_qs);
    QVERIFY(w.editor()->hasFocus());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"uno\ndos\ntres"_qs);

    // The hidden memory button behaves the same and keeps its own text.
    setWithCaret(w.editor(), u"⟨oculto⟩"_qs);
    using palette::ButtonModel;
    // Nothing is stored yet, so the left press must leave the selection alone. If it replaced
    // "oculto" with an empty text, the right press that follows would have nothing to remember.
    palette.pressMemory(PaletteController::hiddenMemory, Qt::LeftButton);
    QCOMPARE(model.text(ButtonModel::hiddenMemory), QString());
    palette.pressMemory(PaletteController::hiddenMemory, Qt::RightButton);
    QCOMPARE(model.text(ButtonModel::hiddenMemory), u"oculto"_qs);
    QCOMPARE(model.caption(ButtonModel::hiddenMemory), u"M"_qs);
    QCOMPARE(model.text(6), u"uno"_qs);
    setWithCaret(w.editor(), u"|"_qs);
    palette.insertMemory(PaletteController::hiddenMemory);
    QCOMPARE(withCaret(w.editor()), u"oculto|"_qs);
}

void TestPalette::freshMemoryButtonInsertsItsInstruction()
{
    FormFixture f;
    QGuiApplication::clipboard()->setText("mío");
    f.controller<EditController>().captureClipboard();
    QTest::mouseClick(memoryButton(*f.form, 4), Qt::LeftButton);
    // The caret goes after the text, even though it holds no "{}" to go into.
    QCOMPARE(withCaret(f.form->editor()), instruction + u'|');
    QCOMPARE(QGuiApplication::clipboard()->text(), u"mío"_qs);
}

void TestPalette::tooltipShowsTheTextUpToABar()
{
    // The tooltip shows the text up to a "|", as every hint does; the button still inserts
    // the whole text, which the model holds.
    FormFixture f;
    QToolButton *M1 = memoryButton(*f.form, 0);
    // Set as plain text because setWithCaret() would take the "|" for the caret mark.
    f.form->editor()->setPlainText(u" a | b "_qs);
    f.form->editor()->selectAll();
    QTest::mouseClick(M1, Qt::RightButton);
    // From " a | b " the part before the bar is " a ", and the spaces around it are dropped as
    // well. The text inserted further down keeps all its spaces.
    QCOMPARE(M1->toolTip(), u"a"_qs);
    QCOMPARE(M1->accessibleDescription(), u"a"_qs);
    f.form->editor()->clear();
    QTest::mouseClick(M1, Qt::LeftButton);
    QCOMPARE(f.form->editor()->toPlainText(), u" a | b "_qs);
}

void TestPalette::toolbarFollowsTheModel()
{
    FormFixture f;
    palette::ButtonModel &model = buttons(*f.form);
    // Only the model is changed here; no toolbar call follows. The checks below pass only if the
    // button picks up the new caption, accessible name and tooltip by itself.
    model.setButton(palette::ButtonModel::quick(4), {"«»", "\\guillemotleft{}"});
    QToolButton *b9 = fileButton(*f.form, 4);
    QCOMPARE(b9->text(), u"«»"_qs);
    QCOMPARE(b9->accessibleName(), u"«»"_qs);
    QCOMPARE(b9->toolTip(), u"\\guillemotleft{}"_qs);
    // The button inserts what the model now holds; the quotes' caret rule no longer applies.
    setWithCaret(f.form->editor(), u"⟨x⟩"_qs);
    // The selected "x" goes into the empty braces and the caret lands after the closing one.
    QTest::mouseClick(b9, Qt::LeftButton);
    QCOMPARE(withCaret(f.form->editor()), u"\\guillemotleft{x}|"_qs);
}

void TestPalette::firstRunExitWritesEveryFile()
{
    FormFixture f;
    const QString data = f.home.dataFolder();
    for (int n = 0; n < 10; ++n) {
        QCOMPARE(shown(*f.form, n), defaultOf(n));
        // Starting the program must not create the files; they appear at the exit.
        QVERIFY(!QFile::exists(data + u'/' + palette::buttonFileNames()[n]));
    }
    exitByMenu(*f.form);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome only
    for (int n = 0; n < 10; ++n) {
        const QByteArray bytes = readBytes(data + u'/' + palette::buttonFileNames()[n]);
        // Two line ends, one after the caption and one after the text. Together with the next
        // check this rules out a third line or an unfinished one.
        QCOMPARE(bytes.count("\r\n"), 2);
        QVERIFY(bytes.endsWith("\r\n"));
        // Decoding and parsing the bytes must give back the defaults, so what the exit writes is
        // what a later start can read.
        const platform::ReadResult read = platform::decodeText(bytes);
        QCOMPARE(palette::parseButtonFile(read.text), defaultOf(n));
    }
    // Windows-1252 bytes when every character has one.
    QCOMPARE(readBytes(data + "/b6.txt"), QByteArray("\xf1\r\n\\~n\r\n"));
    // In a C++ literal a hex escape takes in all the hex digits that follow it. The space after
    // \xe9 ends it here; a letter from a to f in that place would change the byte.
    QVERIFY(readBytes(data + "/m1.txt").startsWith("M1\r\nMarque el texto y d\xe9 click"));
}

// The "written" column is what the exit leaves in the file with no button touched. It differs from
// "bytes" where the input was short, too long or had other line ends.
void TestPalette::buttonFilesAreRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("M3 alone") << "m3.txt" << QByteArray("Tres\r\n\\alpha+\\beta\r\n") << 7 << "Tres"
                              << "\\alpha+\\beta" << QByteArray("Tres\r\n\\alpha+\\beta\r\n");
    // The missing second line is read as an empty text, not as the default one, and is written
    // back as an empty line.
    QTest::newRow("one line: no hint") << "b8.txt" << QByteArray("solo\r\n") << 3 << "solo"
                                       << "" << QByteArray("solo\r\n\r\n");
    QTest::newRow("four lines: the last two ignored")
        << "b5.txt" << QByteArray("A\r\nB\r\nC\r\nD\r\n") << 0 << "A"
        << "B" << QByteArray("A\r\nB\r\n");
    QTest::newRow("LF and no final line end")
        << "m1.txt" << QByteArray("Uno\nrecordado") << 5 << "Uno"
        << "recordado" << QByteArray("Uno\r\nrecordado\r\n");
    // The byte E9 followed by a line end is not valid UTF-8, so it can only come out as "é" if the
    // file is read as Windows-1252.
    QTest::newRow("Windows-1252 letters") << "b6.txt" << QByteArray("\xe9\r\n\\'e\r\n") << 1 << "é"
                                          << "\\'e" << QByteArray("\xe9\r\n\\'e\r\n");
    QTest::newRow("an ampersand is a character, not a shortcut mark")
        << "b5.txt" << QByteArray("&\r\n\\&\r\n") << 0 << "&"
        << "\\&" << QByteArray("&\r\n\\&\r\n");
    // An empty file still counts as read: caption and text become empty instead of keeping M5's
    // defaults, and two empty lines are written.
    QTest::newRow("an empty file") << "m5.txt" << QByteArray() << 9 << ""
                                   << "" << QByteArray("\r\n\r\n");
    const QByteArray longHint(5000, 'x');
    QTest::newRow("a long line stays whole")
        << "b9.txt"
        << "L\r\n" + longHint + "\r\n"
        << 4 << "L" << QString::fromLatin1(longHint) << "L\r\n" + longHint + "\r\n";
}

void TestPalette::buttonFilesAreRead()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    // The callback places the file in the data folder before the window reads its buttons; writing
    // it after the fixture is built would be too late.
    FormFixture f(true,
                  [&](FormFixture &fx) { writeBytes(fx.home.dataFolder() + u'/' + file, bytes); });
    // Just the welcome: unusual but readable contents, even an empty file, are not reported.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(shown(*f.form, button), (palette::ButtonText{caption, hint}));
    // The label shows the caption as written ("&&" is how a button shows one "&").
    QCOMPARE(fileButton(*f.form, button)->text(), QString(caption).replace("&", "&&"));
    // Its tooltip shows the text read.
    QCOMPARE(fileButton(*f.form, button)->toolTip(), hint);
    // A screen reader says the caption read (an empty one leaves the built-in name).
    QCOMPARE(fileButton(*f.form, button)->accessibleName(),
             caption.isEmpty() ? builtInName(button) : caption);
    // The other nine keep their start-up values.
    for (int n = 0; n < 10; ++n) {
        if (n != button) {
            QCOMPARE(shown(*f.form, n), defaultOf(n));
            QCOMPARE(fileButton(*f.form, n)->accessibleName(), builtInName(n));
        }
    }
    exitByMenu(*f.form);
    QTEST(readBytes(f.home.dataFolder() + u'/' + file), "written");
}

void TestPalette::buttonsSurviveARestart()
{
    // Declared outside the inner block so that the data folder outlives the first window and the
    // second one starts on the same files.
    TestHome home;
    {
        ScriptedDialogs dialogs;
        auto w = startWindow(dialogs);
        setWithCaret(w->editor(), u"⟨α ≤ β⟩ y más"_qs);
        QTest::mouseClick(memoryButton(*w, 3), Qt::RightButton);
        // Queued before the exit, because the changed document makes the window ask while it
        // closes.
        dialogs.answerYesNoCancel(Dialogs::Answer::No); // the typed document is not kept
        exitByMenu(*w);
    }
    // "α" has no Windows-1252 byte: the file is UTF-8, whole.
    QCOMPARE(readBytes(home.dataFolder() + "/m4.txt"), u"M4\r\nα ≤ β\r\n"_qs.toUtf8());
    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    QCOMPARE(shown(*w, 8), (palette::ButtonText{"M4", "α ≤ β"}));
    QCOMPARE(memoryButton(*w, 3)->toolTip(), u"α ≤ β"_qs);
    setWithCaret(w->editor(), u"|"_qs);
    QTest::mouseClick(memoryButton(*w, 3), Qt::LeftButton);
    QCOMPARE(withCaret(w->editor()), u"α ≤ β|"_qs);
    QCOMPARE(shown(*w, 0), defaultOf(0));
}

void TestPalette::unreadableFileIsReportedAndSkipped()
{
    // A folder stands where b7.txt goes; m2.txt, read after it, still counts.
    FormFixture f(true, [](FormFixture &fx) {
        // A folder with the file's name makes the read fail without depending on file permissions.
        QVERIFY(QDir().mkpath(fx.home.dataFolder() + "/b7.txt"));
        writeBytes(fx.home.dataFolder() + "/m2.txt", "Dos\r\nsegundo\r\n");
        // Announced before the start, as the report comes while the window is starting. The
        // expected text stops at "»: ", so the reason that follows is left unchecked.
        fx.dialogs.expectMessageStartingWith(
            "No se pudieron leer estos archivos de botones; esos botones conservan sus valores "
            "de inicio:\n«" +
            fx.home.dataFolder() + "/b7.txt»: ");
    });
    QCOMPARE(f.dialogs.messages.size(), 2);
    QVERIFY(f.dialogs.messages[1].contains("b7.txt"));
    // One report covers the failures only; the file that was read must not be named in it.
    QVERIFY(!f.dialogs.messages[1].contains("m2.txt"));
    QCOMPARE(shown(*f.form, 2), defaultOf(2));
    QCOMPARE(shown(*f.form, 6), (palette::ButtonText{"Dos", "segundo"}));
}

void TestPalette::removedDataFolderIsMadeAgainAtExit()
{
    FormFixture f;
    setWithCaret(f.form->editor(), u"⟨recordar⟩"_qs);
    QTest::mouseClick(memoryButton(*f.form, 1), Qt::RightButton);
    f.form->editor()->clear();
    // The wait comes before the folder is removed, so that a copy still being written cannot bring
    // the folder back or land in it afterwards.
    f.form->waitForBackups(); // the typed document's copy goes into the data folder
    QVERIFY(QDir(f.home.dataFolder()).removeRecursively());
    f.dialogs.answerYesNoCancel(Dialogs::Answer::No); // the typed document is not kept
    exitByMenu(*f.form);
    // Comparing the list with one made of its own first entry passes only when there is exactly
    // one message, and a failure prints the texts, which a check of the size would not.
    QCOMPARE(f.dialogs.messages, QStringList{f.dialogs.messages.value(0)}); // the welcome only
    QCOMPARE(readBytes(f.home.dataFolder() + "/m2.txt"), QByteArray("M2\r\nrecordar\r\n"));
}

void TestPalette::unwritableFilesAreReportedAndTheProgramEnds_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::newRow("one file") << false;
    QTest::newRow("the data folder is gone") << true;
}

void TestPalette::unwritableFilesAreReportedAndTheProgramEnds()
{
    QFETCH(bool, wholeFolder);
    FormFixture f;
    const QString data = f.home.dataFolder();
    QTest::mouseClick(memoryButton(*f.form, 0), Qt::RightButton); // nothing selected
    if (wholeFolder) {
        QVERIFY(QDir(data).removeRecursively());
        // A plain file now has the folder's path, so the folder cannot be made again as in the
        // previous test, and all ten writes fail.
        writeBytes(data, "un archivo donde iba la carpeta");
    } else {
        // Only m3.txt is blocked, by a folder of that name; the other nine can still be written.
        QVERIFY(QDir().mkpath(data + "/m3.txt"));
    }
    // The report names every file that failed, the first of them right after its heading.
    f.dialogs.expectMessageStartingWith("No se pudieron guardar estos archivos de botones; los "
                                        "cambios de esos botones se pierden:\n«" +
                                        data + (wholeFolder ? "/b5.txt" : "/m3.txt") + "»: ");
    exitByMenu(*f.form);
    // The welcome and one report, even when ten files fail.
    QCOMPARE(f.dialogs.messages.size(), 2);
    const QString report = f.dialogs.messages[1];
    QVERIFY(report.contains("m3.txt"));
    for (const QString &name : palette::buttonFileNames()) {
        if (name == "m3.txt")
            continue;
        // With the whole folder gone, each name must be in the report; with one file blocked, none
        // but m3.txt may be.
        QCOMPARE(report.contains(name), wholeFolder);
        // A failure in the middle must not stop the rest: m4.txt and m5.txt come after m3.txt and
        // are still complete.
        if (!wholeFolder)
            QCOMPARE(readBytes(data + u'/' + name).count("\r\n"), 2);
    }
}

void TestPalette::fileText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("text");
    // The text in memory uses plain "\n"; the "\r\n" seen in the files belongs to the step that
    // writes them.
    QTest::newRow("both") << "M1"
                          << "\\frac{a}{b}"
                          << "M1\n\\frac{a}{b}\n";
    QTest::newRow("both empty") << ""
                                << ""
                                << "\n\n";
}

void TestPalette::fileText()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, text);
    // Both directions are checked on the same row, so the writer and the parser cannot drift
    // apart. Two empty strings still make two line ends.
    QCOMPARE(palette::buttonFileText({caption, hint}), text);
    QCOMPARE(palette::parseButtonFile(text), (palette::ButtonText{caption, hint}));
}

// Provides main() with the application object that the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
