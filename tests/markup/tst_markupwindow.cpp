// The markup commands through the window's real buttons, lists, calendar, menu entries and
// keys: what they leave in the editor, where the caret goes and what the clipboard holds.

#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "markup/ui/markupcontroller.h"
#include "palette/ui/palettecontroller.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Put on the clipboard before every test, so finding it there afterwards shows that a command
// wrote nothing to the clipboard. Some tests set it again halfway, because an earlier command has
// already replaced it with its result.
const QString userClip = QStringLiteral("texto del usuario");

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// A clock that moves one second at every reading, so that each stamp shows its own read.
void tickingClock(FormFixture &f)
{
    // The lambda keeps a reference to the fixture, so it must not be called once the fixture is
    // gone. The clock moves before it is read: from 10:15:30 the first reading gives 10:15:31 and
    // the second 10:15:32.
    f.setup.now = [&f] {
        f.clock = f.clock.addSecs(1);
        return f.clock;
    };
}

// Back to 10:15:30 after start-up's own readings.
void resetClock(FormFixture &f)
{
    // Call it after the fixture is built and before the first stamped command; otherwise the
    // expected times depend on how often start-up read the clock.
    f.clock = QDateTime(QDate(2000, 12, 21), QTime(10, 15, 30));
}

// Chooses entry `index` of a closed combo box the way a user does: open it, click the entry.
void choose(QComboBox *box, int index)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    const QModelIndex item = box->model()->index(index, 0);
    // The entry may lie outside the visible part of a long list, and a click at its rectangle
    // would then miss it. Scrolling has to come before visualRect(), which gives the position as
    // it is at that moment.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    // Waits with the event loop running, since the pop-up may close a little after the click. A
    // failure here returns only from this helper; the calling test goes on to its own comparison.
    QTRY_VERIFY(!view->isVisible());
}

