// The completion pop-up and the editor's typing aids, through real key presses and clicks.

#include "app/options.h"
#include "app/ui/editcontroller.h"
#include "completion/ui/commandpopup.h"
#include "completionkeys.h"
#include "documents/ui/documentscontroller.h"

#include <QAction>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Sets an option as a user does through its menu entry, or in the options model directly.
void switchOption(TestWindow &w, const QString &by, const char *entry, app::Option option, bool on)
{
    // Only the value "model" goes straight to the options; any other value of by takes the menu
    // entry, and entry is used on that path alone.
    if (by == u"model") {
        w.findChild<app::Options *>()->set(option, on);
    } else if (w.action(QString::fromLatin1(entry))->isChecked() != on) {
        // trigger() flips a checkable entry instead of setting it, so it runs only when the check
        // mark differs from the wanted state. With on = true and the entry already checked,
        // triggering it would switch the option off.
        w.action(QString::fromLatin1(entry))->trigger();
    }
}

// The tests count on these six entries and their order: row 2 is beta, "a" matches abs and alpha,
// and b, f, g and s match one entry each. Two entries carry braces, to show where the caret lands.
// Entries have no leading backslash, since the user has already typed it.
const QByteArray smallList = "abs\r\nalpha\r\nbeta\r\nfrac{}{}\r\ngamma\r\nsqrt[]{}\r\n";

} // namespace

// Each test, and each data row, builds its own FormFixture, so no text, option or list state
// passes from one to the next. Texts are written with markers: "|" is the caret and "⟨ ⟩" a
// selection; setWithCaret() puts such a text into the editor and withCaret() reads it back, so one
// comparison covers both content and caret. The tests check visible results (text, caret, focus,
// pop-up geometry, undo) after sending input events.
class TestCompletionPopup : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each data row. The clipboard outlives the
    // fixtures, and choosing a command writes to it, so it is emptied here to keep one test from
    // seeing another's text.
    void init() { QGuiApplication::clipboard()->clear(); }
    // A slot ending in _data fills the table for the slot of the same name without the suffix,
    // which then runs once per row. The column names must match the QFETCH names there.
    void keysAfterBackslash_data();
    void keysAfterBackslash();
    void opensNextToTheCaret();
    void typingAfterACompletionIsAnUndoStepOfItsOwn();
    void chosenCommandStaysOnTheClipboard();
    void reopeningKeepsTheLastChoice();
    void lettersNarrowTheListInItsOrder();
    void doubleClickInsertsAndLeavingTheListHidesIt();
    void backslashOption_data();
    void backslashOption();
    void bracketsCloseThemselves_data();
    void bracketsCloseThemselves();
    void functionKeysInsertAccents_data();
    void functionKeysInsertAccents();
    void otherCharactersPassStraightThrough();
    void everyEditorHasTheTypingAids();
};