// Sends the double-click event alone, without the press and release that come before it in real
// use. The list's pop-up therefore does not open first, and the widget itself receives the event;
// listDoubleClickThroughItsPopup() covers the full sequence.
void doubleClick(QWidget *w)
{
    const QPoint at = w->rect().center();
    QMouseEvent e(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for its namesake. Every test builds its own FormFixture, so list numbers, redefined buttons and
// chosen entries do not pass from one to the next. The system clipboard is shared by them all,
// which is why init() resets it.
class TestMarkupWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and again before every data row, so no row sees what the
    // previous one left on the clipboard.
    void init() { QGuiApplication::clipboard()->setText(userClip); }
    void displayMathStampsEachLine();
    void mateAndMbox();
    void bracesDelimitersQuotesAndPageBreak();
    void centreThenRealignFlushLeft();
    void listsCountAndPlaceTheCaret_data();
    void listsCountAndPlaceTheCaret();
    void listNumberBox_data();
    void listNumberBox();
    void headerFileInsertedWhole();
    void calendarInsertsTheSpanishDate();
    void quickButtons();
    void quickButtonRedefinedByRightClick();
    void boldSizesAndTypeStyles();
    void listDoubleClick();
    void listDoubleClickThroughItsPopup();
    void quiteRemovesTheCommand_data();
    void quiteRemovesTheCommand();
    void commentAndUncomment();
    void oneUndoRestoresTheText_data();
    void oneUndoRestoresTheText();
    void typingAfterACommandIsAnUndoStepOfItsOwn_data();
    void typingAfterACommandIsAnUndoStepOfItsOwn();
    void documentForReadingKeepsTextAndClipboard_data();
    void documentForReadingKeepsTextAndClipboard();
};

void TestMarkupWindow::displayMathStampsEachLine()
{
    FormFixture f(true, tickingClock);
    TestWindow &w = *f.form;
    resetClock(f);
    // In these strings | marks the caret and ⟨ ⟩ enclose the selection. The marks are not part of
    // the editor's text, so toPlainText() never contains them.
    setWithCaret(w.editor(), u"antes ⟨x^2⟩ después"_qs);
    QTest::mouseClick(w.button("displayMathButton"), Qt::LeftButton);
    // The command reads the clock twice, once for each $$ line, hence 31 and 32. The caret ends
    // after the closing stamp, and the text that followed the selection stays on that same line.
    QCOMPARE(withCaret(w.editor()),
             u"antes $$% Inicio 10:15:31\nx^2\n$$% Fin    10:15:32| después"_qs);
    QCOMPARE(clipboardText(), userClip);

    // With nothing selected the middle line holds a single space and the caret stands before it,
    // so the typed z gives "z" and then the space. The clock carries on from the first command,
    // hence 33 and 34.
    setWithCaret(w.editor(), u"a|b"_qs);
    QTest::mouseClick(w.button("displayMathButton"), Qt::LeftButton);
    QTest::keyClick(w.editor(), 'z'); // typed at the start of the middle line
    QCOMPARE(withCaret(w.editor()), u"a$$% Inicio 10:15:33\nz| \n$$% Fin    10:15:34\nb"_qs);
    QCOMPARE(clipboardText(), userClip);
}

void TestMarkupWindow::mateAndMbox()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // With a selection the command wraps it, leaves the caret after the closing brace and copies
    // the result to the clipboard. With none it writes an empty pair with the caret between the
    // braces and leaves the clipboard alone. F10 gives the same command as the button.
    setWithCaret(w.editor(), u"⟨x+y⟩"_qs);
    QTest::mouseClick(w.button("inlineMathButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\mate{x+y}|"_qs);
    QCOMPARE(clipboardText(), u"\\mate{x+y}"_qs);

    // The previous command left its own result on the clipboard; without this line the check after
    // F10 could not tell whether the empty form had written there too.
    QGuiApplication::clipboard()->setText(userClip);
    setWithCaret(w.editor(), u"|"_qs);
    QTest::keyClick(w.editor(), Qt::Key_F10);
    QCOMPARE(withCaret(w.editor()), u"\\mate{|}"_qs);
    QCOMPARE(clipboardText(), userClip);

    // The right button inserts the definition and does not click the button.
    setWithCaret(w.editor(), u"|"_qs);
    QTest::mouseClick(w.button("inlineMathButton"), Qt::RightButton);
    QCOMPARE(withCaret(w.editor()), u"\\newcommand{\\mate}[1]{$\\displaystyle #1 $}|"_qs);
    QVERIFY(ui::hint(w.button("inlineMathButton")).startsWith(u"\\newcommand{\\mate}"_qs));

    setWithCaret(w.editor(), u"⟨si y solo si⟩"_qs);
    QTest::mouseClick(w.button("mboxButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\mbox{si y solo si}|"_qs);
    QCOMPARE(clipboardText(), u"\\mbox{si y solo si}"_qs);
    // A selection of several lines goes into the argument with its line break unchanged. F9 and
    // Ctrl+D reach the same command as the button.
    setWithCaret(w.editor(), u"⟨a\nb⟩"_qs);
    QTest::keyClick(w.editor(), Qt::Key_F9);
    QCOMPARE(withCaret(w.editor()), u"\\mbox{a\nb}|"_qs);
    setWithCaret(w.editor(), u"x|"_qs);
    QTest::keyClick(w.editor(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"x\\mbox{|}"_qs);
}

void TestMarkupWindow::bracesDelimitersQuotesAndPageBreak()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"⟨abc⟩"_qs);
    QTest::mouseClick(w.button("bracesButton"), Qt::LeftButton);
    // Unlike the sized delimiters below, plain braces leave the caret before the closing brace, so
    // that typing continues inside the group.
    QCOMPARE(withCaret(w.editor()), u"{abc|}"_qs);

    // Only the first and last characters of the selection are dropped, without looking for the
    // matching parenthesis: "(a)+(b)" becomes "a)+(b", and that goes between \left( and \right).
    // The brackets in "[0,1]" go the same way, so delimiters are not doubled.
    setWithCaret(w.editor(), u"⟨(a)+(b)⟩"_qs);
    QTest::mouseClick(w.button("sizedParenthesesButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\left(a)+(b\\right)|"_qs);
    setWithCaret(w.editor(), u"⟨[0,1]⟩"_qs);
    QTest::mouseClick(w.button("sizedBracketsButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\left[0,1\\right]|"_qs);
    // With no selection the pair encloses one space and the caret ends after it, not inside.
    setWithCaret(w.editor(), u"|"_qs);
    QTest::mouseClick(w.button("sizedBracesButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\left\\{ \\right\\}|"_qs);

    // The straight quotes around the selected word are replaced by the TeX opening and closing
    // pairs. Without a selection, as in the next case, the command changes nothing.
    setWithCaret(w.editor(), u"⟨\"hola\"⟩"_qs);
    QTest::keyClick(w.editor(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"``hola''|"_qs);
    setWithCaret(w.editor(), u"ab|"_qs);
    w.action("Entrecomillar1")->trigger();
    QCOMPARE(withCaret(w.editor()), u"ab|"_qs);

    w.action("Saltodepgina1")->trigger();
    // The space after \newpage ends the command's name, so letters typed next do not become part
    // of it.
    QCOMPARE(withCaret(w.editor()), u"ab\\newpage |"_qs);
    QCOMPARE(clipboardText(), userClip); // every one of these leaves the clipboard alone
}

void TestMarkupWindow::centreThenRealignFlushLeft()
{
    FormFixture f(true, tickingClock);
    TestWindow &w = *f.form;
    resetClock(f);
    setWithCaret(w.editor(), u"⟨Título\n  sub\\\\⟩\nresto"_qs);
    QTest::mouseClick(w.button("centerButton"), Qt::LeftButton);
    const QString centred = u"\\begin{center}%_ 10:15:31\nTítulo\\\\\n  sub\\\\\n"
                            "\\end{center}%_ 10:15:32"_qs;
    QCOMPARE(withCaret(w.editor()), centred + u"|\nresto"_qs);
    QCOMPARE(f.controller<MarkupController>().lastAlignment(), 2);
    QCOMPARE(clipboardText(), centred);

    // The same block selected whole: its environment lines are replaced, not nested.
    QTextCursor c = w.editor()->textCursor();
    // Offset 0 up to the length of the centred block selects both environment lines and what lies
    // between them, but not the line break before "resto". The editor counts a line break as one
    // position, as the string does, so the length serves as an offset.
    c.setPosition(0);
    c.setPosition(int(centred.size()), QTextCursor::KeepAnchor);
    w.editor()->setTextCursor(c);
    QTest::mouseClick(w.button("alignLeftButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()),
             u"\\begin{flushleft}%_ 10:15:33\nTítulo\\\\\n"
             "\\hspace{2ex} sub\\\\\n\\end{flushleft}%_ 10:15:34|\nresto"_qs);
    QCOMPARE(f.controller<MarkupController>().lastAlignment(), 1);

    // Alignment needs a selection: with only a caret, even in the middle of a word, neither the
    // text nor the caret changes.
    setWithCaret(w.editor(), u"sin |selección"_qs);
    QTest::mouseClick(w.button("alignRightButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"sin |selección"_qs);
}

void TestMarkupWindow::listsCountAndPlaceTheCaret_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // "first" is a list of three items written over a selection between x and y; "second" is a
    // list of one in an emptied editor. The caret goes after the first \item, and the closing line
    // ends with a line break, which puts y on a line of its own.
    QTest::newRow("option off")
        << false << "x\\begin{enumerate}% 1\n\\item |\n\\item \n\\item \n\\end{enumerate}% 1\ny"
        << "\\begin{enumerate}% 2\n\\item |\n\\end{enumerate}% 2\n";
    // With the option on, each item has a comment line above it with the list's number and the
    // item's: 1.1, 1.2 and 1.3 in the first list, 2.1 in the second. The caret still goes to the
    // first \item, not to the comment.
    QTest::newRow("option on")
        << true
        << "x\\begin{enumerate}% 1\n% Viene item 1.1\n\\item |\n% Viene item 1.2\n\\item \n"
           "% Viene item 1.3\n\\item \n\\end{enumerate}% 1\ny"
        << "\\begin{enumerate}% 2\n% Viene item 2.1\n\\item |\n\\end{enumerate}% 2\n";
}

void TestMarkupWindow::listsCountAndPlaceTheCaret()
{
    QFETCH(bool, option);
    QFETCH(QString, first);
    QFETCH(QString, second);
    FormFixture f;
    TestWindow &w = *f.form;
    // A checkable menu entry, off at start-up. Triggering it switches it over, so it is triggered
    // only in the row that wants it on.
    QAction *notes = w.action("Escribirvieneitemenlasvietas1");
    QVERIFY(!notes->isChecked());
    if (option)
        notes->trigger();
    QCOMPARE(notes->isChecked(), option);

    setWithCaret(w.editor(), u"x⟨borrar⟩y"_qs);
    // The answer has to be queued before the click, because the box is asked and answered while
    // the command runs, before mouseClick() returns.
    f.dialogs.answerInputBox(u"3"_qs);
    QTest::mouseClick(w.button("bulletsButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), first);
    QCOMPARE(f.dialogs.inputs.last().caption, u"Introduciendo viñetas"_qs);
    QCOMPARE(f.dialogs.inputs.last().prompt, u"Número de viñetas"_qs);
    // The clipboard gets only the inserted list. The expected value comes from "first" by taking
    // out the caret mark, then the x in front and the y at the end, which belong to the
    // surrounding text.
    QCOMPARE(clipboardText(), QString(first).remove(u'|').mid(1).chopped(1));

    // The counter goes on: the next list, through Alt+V, is number 2.
    setWithCaret(w.editor(), u"|"_qs);
    f.dialogs.answerInputBox(u"1"_qs);
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(withCaret(w.editor()), second);
    QCOMPARE(f.controller<MarkupController>().listNumber(), 2);
    QVERIFY(f.dialogs.messages.filter(u"número"_qs).isEmpty());
}

void TestMarkupWindow::listNumberBox_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("message");
    // An empty optional stands for the Cancel button. Cancelling does not abandon the command: it
    // still writes a list, of two items.
    QTest::newRow("cancelled gives the default 2") << std::optional<QString>() << 2 << "";
    // Three answers give an empty list for different reasons: "x" and "-3" count as zero without a
    // word, "3a" is reported as an error. In each case the environment is still written and takes
    // number 1.
    QTest::newRow("x") << std::optional<QString>(u"x"_qs) << 0 << "";
    QTest::newRow("-3") << std::optional<QString>(u"-3"_qs) << 0 << "";
    QTest::newRow("3a") << std::optional<QString>(u"3a"_qs) << 0 << "Error al ingresar el número";
    // The limit itself is allowed: 1000 items are written without a message, while 5000000 gives
    // the message and an environment without items.
    QTest::newRow("the largest list") << std::optional<QString>(u"1000"_qs) << 1000 << "";
    QTest::newRow("far too many") << std::optional<QString>(u"5000000"_qs) << 0
                                  << "Son demasiadas viñetas: el máximo es 1000.";
}

void TestMarkupWindow::listNumberBox()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, items);
    QFETCH(QString, message);
    FormFixture f;
    TestWindow &w = *f.form;
    // Leaves the list empty, so that the comparison below can require exactly the messages the
    // command produced, or none.
    f.dialogs.messages.clear(); // the welcome
    f.dialogs.answerInputBox(answer);
    if (!message.isEmpty())
        f.dialogs.expectMessage(message);
    w.action("Vietas1")->trigger();
    const QString text = w.editor()->toPlainText();
    // The editor starts empty, so its whole text is the list, and counting "\item " with its space
    // counts the items.
    QCOMPARE(text.count(u"\\item "_qs), items);
    QVERIFY(text.startsWith(u"\\begin{enumerate}% 1\n"_qs));
    QVERIFY(text.endsWith(u"\\end{enumerate}% 1\n"_qs));
    QCOMPARE(f.dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // With no \item to receive the caret, it stays at the end of the inserted text.
    if (items == 0)
        QCOMPARE(w.editor()->textCursor().position(), int(text.size()));
}

void TestMarkupWindow::headerFileInsertedWhole()
{
    FormFixture f;
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    const QString path = w.dataFolder() + u"/encabezado.Tex"_qs;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file has Windows line ends and no line break after the last line. It is opened without
    // text mode, so the bytes reach the disk as written here. The command must insert plain \n
    // line ends and add none at the end, in the editor and on the clipboard alike.
    file.write("\\documentclass{article}\r\n\\usepackage{amsmath}\r\n\\begin{document}");
    file.close();

    setWithCaret(w.editor(), u"a⟨b⟩c"_qs);
    dialogs.answerOpenFile(path);
    QTest::keyClick(w.editor(), Qt::Key_E, Qt::AltModifier);
    const QString header = u"\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}"_qs;
    QCOMPARE(withCaret(w.editor()), u"a"_qs + header + u"|c"_qs);
    QCOMPARE(dialogs.fileTitles.last(), u"Buscando encabezados/texto"_qs);
    QCOMPARE(dialogs.fileDirs.last(), w.dataFolder());
    QCOMPARE(dialogs.fileFilters.last(), u"Archivos TeX (*.Tex);;Archivos Texto (*.txt)"_qs);
    QCOMPARE(clipboardText(), header);

    // Cancelled, or a file that cannot be read: nothing inserted.
    setWithCaret(w.editor(), u"a⟨b⟩c"_qs);
    // Cancelling must be silent and a failed read must give one message, so the filter at the end
    // expects exactly one mention of the file. The selected b has to survive both, still selected,
    // which means the selection may not be removed before the text has been read.
    dialogs.answerOpenFile(std::nullopt);
    w.action("EncabezadoTexto1")->trigger();
    dialogs.answerOpenFile(w.dataFolder() + u"/no-existe.tex"_qs);
    // Only the beginning is compared; the reason that follows the colon is left open.
    dialogs.expectMessageStartingWith("No se pudo leer el archivo «" + w.dataFolder() +
                                      "/no-existe.tex»: ");
    w.action("EncabezadoTexto1")->trigger();
    QCOMPARE(withCaret(w.editor()), u"a⟨b⟩c"_qs);
    QCOMPARE(dialogs.messages.filter(u"no-existe.tex"_qs).size(), 1);
}

void TestMarkupWindow::calendarInsertsTheSpanishDate()
{
    FormFixture f;
    TestWindow &w = *f.form;
    MarkupController &markup = f.controller<MarkupController>();
    QVERIFY(!markup.calendar()->isVisible());
    w.action("Fecha1")->trigger();
    QVERIFY(markup.calendar()->isVisible());

    // Selecting the date also turns the calendar to September 2001, so the grid searched below
    // shows that month.
    markup.calendar()->setSelectedDate(QDate(2001, 9, 15));
    // QCalendarWidget has no public access to its grid of days, so the table is looked up among
    // its children.
    auto *view = markup.calendar()->findChild<QTableView *>();
    QVERIFY(view);
    QModelIndex day;
    // Day cells are found by the text they show. The 15th is a good choice because it appears
    // once: the neighbouring months fill only the edges of the grid, so a low or high day number
    // could turn up twice.
    for (int r = 0; r < view->model()->rowCount() && !day.isValid(); ++r) {
        for (int col = 0; col < view->model()->columnCount(); ++col) {
            const QModelIndex i = view->model()->index(r, col);
            if (i.data().toString() == u"15"_qs) {
                day = i;
                break;
            }
        }
    }
    QVERIFY(day.isValid());
    setWithCaret(w.editor(), u"Hoy es |."_qs);
    // The double-click does everything at once: it writes the date at the caret, with the month's
    // name in Spanish, and hides the calendar. The clipboard is not used.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(day).center());
    QCOMPARE(withCaret(w.editor()), u"Hoy es 15 de Setiembre del 2001|."_qs);
    QVERIFY(!markup.calendar()->isVisible());
    QCOMPARE(clipboardText(), userClip);
}

void TestMarkupWindow::quickButtons()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // Takes an index from 0, while the object names count from 1: quickButton(3) is
    // "quickButton4".
    const auto quickButton = [&f](int i) {
        return f.form->findChild<QToolButton *>(QStringLiteral("quickButton%1").arg(i + 1));
    };
    setWithCaret(w.editor(), u"|"_qs);
    QTest::mouseClick(quickButton(0), Qt::LeftButton);
    QTest::mouseClick(quickButton(1), Qt::LeftButton);
    QTest::mouseClick(quickButton(2), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\%\\~n\\'{\\i}|"_qs);

    setWithCaret(w.editor(), u"|"_qs);
    // This button's text comes in two halves and the caret lands between them, so the typed "Que"
    // ends up between the opening and closing question marks.
    QTest::mouseClick(quickButton(3), Qt::LeftButton);
    QTest::keyClicks(w.editor(), "Que");
    QCOMPARE(withCaret(w.editor()), u"?`Que|?"_qs);
    // Here the selection is replaced, not wrapped: "hola" disappears and the empty pair takes its
    // place.
    setWithCaret(w.editor(), u"⟨hola⟩"_qs);
    QTest::mouseClick(quickButton(3), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"?`|?"_qs);
    setWithCaret(w.editor(), u"|"_qs);
    QTest::mouseClick(quickButton(4), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"``|''"_qs);
    QCOMPARE(clipboardText(), userClip);
}

void TestMarkupWindow::quickButtonRedefinedByRightClick()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // The button named quickButton2 is entry 1 in the model, which counts from 0; hence text(1)
    // and caption(1) below.
    QToolButton *b6 = f.widget<QToolButton>("quickButton2");
    QToolButton *b8 = f.widget<QToolButton>("quickButton4");
    // The buttons' texts live in the palette's model; the buttons show them as tooltips.
    const palette::ButtonModel &buttons = f.controller<PaletteController>().model();

    // A right click asks twice, first for the text to insert and then for the label, and answers
    // are used in the order queued. Each box offers the present value as its default, \~n and ñ
    // here.
    f.dialogs.answerInputBox(u"\\textbf{}"_qs);
    f.dialogs.answerInputBox(u"B"_qs);
    QTest::mouseClick(b6, Qt::RightButton);
    QCOMPARE(f.dialogs.inputs[0].caption, u"Introduzca el síbolo"_qs);
    QCOMPARE(f.dialogs.inputs[0].prompt, u"Símbolo"_qs);
    QCOMPARE(f.dialogs.inputs[0].def, u"\\~n"_qs);
    QCOMPARE(f.dialogs.inputs[1].caption, u"Etiqueta del botón"_qs);
    QCOMPARE(f.dialogs.inputs[1].def, u"ñ"_qs);
    QCOMPARE(buttons.text(1), u"\\textbf{}"_qs);
    QCOMPARE(b6->toolTip(), u"\\textbf{}"_qs);
    QCOMPARE(buttons.caption(1), u"B"_qs);
    QCOMPARE(b6->text(), u"B"_qs);
    QCOMPARE(b6->accessibleName(), u"B"_qs);      // a screen reader says what the button shows
    QVERIFY(w.editor()->toPlainText().isEmpty()); // the right button inserts nothing

    // Text that ends in an empty {} takes the selection as its argument. Without a selection the
    // caret goes between the braces, ready for typing.
    setWithCaret(w.editor(), u"⟨hola⟩"_qs);
    QTest::mouseClick(b6, Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\textbf{hola}|"_qs);
    setWithCaret(w.editor(), u"|"_qs);
    QTest::mouseClick(b6, Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"\\textbf{|}"_qs);

    // Both boxes cancelled: nothing changes.
    f.dialogs.answerInputBox(std::nullopt);
    f.dialogs.answerInputBox(std::nullopt);
    QTest::mouseClick(b6, Qt::RightButton);
    QCOMPARE(buttons.text(1), u"\\textbf{}"_qs);
    QCOMPARE(b6->text(), u"B"_qs);

    // Only the fourth quick button ("¿?") backs up over a "?", and only while its hint has one.
    f.dialogs.answerInputBox(u"x?"_qs);
    f.dialogs.answerInputBox(std::nullopt);
    QTest::mouseClick(b6, Qt::RightButton);
    f.dialogs.answerInputBox(u"\\S"_qs);
    f.dialogs.answerInputBox(u"§"_qs);
    QTest::mouseClick(b8, Qt::RightButton);
    setWithCaret(w.editor(), u"|"_qs);
    QTest::mouseClick(b6, Qt::LeftButton);
    QTest::mouseClick(b8, Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"x?\\S|"_qs);
    QCOMPARE(b8->text(), u"§"_qs);
    // Four right clicks, each with two boxes, use up the eight queued answers. One left over would
    // mean that a box was never shown.
    QCOMPARE(f.dialogs.pendingAnswers(), 0);
}

void TestMarkupWindow::boldSizesAndTypeStyles()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // A selection becomes a group and is copied to the clipboard; with only a caret, "\bf " is
    // written with its closing space and the clipboard is left alone.
    setWithCaret(w.editor(), u"⟨a\nb⟩"_qs);
    QTest::mouseClick(w.button("boldButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"{\\bf a\nb}|"_qs);
    QCOMPARE(clipboardText(), u"{\\bf a\nb}"_qs);
    QGuiApplication::clipboard()->setText(userClip);
    setWithCaret(w.editor(), u"x|"_qs);
    QTest::mouseClick(w.button("boldButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), u"x\\bf |"_qs);
    QCOMPARE(clipboardText(), userClip);

    // Entries are chosen by position below, so this check makes a reordered list fail here with a
    // clear cause.
    QCOMPARE(w.comboBox("sizeBox")->itemText(6), u"\\Large"_qs);
    // The selection ends in a line break, and the closing brace goes before it: the group closes
    // after "otra" and "fin" still starts its own line.
    setWithCaret(w.editor(), u"⟨Título\notra\n⟩fin"_qs);
    choose(w.comboBox("sizeBox"), 6);
    QCOMPARE(withCaret(w.editor()), u"{\\Large Título\notra}\n|fin"_qs);
    QCOMPARE(clipboardText(), u"{\\Large Título\notra}\n"_qs);
    setWithCaret(w.editor(), u"|"_qs);
    // Entry 6 is already the current one and must insert again. The command therefore has to
    // answer to the choice itself, not to a change of the current entry. No space follows the
    // size, unlike the type styles.
    choose(w.comboBox("sizeBox"), 6);
    QCOMPARE(withCaret(w.editor()), u"\\Large|"_qs);

    setWithCaret(w.editor(), u"⟨x⟩"_qs);
    choose(w.comboBox("typeStyleBox"), 10);
    QCOMPARE(withCaret(w.editor()), u"\\underline{x}|"_qs);
    setWithCaret(w.editor(), u"⟨x⟩"_qs);
    choose(w.comboBox("typeStyleBox"), 16);
    QCOMPARE(withCaret(w.editor()), u"{\\mathbf x}|"_qs);
    setWithCaret(w.editor(), u"⟨x⟩"_qs);
    choose(w.comboBox("typeStyleBox"), 0);
    QCOMPARE(withCaret(w.editor()), u"{\\rm x}|"_qs);
    setWithCaret(w.editor(), u"⟨x⟩"_qs);
    choose(w.comboBox("typeStyleBox"), 18);
    QCOMPARE(withCaret(w.editor()), u"{ x}|"_qs);
    setWithCaret(w.editor(), u"a|b"_qs);
    choose(w.comboBox("typeStyleBox"), 19);
    QCOMPARE(withCaret(w.editor()), u"a |b"_qs);
    setWithCaret(w.editor(), u"|"_qs);
    choose(w.comboBox("typeStyleBox"), 6);
    QCOMPARE(withCaret(w.editor()), u"\\it |"_qs);
}

void TestMarkupWindow::listDoubleClickThroughItsPopup()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|"_qs);
    choose(w.comboBox("sizeBox"), 6); // "\\Large"
    QTest::keyClicks(w.editor(), " x");
    // A real double-click on the closed list: the first press opens the pop-up and the
    // second lands in it, on whatever entry stands under the pointer.
    QTest::mousePress(w.comboBox("sizeBox"), Qt::LeftButton, {},
                      w.comboBox("sizeBox")->rect().center());
    QTest::mouseRelease(w.comboBox("sizeBox"), Qt::LeftButton, {},
                        w.comboBox("sizeBox")->rect().center());
    QVERIFY(w.comboBox("sizeBox")->view()->isVisible());
    QWidget *popup = w.comboBox("sizeBox")->view()->viewport();
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!w.comboBox("sizeBox")->view()->isVisible());
    // The entry under the pointer is \Large, the one already chosen, and it goes in exactly once
    // more: the first press only opens the list and the second makes the choice.
    QCOMPARE(withCaret(w.editor()), u"\\Large x\\Large|"_qs);
}

void TestMarkupWindow::listDoubleClick()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"a|"_qs);
    // With no entry chosen there is nothing to repeat, so both lists leave the text alone. Once
    // \tiny has been chosen, the same event inserts it a second time.
    doubleClick(w.comboBox("sizeBox")); // nothing chosen yet
    doubleClick(w.comboBox("typeStyleBox"));
    QCOMPARE(withCaret(w.editor()), u"a|"_qs);
    choose(w.comboBox("sizeBox"), 0);
    doubleClick(w.comboBox("sizeBox")); // the entry shown, again
    QCOMPARE(withCaret(w.editor()), u"a\\tiny\\tiny|"_qs);
}

void TestMarkupWindow::quiteRemovesTheCommand_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboard"); // empty: the user's text, untouched
    // The command's name and both braces go, but the space that separated the name from the text
    // stays, hence " hola".
    QTest::newRow("group") << "⟨{\\bf hola}⟩"
                           << " hola|"
                           << " hola";
    QTest::newRow("argument") << "⟨\\mbox{hola}⟩"
                              << "hola|"
                              << "hola";
    // The closing brace is found even with spaces after it, and those spaces are kept.
    QTest::newRow("trailing spaces") << "⟨\\underline{a}  ⟩"
                                     << "a  |"
                                     << "a  ";
    QTest::newRow("brace only") << "⟨hola}⟩"
                                << "hola|"
                                << "hola";
    // The text stays as it was, yet the command still counts as done: the selection is dropped and
    // its text is copied to the clipboard.
    QTest::newRow("nothing to remove") << "⟨hola⟩"
                                       << "hola|"
                                       << "hola";
    // Nothing remains of the group, so nothing is copied and the user's clipboard survives.
    QTest::newRow("empty group") << "x⟨{\\bf}⟩y"
                                 << "x|y"
                                 << "";
    QTest::newRow("size") << "⟨{\\Large Título}⟩"
                          << " Título|"
                          << " Título";
    QTest::newRow("nothing selected") << "{\\bf a|}"
                                      << "{\\bf a|}"
                                      << "";
}

void TestMarkupWindow::quiteRemovesTheCommand()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, clipboard);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), before);
    QTest::mouseClick(w.button("removeCommandButton"), Qt::LeftButton);
    QCOMPARE(withCaret(w.editor()), after);
    QCOMPARE(clipboardText(), clipboard.isEmpty() ? userClip : clipboard);

    // The same row again through the keyboard, to show that Ctrl+Q and the button give the same
    // result.
    setWithCaret(w.editor(), before);
    QTest::keyClick(w.editor(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), after);
}

void TestMarkupWindow::commentAndUncomment()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // A line that already begins with % does not get a second one. The selection ends just after a
    // line break, and "c", which follows it, is not commented.
    setWithCaret(w.editor(), u"⟨a\n%b\n⟩c"_qs);
    w.action("Comentario1")->trigger();
    QCOMPARE(withCaret(w.editor()), u"%a\n%b\n|c"_qs);
    QCOMPARE(clipboardText(), u"%a\n%b\n"_qs);

    QGuiApplication::clipboard()->setText(userClip);
    setWithCaret(w.editor(), u"x|"_qs);
    w.action("Comentario1")->trigger();
    QCOMPARE(withCaret(w.editor()), u"x%|"_qs);
    QCOMPARE(clipboardText(), userClip);

    setWithCaret(w.editor(), u"⟨50\\% % nota⟩"_qs);
    w.action("Quitarcomentario1")->trigger();
    QCOMPARE(withCaret(w.editor()), u"50\\  nota|"_qs);
    QCOMPARE(clipboardText(), u"50\\  nota"_qs);

    QGuiApplication::clipboard()->setText(userClip);
    // Uncommenting works on a selection only; a caret on a commented line does not remove its %.
    setWithCaret(w.editor(), u"%a|"_qs);
    w.action("Quitarcomentario1")->trigger();
    QCOMPARE(withCaret(w.editor()), u"%a|"_qs);
    QCOMPARE(clipboardText(), userClip);
}