// Keys typed after "\": letters go into the text and narrow the list to the entries that
// begin with them, the first chosen; the editor keeps the keyboard throughout.
void TestCompletionPopup::keysAfterBackslash_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>(
        "keys"); // characters, or <Enter>, <Tab>, <Esc>, <Up>, <Down>, <BS>
    // The expected text includes the backslash, which the test types itself before the keys of the
    // row.
    QTest::addColumn<QString>("after");
    // Whether the list is still visible after the last key. It also decides whether the test goes
    // on to check undo.
    QTest::addColumn<bool>("open");
    QTest::newRow("letter then Enter: caret in the first braces")
        << "x = |" << QStringList{"f", "<Enter>"} << "x = \\frac{|}{}" << false;
    QTest::newRow("entry without braces: caret after it")
        << "|." << QStringList{"b", "<Enter>"} << "\\beta|." << false;
    // Two entries begin with "a". The first, abs, is chosen by the typing itself, so Enter must
    // not move on to alpha.
    QTest::newRow("first entry of a letter is not skipped")
        << "" << QStringList{"a", "<Enter>"} << "\\abs|" << false;
    // A freshly opened list has nothing chosen, so Down goes to row 0 (abs) and not to row 1.
    QTest::newRow("first arrow key selects the first entry")
        << "" << QStringList{"<Down>", "<Enter>"} << "\\abs|" << false;
    QTest::newRow("arrows move in the narrowed list")
        << "" << QStringList{"a", "<Down>", "<Enter>"} << "\\alpha|" << false;
    QTest::newRow("Up back to the first")
        << "" << QStringList{"a", "<Down>", "<Up>", "<Enter>"} << "\\abs|" << false;
    // The caret goes into the braces even though the square brackets come first in sqrt[]{}.
    QTest::newRow("Tab inserts as Enter does")
        << "" << QStringList{"sq", "<Tab>"} << "\\sqrt[]{|}" << false;
    // The typed name is replaced by the entry's own spelling: "\GA" becomes "\gamma", not
    // "\GAmma".
    QTest::newRow("capital letters narrow without regard to case")
        << "" << QStringList{"GA", "<Enter>"} << "\\gamma|" << false;
    // The backslash has already replaced the selected "old" when the list opens; the parentheses
    // around it must survive the insertion.
    QTest::newRow("selection in the editor is replaced")
        << "(⟨old⟩)" << QStringList{"s", "<Enter>"} << "(\\sqrt[]{|})" << false;
    QTest::newRow("letters stay typed while the list is open")
        << "" << QStringList{"al"} << "\\al|" << true;
    // "al" still matches alpha, but "alz" matches nothing, so the third letter is the one that
    // hides the list.
    QTest::newRow("no entry begins so: the list hides, the text stays")
        << "" << QStringList{"alz"} << "\\alz|" << false;
    QTest::newRow("space closes and is typed") << "" << QStringList{"al", " "} << "\\al |" << false;
    QTest::newRow("digit closes and is typed") << "" << QStringList{"a", "2"} << "\\a2|" << false;
    QTest::newRow("dollar closes and is typed") << "" << QStringList{"a$"} << "\\a$|" << false;
    // "al" leaves alpha alone in the list. Backspace brings the name back to "a", abs is the first
    // match again, and Enter takes it.
    QTest::newRow("Backspace within the name widens the list")
        << "" << QStringList{"al", "<BS>", "<Enter>"} << "\\abs|" << false;
    // Here Backspace deletes the backslash itself, so there is no name left to complete and the
    // text is as it was at the start.
    QTest::newRow("Backspace past the backslash closes")
        << "a|" << QStringList{"<BS>"} << "a|" << false;
    QTest::newRow("Escape keeps the backslash") << "a|" << QStringList{"<Esc>"} << "a\\|" << false;
    QTest::newRow("Escape keeps the typed name")
        << "" << QStringList{"alp", "<Esc>"} << "\\alp|" << false;
    QTest::newRow("second backslash") << "" << QStringList{"\\"} << "\\\\|" << false;
    QTest::newRow("apostrophe") << "" << QStringList{"'"} << "\\'|" << false;
    // The first name stays as typed, and the new backslash starts an empty name: "b" is matched on
    // its own, not as "alb".
    QTest::newRow("backslash after a name starts the next command")
        << "" << QStringList{"al", "\\", "b", "<Enter>"} << "\\al\\beta|" << false;
    // Enter is swallowed here: it inserts neither a command nor a line break, and the list stays
    // open.
    QTest::newRow("Enter with nothing chosen does nothing")
        << "" << QStringList{"<Enter>"} << "\\|" << true;
}