void TestMarkupWindow::oneUndoRestoresTheText_data()
{
    QTest::addColumn<QString>("control"); // a button's object name or a menu entry's
    QTest::newRow("$$") << "displayMathButton";
    QTest::newRow("mbox") << "mboxButton";
    QTest::newRow("centre") << "centerButton";
    QTest::newRow("bold") << "boldButton";
    QTest::newRow("removeCommandButton") << "removeCommandButton";
    QTest::newRow("quick button") << "quickButton3";
    QTest::newRow("comment") << "Comentario1";
    QTest::newRow("uncomment") << "Quitarcomentario1";
}

void TestMarkupWindow::oneUndoRestoresTheText()
{
    QFETCH(QString, control);
    FormFixture f;
    TestWindow &w = *f.form;
    // One text that gives every listed control something to change: a group to unwrap, % signs to
    // remove, and several lines to centre or comment. Commands that edit in several places must
    // still come back with a single undo.
    const QString before = u"uno %\n⟨{\\bf dos\n  tres %}⟩\ncuatro"_qs;
    setWithCaret(w.editor(), before);
    const QString original = w.editor()->toPlainText();
    // The column mixes buttons and menu entries, so the name is tried as a tool button first and
    // otherwise taken as a menu action.
    if (auto *b = w.findChild<QToolButton *>(control))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        w.action(control)->trigger();
    // Without this check a command that did nothing would pass, as the text would already equal
    // the original.
    QVERIFY(w.editor()->toPlainText() != original);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), original);
}