// Runs one row: opens the list with a backslash, plays the keys, compares text, caret, visibility
// and focus, and, where a command was inserted, undoes it once.
void TestCompletionPopup::keysAfterBackslash()
{
    QFETCH(QString, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    QFETCH(bool, open);
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    setWithCaret(w.editor(), before);

    keys::type("\\");
    QVERIFY(popup.isVisible());
    QVERIFY(w.editor()->hasFocus());
    QCOMPARE(popup.size(), QSize(204, 384)); // the size it always has
    // Stays empty when a row has no Enter or Tab. Otherwise it holds at least the backslash, so
    // isEmpty() below tells the two cases apart.
    QString beforeEnter;
    for (const QString &k : keys) {
        // The text must be taken before the key is sent, as the key itself performs the insertion.
        if (k == u"<Enter>" || k == u"<Tab>")
            beforeEnter = w.editor()->toPlainText();
        // Anything that is not one of the bracketed names is typed as plain characters. The named
        // keys with a control character carry it as their text, as a real key event does.
        if (k == u"<Enter>")
            keys::enter();
        else if (k == u"<Tab>")
            keys::press(Qt::Key_Tab, QStringLiteral("\t"));
        else if (k == u"<Esc>")
            keys::press(Qt::Key_Escape, QStringLiteral("\x1b"));
        else if (k == u"<Down>")
            keys::press(Qt::Key_Down);
        else if (k == u"<Up>")
            keys::press(Qt::Key_Up);
        else if (k == u"<BS>")
            keys::press(Qt::Key_Backspace, QStringLiteral("\b"));
        else
            keys::type(k);
    }
    QCOMPARE(withCaret(w.editor()), after);
    QCOMPARE(popup.isVisible(), open);
    QVERIFY(w.editor()->hasFocus());
    // For "f" and Enter after "x = ", undo must give back "x = \f", not "x = ". Rows that end with
    // the list open inserted nothing, so there is nothing to undo.
    if (!beforeEnter.isEmpty() && !open) {
        // The command is one undo step, apart from the text typed before it.
        controllerOf<EditController>(w).undo();
        QCOMPARE(w.editor()->toPlainText(), beforeEnter);
    }
}

// The list opens just below the caret's line, or above it when there is no room below.
void TestCompletionPopup::opensNextToTheCaret()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    Editor *e = w.editor();
    // The pop-up's position is relative to this parent, while cursorRect() is relative to the
    // editor's viewport. The caret's points are therefore mapped through global coordinates before
    // they are compared.
    QWidget *area = popup.parentWidget();
    w.resize(900, 1000); // room for the list below a line near the top and above one low down
    // A resize may reach the layout only after events are processed, so the test waits. With a
    // list 384 pixels high the area must exceed 2 * 384 + 40 = 808 pixels.
    QTRY_VERIFY(area->height() > 2 * popup.height() + 40);
    keys::type("\\");
    const QRect line = e->cursorRect();
    const QPoint lineBottom = area->mapFromGlobal(e->viewport()->mapToGlobal(line.bottomLeft()));
    // QRect's bottom is the last pixel row inside the rectangle, so + 1 is the first row below the
    // caret's line.
    QCOMPARE(popup.y(), lineBottom.y() + 1);
    QCOMPARE(popup.x(), lineBottom.x());
    QVERIFY(popup.geometry().bottom() < area->height());
    // The list must be closed before the Enter keys that follow, which would otherwise go to the
    // list and not break lines.
    keys::press(Qt::Key_Escape, QStringLiteral("\x1b"));

    // Far enough down the text area that the list does not fit below the line.
    const int lines = e->viewport()->height() / e->fontMetrics().lineSpacing();
    // The caret starts on the first line, so lines - 1 breaks take it to about the last line that
    // fits in the viewport: 40 for a viewport of 41 lines.
    for (int i = 0; i < lines - 1; ++i)
        keys::enter();
    keys::type("x \\");
    QVERIFY(popup.isVisible());
    const QRect low = e->cursorRect();
    const QPoint lowTop = area->mapFromGlobal(e->viewport()->mapToGlobal(low.topLeft()));
    // Checks the test's own precondition: the caret's bottom plus the list's height must pass the
    // area's end. If the list still fitted below, the comparison that follows would say nothing
    // about opening above.
    QVERIFY2(area->mapFromGlobal(e->viewport()->mapToGlobal(low.bottomLeft())).y() +
                     popup.height() >
                 area->height(),
             "the caret is not low enough for the test");
    // The row after the list's last one is the top row of the caret's line, so the list touches
    // the line without covering it.
    QCOMPARE(popup.geometry().bottom() + 1, lowTop.y());
    QCOMPARE(popup.size(), QSize(204, 384));
}

// Completes \beta, types "^2" after it and undoes once. Only "^2" may go; if the typing were
// merged with the completion, the same undo would take the command away too.
void TestCompletionPopup::typingAfterACompletionIsAnUndoStepOfItsOwn()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    keys::type("x = \\b");
    keys::enter();
    QCOMPARE(withCaret(w.editor()), u"x = \\beta|"_qs);
    QTest::keyClick(w.editor(), '^', Qt::ShiftModifier); // Shift goes down first, as on a keyboard
    keys::type("2");
    QCOMPARE(withCaret(w.editor()), u"x = \\beta^2|"_qs);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"x = \\beta|"_qs);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome message alone
}

// A completion replaces the system clipboard's text with the command, without its backslash, while
// the edit controller keeps what the user had copied before.
void TestCompletionPopup::chosenCommandStaysOnTheClipboard()
{
    FormFixture f(true, personalList(smallList));
    QGuiApplication::clipboard()->setText(QStringLiteral("del usuario"));
    keys::type("\\g");
    keys::enter();
    QCOMPARE(withCaret(f.form->editor()), u"\\gamma|"_qs);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"gamma"_qs);
    // The user's own text is still what Paste pastes.
    QCOMPARE(f.controller<EditController>().savedClipboardText(), u"del usuario"_qs);
}

// Inserts frac, reopens the list and presses Enter with no letter typed, which must insert frac
// again. Then it loads a list and shows that this remembered choice is gone.
void TestCompletionPopup::reopeningKeepsTheLastChoice()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    keys::type("\\f");
    keys::enter();
    // The caret is in the first braces, "\frac{|}{}". Two steps right pass "}" and "{" and put it
    // in the second pair, where the next command goes.
    keys::press(Qt::Key_Right);
    keys::press(Qt::Key_Right);
    keys::type("\\");
    keys::enter(); // at once: the choice of last time
    QCOMPARE(withCaret(w.editor()), u"\\frac{}{\\frac{|}{}}"_qs);

    // A list load leaves nothing chosen: Enter does nothing and the list stays open.
    QTest::keyClick(w.editor(), Qt::Key_P, Qt::AltModifier);
    // Typing "f" had narrowed the model to one row, so six rows show that the load also brought
    // the full list back.
    QCOMPARE(popup.model()->rowCount(), 6);
    QVERIFY(!popup.selectionModel()->hasSelection());
    w.editor()->clear();
    keys::type("\\");
    keys::enter();
    QCOMPARE(withCaret(w.editor()), u"\\|"_qs);
    QVERIFY(popup.isVisible());
}