void TestMarkupWindow::typingAfterACommandIsAnUndoStepOfItsOwn_data()
{
    QTest::addColumn<QString>("typed");   // typed, then all of it selected
    QTest::addColumn<QString>("control"); // a button's object name, a menu entry's, or "F1"
    QTest::addColumn<bool>("arrows");     // Left and Right before typing, else a shifted letter
    // removeCommandButton gets "hola}" because it needs a brace to take away. The paste row
    // inserts the text that init() put on the clipboard.
    const QList<std::tuple<const char *, const char *, const char *>> commands = {
        {"bold", "hola", "boldButton"},
        {"$", "hola", "inlineMathButton"},
        {"T", "hola", "mboxButton"},
        {"(..)", "hola", "sizedParenthesesButton"},
        {"quotes", "hola", "Entrecomillar1"},
        {"page break", "hola", "Saltodepgina1"},
        {"quick button", "hola", "quickButton1"},
        {"removeCommandButton", "hola}", "removeCommandButton"},
        {"comment", "hola", "Comentario1"},
        {"accent key", "hola", "F1"},
        {"paste", "hola", "Pegar1"},
    };
    // Every command is run twice, once for each way of starting to type, so eleven commands give
    // 22 rows.
    for (const auto &[row, typed, control] : commands) {
        for (const bool arrows : {false, true})
            QTest::addRow("%s, then %s", row, arrows ? "arrows" : "Shift")
                << QString::fromUtf8(typed) << QString::fromLatin1(control) << arrows;
    }
}