// Each letter typed narrows the list to the entries that begin with the name so far, in the
// list's order, and chooses the first; Backspace widens it again.
void TestCompletionPopup::lettersNarrowTheListInItsOrder()
{
    // Eight entries, four of which begin with "a" when case is ignored. Alphabet and alphanum
    // share "alpha" with the entry alpha, so the list narrows in stages.
    FormFixture f(true, personalList(smallList + "Alphabet\r\nalphanum\r\n"));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    // Reads the rows from the pop-up's model, because narrowing changes the model's row count;
    // commands() still returns the whole list.
    const auto shown = [&popup] {
        QStringList rows;
        for (int i = 0; i < popup.model()->rowCount(); ++i)
            rows += popup.model()->index(i, 0).data().toString();
        return rows;
    };
    keys::type("\\");
    QCOMPARE(popup.model()->rowCount(), 8);
    QStringList chosen;
    QList<QStringList> rows;
    for (const char *letter : {"a", "l", "p", "h", "a", "n"}) {
        // Letters go in one at a time so that the choice and the rows are recorded after each.
        // Index 4 below is the state after "alpha", index 5 after "alphan".
        keys::type(QString::fromLatin1(letter));
        QVERIFY(popup.isVisible());
        chosen += popup.currentIndex().data().toString();
        rows += shown();
    }
    QCOMPARE(chosen, QStringList({"abs", "alpha", "alpha", "alpha", "alpha", "alphanum"}));
    QCOMPARE(rows.at(0), QStringList({"abs", "alpha", "Alphabet", "alphanum"}));
    QCOMPARE(rows.at(4), QStringList({"alpha", "Alphabet", "alphanum"}));
    QCOMPARE(rows.at(5), QStringList({"alphanum"}));
    QCOMPARE(withCaret(w.editor()), u"\\alphan|"_qs);
    keys::press(Qt::Key_Backspace, QStringLiteral("\b"));
    QCOMPARE(shown(), QStringList({"alpha", "Alphabet", "alphanum"}));
    // Backspace has chosen alpha, the first of three rows, so Down goes to Alphabet. Enter then
    // writes the entry's capital "A" over the typed "alpha".
    keys::press(Qt::Key_Down);
    keys::enter();
    QCOMPARE(withCaret(w.editor()), u"\\Alphabet|"_qs);
    QCOMPARE(popup.commands().size(), 8); // the list itself is whole
}

void TestCompletionPopup::doubleClickInsertsAndLeavingTheListHidesIt()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    keys::type("\\");
    // Nothing has been typed after the backslash, so the list is whole and row 2 is beta.
    // visualRect() gives viewport coordinates, which is why the clicks go to popup.viewport().
    const QPoint at = popup.visualRect(popup.model()->index(2, 0)).center();
    // A double click, as the window system delivers it: a click, then the second press.
    QTest::mouseClick(popup.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The first click alone neither inserts nor closes; otherwise the second press would have no
    // list to land on.
    QVERIFY(popup.isVisible());
    QVERIFY(w.editor()->hasFocus()); // a click in the list leaves the keyboard in the editor
    QTest::mouseDClick(popup.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(withCaret(w.editor()), u"\\beta|"_qs);
    QVERIFY(!popup.isVisible());

    // Rows are 19 pixels high.
    QCOMPARE(popup.visualRect(popup.model()->index(2, 0)).top() -
                 popup.visualRect(popup.model()->index(1, 0)).top(),
             19);

    // The focus going to another control of the window closes the list.
    keys::type("\\");
    QVERIFY(popup.isVisible());
    w.action("Comandos1")->trigger(); // the list editor's memo takes the focus
    QVERIFY(f.widget<QPlainTextEdit>("commandsMemo")->hasFocus());
    QVERIFY(!popup.isVisible());
    // Losing the focus closes the list without inserting anything, and the second backslash stays
    // in the text.
    QCOMPARE(w.editor()->toPlainText(), u"\\beta\\"_qs);
}

// The key and the button always do opposite things: the list opens exactly when active and button
// differ. With the option on, the key opens it and the button only types; with it off, the roles
// are swapped.
void TestCompletionPopup::backslashOption_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("by"); // switched by the menu entry or in the options model
    QTest::newRow("on, key opens") << true << false << true << "menu";
    QTest::newRow("on, button only types") << true << true << false << "menu";
    QTest::newRow("off, key only types") << false << false << false << "menu";
    QTest::newRow("off, button opens") << false << true << true << "menu";
    QTest::newRow("off in the model, key only types") << false << false << false << "model";
    QTest::newRow("off in the model, button opens") << false << true << true << "model";
}

void TestCompletionPopup::backslashOption()
{
    QFETCH(bool, active);
    QFETCH(bool, button);
    QFETCH(bool, opens);
    QFETCH(QString, by);
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    QAction *option = w.action("Backslashactivo1");
    switchOption(w, by, "Backslashactivo1", app::Option::ActiveBackslash, active);
    QCOMPARE(option->isChecked(), active); // the check mark follows the model
    setWithCaret(w.editor(), u"a|b"_qs);
    if (button)
        QTest::mouseClick(w.button("commandListButton"), Qt::LeftButton);
    else
        keys::type("\\");
    // The backslash goes in at the caret in every row; the option decides only about the list.
    QCOMPARE(withCaret(w.editor()), u"a\\|b"_qs);
    QCOMPARE(popup.isVisible(), opens);
    // The button must not keep the focus after the click, or the letters typed next would miss the
    // editor.
    QVERIFY(w.editor()->hasFocus());
    if (opens) {
        keys::type("b");
        keys::enter();
        QCOMPARE(withCaret(w.editor()), u"a\\beta|b"_qs);
    }
}

// Each row gives one key press, how often it is repeated and the text it must leave. Keys and
// modifiers are stored as int and cast back to their Qt types in the test.
void TestCompletionPopup::bracketsCloseThemselves_data()
{
    QTest::addColumn<bool>("closing"); // "Cerrar llaves automáticamente"
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("by"); // switched by the menu entry or in the options model
    const int shift = Qt::ShiftModifier;
    const int altGr = Qt::GroupSwitchModifier;
    QTest::newRow("brace") << true << "a|b" << int(Qt::Key_BraceLeft) << "{" << shift << 1
                           << "a{|}b"
                           << "menu";
    QTest::newRow("bracket") << true << "|" << int(Qt::Key_BracketLeft) << "[" << 0 << 1 << "[|]"
                             << "menu";
    QTest::newRow("parenthesis") << true << "|" << int(Qt::Key_ParenLeft) << "(" << shift << 1
                                 << "(|)"
                                 << "menu";
    // The second brace is typed between the first pair, so "{|}" becomes "{{|}}".
    QTest::newRow("brace twice with Shift held")
        << true << "|" << int(Qt::Key_BraceLeft) << "{" << shift << 2 << "{{|}}"
        << "menu";
    // AltGr arrives as its own modifier and must not keep the brace from being paired.
    QTest::newRow("brace by AltGr on a Spanish keyboard")
        << true << "|" << int(Qt::Key_BraceLeft) << "{" << altGr << 1 << "{|}"
        << "menu";
    // The selected "yz" is dropped, not wrapped in the parentheses.
    QTest::newRow("selection replaced by the pair")
        << true << "x⟨yz⟩" << int(Qt::Key_ParenLeft) << "(" << shift << 1 << "x(|)"
        << "menu";
    QTest::newRow("off: brace alone")
        << false << "|" << int(Qt::Key_BraceLeft) << "{" << shift << 1 << "{|"
        << "menu";
    QTest::newRow("off: bracket alone")
        << false << "|" << int(Qt::Key_BracketLeft) << "[" << 0 << 1 << "[|"
        << "menu";
    QTest::newRow("off: parenthesis alone")
        << false << "|" << int(Qt::Key_ParenLeft) << "(" << shift << 1 << "(|"
        << "menu";
    QTest::newRow("off in the model: brace alone")
        << false << "|" << int(Qt::Key_BraceLeft) << "{" << shift << 1 << "{|"
        << "model";
}

void TestCompletionPopup::bracketsCloseThemselves()
{
    QFETCH(bool, closing);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, times);
    QFETCH(QString, after);
    QFETCH(QString, by);
    FormFixture f;
    TestWindow &w = *f.form;
    switchOption(w, by, "Cerrasllavesautomticamente1", app::Option::AutoCloseBrackets, closing);
    QCOMPARE(w.action("Cerrasllavesautomticamente1")->isChecked(), closing);
    setWithCaret(w.editor(), before);
    for (int i = 0; i < times; ++i)
        keys::press(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(withCaret(w.editor()), after);
    // Undo is checked only for a single pair. One Ctrl+Z must restore the starting text without
    // its markers: "x⟨yz⟩" has to come back as "xyz", so replacing the selection and adding both
    // parentheses count as one step.
    if (closing && times == 1) {
        // The pair is one undo step.
        QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.editor()->toPlainText(), QString(before).remove(u'|').remove(u'⟨').remove(u'⟩'));
    }
}