void TestMarkupWindow::typingAfterACommandIsAnUndoStepOfItsOwn()
{
    QFETCH(QString, typed);
    QFETCH(QString, control);
    QFETCH(bool, arrows);
    FormFixture f;
    TestWindow &w = *f.form;
    QTest::keyClicks(w.editor(), typed);
    QTest::keyClick(w.editor(), Qt::Key_A, Qt::ControlModifier);
    if (control == u"F1")
        QTest::keyClick(w.editor(), Qt::Key_F1);
    else if (auto *b = w.findChild<QToolButton *>(control))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        w.action(control)->trigger();
    const QString afterCommand = withCaret(w.editor());
    // Makes sure the command left something other than the typed text with the caret at its end;
    // otherwise the undo steps below would prove nothing.
    QVERIFY(afterCommand != typed + u'|');

    // Modifier keys and caret moves change nothing, so the next change typed still starts
    // a step of its own.
    if (arrows) {
        // Left and Right cancel out, so the caret is back where the command put it and the letters
        // go in at that spot. In the other branch the Shift key comes first, which also must not
        // join the typing to the command.
        QTest::keyClick(w.editor(), Qt::Key_Left);
        QTest::keyClick(w.editor(), Qt::Key_Right);
        QTest::keyClicks(w.editor(), "xyz");
    } else {
        QTest::keyClick(w.editor(), 'X', Qt::ShiftModifier);
        QTest::keyClicks(w.editor(), "yz");
    }
    // Taking the typed letters out of the result must give back the state after the command, caret
    // included, so they went in at the caret and nothing else moved.
    QCOMPARE(withCaret(w.editor()).remove(arrows ? u"xyz"_qs : u"Xyz"_qs), afterCommand);
    // The first undo takes back only the letters typed after the command, and the second only the
    // command, leaving what was typed at the start. Had any two of these steps merged, one of the
    // comparisons would fail.
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), afterCommand);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), typed);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome message alone
}