// The "x" in front shows that the accent goes in at the caret. For F6 the caret stays right after
// the bare accent, ready for a letter.
void TestCompletionPopup::functionKeysInsertAccents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("F1") << int(Qt::Key_F1) << "x\\'a|";
    QTest::newRow("F3: dotless i in braces, caret after them") << int(Qt::Key_F3) << "x\\'{\\i}|";
    QTest::newRow("F6") << int(Qt::Key_F6) << "x\\'|";
    QTest::newRow("F7") << int(Qt::Key_F7) << "x\\~n|";
    QTest::newRow("F8") << int(Qt::Key_F8) << "x'?|";
    QTest::newRow("F11") << int(Qt::Key_F11) << "x\\-|";
}

void TestCompletionPopup::functionKeysInsertAccents()
{
    QFETCH(int, key);
    QFETCH(QString, after);
    FormFixture f;
    setWithCaret(f.form->editor(), u"x|"_qs);
    QTest::keyClick(f.form->editor(), Qt::Key(key));
    QCOMPARE(withCaret(f.form->editor()), after);
}

// Characters that are neither an opening bracket nor a backslash go in unchanged: a closing brace
// adds no partner and a quote stays single.
void TestCompletionPopup::otherCharactersPassStraightThrough()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    completion::CommandPopup &popup = commandPopupOf(w);
    setWithCaret(w.editor(), u"a|"_qs);
    keys::press(Qt::Key_Ntilde, QStringLiteral("ñ"));
    keys::press(Qt::Key_BraceRight, QStringLiteral("}"), Qt::ShiftModifier);
    keys::press(Qt::Key_QuoteDbl, QStringLiteral("\""), Qt::ShiftModifier);
    QCOMPARE(withCaret(w.editor()), u"añ}\"|"_qs);
    QVERIFY(!popup.isVisible());
    // A backslash typed by another key of another layout (AltGr+º) opens the list too.
    keys::press(Qt::Key_masculine, QStringLiteral("\\"), Qt::GroupSwitchModifier);
    // The key code is that of "º" and only the event's text is a backslash, so it is the typed
    // character that opens the list, not the key.
    QCOMPARE(withCaret(w.editor()), u"añ}\"\\|"_qs);
    QVERIFY(popup.isVisible());
    QVERIFY(w.editor()->hasFocus());
}

// An editor made after the start (a new document's) closes brackets and opens the list as
// the first one does, once a key.
void TestCompletionPopup::everyEditorHasTheTypingAids()
{
    FormFixture f(true, personalList(smallList));
    TestWindow &w = *f.form;
    Editor *first = w.editor();
    // The answer has to be set up before newDocument(), which asks its question during the call.
    f.dialogs.answerMessageDlg(false); // no initial commands in the new document
    f.controller<DocumentsController>().newDocument();
    QVERIFY(w.editor() != first);
    // The keys:: helpers are given no widget, so the new editor gets the focus before anything is
    // typed.
    w.editor()->setFocus();
    keys::press(Qt::Key_ParenLeft, QStringLiteral("("), Qt::ShiftModifier);
    // Exactly one pair shows that the key was handled once; handling it twice would leave extra
    // brackets.
    QCOMPARE(withCaret(w.editor()), u"(|)"_qs);
    keys::type("\\");
    QVERIFY(commandPopupOf(w).isVisible());
    QVERIFY(w.editor()->hasFocus());
    keys::type("b");
    keys::enter();
    QCOMPARE(withCaret(w.editor()), u"(\\beta|)"_qs);
    QVERIFY(w.editor()->hasFocus());
    // The first editor must stay empty: the keys and the completion belong to the current editor
    // alone.
    QVERIFY(first->toPlainText().isEmpty());
}

// QTEST_MAIN supplies main() with an application object and runs the slots. The class with
// Q_OBJECT is defined in a .cpp, so its generated .moc has to be included after it.
QTEST_MAIN(TestCompletionPopup)
#include "tst_completionpopup.moc"