void TestMarkupWindow::documentForReadingKeepsTextAndClipboard_data()
{
    QTest::addColumn<QString>("control"); // a button's object name, a menu entry's or a list's
    for (const char *control :
         {"inlineMathButton", "mboxButton", "centerButton", "boldButton", "sizeBox", "typeStyleBox",
          "removeCommandButton", "Comentario1", "Quitarcomentario1", "Vietas1", "EncabezadoTexto1"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

// A document opened only for reading: a command that would leave its result on the
// clipboard changes neither the text nor the user's clipboard, asks nothing and says why.
void TestMarkupWindow::documentForReadingKeepsTextAndClipboard()
{
    QFETCH(QString, control);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"uno\n⟨{\\bf dos %}⟩\ntres"_qs);
    // Taken with its marks, so the later comparison also requires the selection to be still in
    // place.
    const QString before = withCaret(w.editor());
    w.editor()->setReadOnly(true);
    // Names are tried as a list, then as a button, and last as a menu entry. In a list any entry
    // would do, as none may insert anything.
    if (auto *box = w.findChild<QComboBox *>(control))
        choose(box, 1);
    else if (auto *b = w.findChild<QToolButton *>(control))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        w.action(control)->trigger();
    QCOMPARE(withCaret(w.editor()), before);
    QCOMPARE(clipboardText(), userClip);
    QCOMPARE(w.workspace().noteText(),
             u"Este documento está abierto solo para leer: no se cambió nada."_qs);
    // The list command normally asks for a number and the header command for a file. With a
    // read-only document they must stop before asking, and the list counter must not move on for a
    // list that was never written.
    QVERIFY(f.dialogs.inputs.isEmpty());
    QVERIFY(f.dialogs.fileTitles.isEmpty());
    QCOMPARE(f.controller<MarkupController>().listNumber(), 0);
}

// QTEST_MAIN supplies main() with the application object the widgets need. The moc file is
// included here because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestMarkupWindow)
#include "tst_markupwindow.moc"
