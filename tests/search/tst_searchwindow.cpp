// Search and replace through the window's menu keys and the real panel, and the
// selection-only mode through its hidden entries, with scripted dialogs.

#include "app/ui/editor.h"
#include "search/ui/searchcontroller.h"
#include "search/ui/searchpanel.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Builds the exact text of the message that ends a fruitless search, straight quotes included. The
// same message closes a "Todas" that did replace something, so tests expect it after successful
// runs too.
QString notFound(const QString &text)
{
    return QStringLiteral("No se hallaron más ocurrencias de \"") + text + u'"';
}

// A file that cannot be opened gives a readable marker instead of an empty array. Otherwise a
// missing file would compare equal to an empty one, and a failed comparison would not tell why.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se pudo leer)");
}

// The search panel's controls, found by their names.
struct Panel
{
    // Looks the controls up in the fixture without opening the panel, so Panel(f) also serves to
    // read boxes while the panel is hidden. The pointers are borrowed: a Panel must not be used
    // after its fixture is gone.
    explicit Panel(const FormFixture &f)
        : panel(f.widget<SearchPanel>("searchPanel")), findField(f.widget<QLineEdit>("findField")),
          replaceField(f.widget<QLineEdit>("replaceField")),
          findNextButton(f.widget<QPushButton>("findNextButton")),
          replaceButton(f.widget<QPushButton>("replaceButton")),
          replaceAllButton(f.widget<QPushButton>("replaceAllButton")),
          exchangeBox(f.widget<QCheckBox>("exchangeBox")),
          caseSensitiveBox(f.widget<QCheckBox>("caseSensitiveBox")),
          regularExpressionBox(f.widget<QCheckBox>("regularExpressionBox")),
          selectionOnlyBox(f.widget<QCheckBox>("selectionOnlyBox"))
    {
        // Every pointer is checked here, once, so that the tests can use them without checks of
        // their own. A constructor cannot return a failure, hence qFatal, which ends the whole run
        // and names the cause instead of crashing later on a null pointer.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 panel, findField, replaceField, findNextButton, replaceButton, replaceAllButton,
                 exchangeBox, caseSensitiveBox, regularExpressionBox, selectionOnlyBox}) {
            if (!w)
                qFatal("a control of the search panel is missing");
        }
    }
    SearchPanel *panel;
    QLineEdit *findField, *replaceField;
    QPushButton *findNextButton, *replaceButton, *replaceAllButton;
    QCheckBox *exchangeBox, *caseSensitiveBox, *regularExpressionBox, *selectionOnlyBox;
    bool isVisible() const { return panel->isVisible(); }
};

// Opens the panel with Ctrl+R and types the two texts into its fields.
Panel openPanel(FormFixture &f, const QString &find, const QString &replace)
{
    TestWindow &w = *f.form;
    // The key goes to the editor because the shortcut is part of what is tested; the panel is
    // never shown directly.
    QTest::keyClick(w.editor(), Qt::Key_R, Qt::ControlModifier);
    Panel p(f);
    if (!p.isVisible())
        qWarning("the panel did not open");
    // Opening with a selection puts that selection into the text to find, so the fields are
    // emptied before typing. With "⟨b⟩ b a a" the field would otherwise already hold "b" when "a"
    // is typed.
    p.findField->clear();
    p.replaceField->clear();
    QTest::keyClicks(p.findField, find);
    QTest::keyClicks(p.replaceField, replace);
    return p;
}

// Finds the toggle afresh at each call and stops the run if it is gone, so callers can use the
// result directly.
QToolButton *modeToggle(const FormFixture &f)
{
    QToolButton *b = f.widget<QToolButton>("selectionOnlyButton");
    if (!b)
        qFatal("no selection-only toggle");
    return b;
}

// Clicks the middle of the widget, which is enough for push buttons. The overload below is chosen
// by the pointer's static type: a check box passed as a plain QWidget pointer would come here and
// could be missed.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// A check box toggles only when its box or its caption is hit, not the free space after it.
void click(QCheckBox *box)
{
    // Six pixels in from the left edge, at half height, falls on the box itself however wide the
    // layout makes the widget.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

// Drives the real window by keys, clicks and actions, each test with a FormFixture of its own, so
// no text, mode or panel state passes from one test or data row to the next. Answers and expected
// messages are handed to the scripted dialogs before the step that raises them. In the texts given
// to setWithCaret and read by withCaret, "|" is the caret and "⟨ ⟩" encloses the selection. The
// selection-only tests also look at the remainder file, which holds the text around the stretch
// while the mode is on.
class TestSearchWindow : public QObject
{
    Q_OBJECT
private slots:
    void menuSearchThreeTimesAndCancel();
    void panelSearchCaseAndNoWrapAround();
    void panelKeys();
    void todasFromTheMiddleWithOneMessage();
    void todasWithBracesAndOneUndo();
    void todasCountsInTheStatusBar_data();
    void todasCountsInTheStatusBar();
    void exchangeKeepsTheUsersCharacters();
    void regularExpressions();
    void replaceTakesAnySelection();
    void panelMovesAndFloats();
    void selectionOnlyMode_data();
    void selectionOnlyMode();
    void remainderFileEndsLinesWithCrLf_data();
    void remainderFileEndsLinesWithCrLf();
    void toggleWithoutSelection();
    void saveWhileTheModeIsOn();
    void remainderThatCannotBeWrittenOrRead();
    void toggleLeavesTheCaretAtTheStretchInALongLine();
    void todasInADocumentOpenOnlyForReading();
};

void TestSearchWindow::menuSearchThreeTimesAndCancel()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|abc abc"_qs);
    // The answer has to be in place before Ctrl+B, since the key click returns only after the
    // search has run.
    f.dialogs.answerInputBox(u"abc"_qs);
    QTest::keyClick(w.editor(), Qt::Key_B, Qt::ControlModifier);
    // The search starts at the caret, offset 0, and selects the occurrence it finds. The next one
    // goes on from the end of that selection, offset 3, and so reaches the "abc" at 4.
    QCOMPARE(withCaret(w.editor()), u"⟨abc⟩ abc"_qs);
    // Cancel gives back the proposal, the selection, and the search runs with it.
    f.dialogs.answerInputBox(std::nullopt);
    QTest::keyClick(w.editor(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(withCaret(w.editor()), u"abc ⟨abc⟩"_qs);
    f.dialogs.answerInputBox(std::nullopt);
    f.dialogs.expectMessage(notFound(u"abc"_qs));
    QTest::keyClick(w.editor(), Qt::Key_B, Qt::ControlModifier);
    // Nothing follows offset 7, and a failed search leaves the selection where it was.
    QCOMPARE(withCaret(w.editor()), u"abc ⟨abc⟩"_qs);
    // Cancelled boxes count as well. The first had no selection to propose, so its default is
    // empty; the third proposes the "abc" the second search selected.
    QCOMPARE(f.dialogs.inputs.size(), 3);
    QCOMPARE(f.dialogs.inputs[0].caption, u"Buscando texto"_qs);
    QCOMPARE(f.dialogs.inputs[0].prompt, u"Digite el texto"_qs);
    QCOMPARE(f.dialogs.inputs[0].def, QString());
    QCOMPARE(f.dialogs.inputs[2].def, u"abc"_qs);
}

void TestSearchWindow::panelSearchCaseAndNoWrapAround()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|xabc abc"_qs);
    Panel p = openPanel(f, u"Abc"_qs, {});
    f.dialogs.expectMessage(notFound(u"Abc"_qs));
    click(p.findNextButton);
    // The search starts out case-sensitive, so "Abc" matches neither "abc", and a failed search
    // does not move the caret.
    QCOMPARE(withCaret(w.editor()), u"|xabc abc"_qs);
    QVERIFY(f.controller<SearchController>().asksForText()); // every search sets it back
    // Either case once the box says so.
    click(p.caseSensitiveBox);
    // One click is enough to turn case sensitivity off; the same "Abc" then matches at offset 1,
    // inside "xabc".
    QVERIFY(!f.controller<SearchController>().searchOptions().caseSensitive);
    click(p.findNextButton);
    QCOMPARE(withCaret(w.editor()), u"x⟨abc⟩ abc"_qs);
    // After the last occurrence nothing is found, earlier ones notwithstanding.
    setWithCaret(w.editor(), u"xabc abc|"_qs);
    f.dialogs.expectMessage(notFound(u"Abc"_qs));
    click(p.findNextButton);
    QCOMPARE(withCaret(w.editor()), u"xabc abc|"_qs);
}

void TestSearchWindow::panelKeys()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|uno dos uno"_qs);
    Panel p = openPanel(f, u"uno"_qs, {});
    p.findField->setFocus();
    QTest::keyClick(p.findField,
                    Qt::Key_Return); // released in the text to find: on to the replacement
    // Enter in the first field only moves the focus. Had it searched as well, the next Enter would
    // select the second "uno" and not the first.
    QVERIFY(p.replaceField->hasFocus());
    QTest::keyClick(p.replaceField, Qt::Key_Return); // released in the replacement: find next
    QCOMPARE(withCaret(w.editor()), u"⟨uno⟩ dos uno"_qs);
    QTest::keyClick(p.replaceField, Qt::Key_Return);
    QCOMPARE(withCaret(w.editor()), u"uno dos ⟨uno⟩"_qs);
    // Enter held down repeats: only the key's one real release finds, as it moves on once.
    setWithCaret(w.editor(), u"|uno dos uno"_qs);
    // Both fields act when Enter is released, and a held key sends repeated releases too. The
    // events are built by hand because the last argument marks them as auto-repeat, which
    // QTest::keyClick does not do. Three repeats must neither move the focus nor search.
    for (QLineEdit *field : {p.findField, p.replaceField}) {
        field->setFocus();
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_qs, true);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, u"\r"_qs, true);
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
        QVERIFY(field->hasFocus());
        QCOMPARE(withCaret(w.editor()), u"|uno dos uno"_qs);
    }
    // A release without the repeat mark, and without a press of its own, runs exactly one search:
    // the first "uno" is selected, not the second.
    QTest::keyRelease(p.replaceField, Qt::Key_Return);
    QCOMPARE(withCaret(w.editor()), u"⟨uno⟩ dos uno"_qs);
    QTest::keyClick(p.findField, Qt::Key_Escape);
    QVERIFY(!p.isVisible());
    // The fields stay for the next opening; a selection becomes the text to find.
    setWithCaret(w.editor(), u"⟨dos⟩"_qs);
    QTest::keyClick(w.editor(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(p.isVisible());
    QCOMPARE(p.findField->text(), u"dos"_qs);
    // Taking the selection as the text to find must not disturb it in the editor.
    QCOMPARE(withCaret(w.editor()), u"⟨dos⟩"_qs);
}

void TestSearchWindow::todasFromTheMiddleWithOneMessage()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"x x |x x"_qs);
    Panel p = openPanel(f, u"x"_qs, u"y"_qs);
    f.dialogs.expectMessage(notFound(u"x"_qs));
    click(p.replaceAllButton);
    // Only the "x" at offsets 4 and 6 follow the caret; the two before it stay, as there is no
    // wrap-around. The caret ends after the last replacement.
    QCOMPARE(withCaret(w.editor()), u"x x y y|"_qs);
    // The controller's replacing state must be over once the click returns, or later searches
    // would be taken as part of the same run.
    QVERIFY(!f.controller<SearchController>().replacingAll());
    // Nothing after the caret: nothing replaced, the one message.
    f.dialogs.expectMessage(notFound(u"x"_qs));
    click(p.replaceAllButton);
    QCOMPARE(withCaret(w.editor()), u"x x y y|"_qs);
    // The run leaves both fields as typed, ready for another press.
    QCOMPARE(p.findField->text(), u"x"_qs);
    QCOMPARE(p.replaceField->text(), u"y"_qs);
}

void TestSearchWindow::todasWithBracesAndOneUndo()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|a b a"_qs);
    Panel p = openPanel(f, u"a"_qs, u"\\mbox{}"_qs);
    f.dialogs.expectMessage(notFound(u"a"_qs));
    click(p.replaceAllButton);
    // Each once; the caret inside the last "{}" as the insertion leaves it.
    QCOMPARE(withCaret(w.editor()), u"\\mbox{} b \\mbox{|}"_qs);
    // A single Ctrl+Z must bring back both "a". If each replacement were an undo step of its own,
    // the first "\mbox{}" would still be there.
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), u"a b a"_qs);
}

// "before" carries the caret marks; "after" is plain text, as the caret is not compared here. The
// rows cover the plural, singular and empty forms of the note.
void TestSearchWindow::todasCountsInTheStatusBar_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("regularExpression");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("note");
    QTest::newRow("three") << u"|a b a a"_qs << u"a"_qs << u"c"_qs << false << u"c b c c"_qs
                           << u"Se reemplazaron 3 ocurrencias"_qs;
    // The "a" at offset 0 lies before the caret and stays; only the one at offset 4 is replaced,
    // which also calls for the singular wording.
    QTest::newRow("one, after the caret only") << u"a |b a"_qs << u"a"_qs << u"c"_qs << false
                                               << u"a b c"_qs << u"Se reemplazó 1 ocurrencia"_qs;
    QTest::newRow("none") << u"|b b"_qs << u"a"_qs << u"c"_qs << false << u"b b"_qs
                          << u"No se hallaron ocurrencias"_qs;
    // The selection is looked for first, then the text to find.
    QTest::newRow("the selection first") << u"⟨b⟩ b a a"_qs << u"a"_qs << u"c"_qs << false
                                         << u"b c c c"_qs << u"Se reemplazaron 3 ocurrencias"_qs;
    // "\d+" takes "22" as one match, so the count is 2 and not the number of digits, 3.
    QTest::newRow("expression") << u"|x1 y22 z"_qs << u"\\d+"_qs << u"#"_qs << true << u"x# y# z"_qs
                                << u"Se reemplazaron 2 ocurrencias"_qs;
}

// In the row that begins with a selection, "⟨b⟩ b a a", the run starts after the selected "b",
// which stays. Its text is looked for first and found at offset 2; from there on "a" is looked for
// and found at 4 and 6. That makes three replacements and "b c c c".
void TestSearchWindow::todasCountsInTheStatusBar()
{
    QFETCH(QString, before);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, regularExpression);
    QFETCH(QString, after);
    QFETCH(QString, note);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), before);
    // An older note is put up first, so the final comparison shows that the run wrote its own,
    // also when it replaced nothing.
    w.workspace().note(u"una nota anterior"_qs);
    Panel p = openPanel(f, find, replace);
    if (regularExpression)
        click(p.regularExpressionBox);
    // Checked for every row, so a row without an expression also proves that the option is off to
    // begin with.
    QCOMPARE(f.controller<SearchController>().searchOptions().regularExpression, regularExpression);
    // The message that ends the search stays; the count is the status bar's.
    f.dialogs.expectMessageStartingWith(u"No se hallaron más ocurrencias de"_qs);
    click(p.replaceAllButton);
    QCOMPARE(w.editor()->toPlainText(), after);
    QCOMPARE(w.workspace().noteText(), note);
}

void TestSearchWindow::exchangeKeepsTheUsersCharacters()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"Ê uno| dos uno"_qs);
    Panel p = openPanel(f, u"uno"_qs, u"dos"_qs);
    click(p.exchangeBox);
    QVERIFY(f.controller<SearchController>().exchanging());
    // Searching and replacing one at a time have no meaning in an exchange, so both buttons are
    // hidden until the box is cleared again.
    QVERIFY(!p.findNextButton->isVisible());
    QVERIFY(!p.replaceButton->isVisible());
    click(p.replaceAllButton); // from the start whatever the caret, and no message
    QCOMPARE(w.editor()->toPlainText(), u"Ê dos uno dos"_qs);
    // The exchange swaps the words in the document, not the contents of the fields.
    QCOMPARE(p.findField->text(), u"uno"_qs);
    QCOMPARE(p.replaceField->text(), u"dos"_qs);
    // While exchanging, the menu search tells nothing either.
    f.dialogs.answerInputBox(u"nada"_qs);
    // "nada" is not in the text, yet no message is scripted here, unlike in the other failed
    // searches.
    QTest::keyClick(w.editor(), Qt::Key_B, Qt::ControlModifier);
    click(p.exchangeBox);
    QVERIFY(p.findNextButton->isVisible());
}

void TestSearchWindow::regularExpressions()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|x1=10 y2=20"_qs);
    // The first group is the letter and the second the number after "=", written back in reverse
    // order: "x1=10" gives "x" and "10", hence "10x".
    Panel p = openPanel(f, u"([a-z])\\d=(\\d+)"_qs, u"\\2\\1"_qs);
    click(p.regularExpressionBox);
    QVERIFY(f.controller<SearchController>().searchOptions().regularExpression);
    click(p.findNextButton);
    QCOMPARE(withCaret(w.editor()), u"⟨x1=10⟩ y2=20"_qs);
    // The found occurrence stays an occurrence: the next search still uses the expression.
    click(p.findNextButton);
    QCOMPARE(withCaret(w.editor()), u"x1=10 ⟨y2=20⟩"_qs);
    // "Todas" works from the caret onwards, and the last search left it at the second match;
    // without this step "x1=10" would not be replaced.
    setWithCaret(w.editor(), u"|x1=10 y2=20"_qs);
    // The message quotes the expression as typed, not the text it matched.
    f.dialogs.expectMessage(notFound(p.findField->text()));
    click(p.replaceAllButton);
    QCOMPARE(w.editor()->toPlainText(), u"10x 20y"_qs);
    // An invalid expression is named, and nothing is replaced.
    p.findField->setText(u"(x"_qs);
    // "(x" has two characters, so position 3 is just past its end, where the closing parenthesis
    // is missed. In the pure tests "(abc", with four, gives 5 in the same way.
    f.dialogs.expectMessage(u"La expresión regular «(x» no es válida (falla en la posición 3); no "
                            "se buscó ni se reemplazó nada."_qs);
    click(p.replaceAllButton);
    QCOMPARE(w.editor()->toPlainText(), u"10x 20y"_qs);
}

void TestSearchWindow::replaceTakesAnySelection()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"uno ⟨dos⟩"_qs);
    Panel p = openPanel(f, u"otra"_qs, u"\\bf{}"_qs);
    click(p.replaceButton);
    // The selected "dos" is replaced although the field asks for "otra": the button does not
    // compare the two. As the replacement ends in "{}", the caret is left between the braces.
    QCOMPARE(withCaret(w.editor()), u"uno \\bf{|}"_qs);
    // The focus goes from the button back to the text, so typing continues inside the braces.
    QVERIFY(w.editor()->hasFocus());
    click(p.replaceButton); // no selection: nothing
    QCOMPARE(withCaret(w.editor()), u"uno \\bf{|}"_qs);
}

void TestSearchWindow::panelMovesAndFloats()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // The temporary Panel dies at the end of this line, but the reference stays good: the
    // SearchPanel belongs to the window, not to the helper.
    SearchPanel &p = *openPanel(f, {}, {}).panel;
    // Another button released on its surface moves it by the release point.
    const QPoint start = p.pos();
    QTest::mouseRelease(&p, Qt::RightButton, {}, QPoint(10, 5));
    // A release at (10, 5) on the panel shifts it by just that much, with no press before it.
    QCOMPARE(p.pos(), start + QPoint(10, 5));
    // Dragged with the left button and dropped outside the window, it floats.
    QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(3, 3));
    // The press alone must not detach the panel; that is decided at the release.
    QVERIFY(!p.isWindow());
    // Mouse events take points relative to the widget, so the place 300 pixels up and left of the
    // central widget is converted to the panel's own coordinates. It has to be worked out from the
    // panel's position at this moment.
    const QPoint outside = p.mapFromGlobal(w.centralWidget()->mapToGlobal(QPoint(-300, -300)));
    QTest::mouseRelease(&p, Qt::LeftButton, {}, outside);
    QVERIFY(p.isWindow());
    QVERIFY(p.isVisible());
    // The lookup is repeated on purpose: once the panel is a window of its own, the controls must
    // still be found through the fixture and still be its children.
    QCOMPARE(Panel(f).findField->parentWidget(), &p);
}

// The remainder is the text with the stretch cut out, so the line ends on both sides of it stay.
// "año\n" and "\nfin" join into two line ends in a row, each written as CR LF. The arrow does not
// fit in Windows-1252, so that row expects UTF-8 with its three-byte mark in front.
void TestSearchWindow::remainderFileEndsLinesWithCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252") << u"año\n⟨dos⟩\nfin"_qs << QByteArray("a\xF1o\r\n\r\nfin");
    QTest::newRow("outside Windows-1252")
        << u"x → y\n⟨dos⟩\nfin"_qs << QByteArray("\xEF\xBB\xBFx \xE2\x86\x92 y\r\n\r\nfin");
}

void TestSearchWindow::remainderFileEndsLinesWithCrLf()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), text);
    w.action("Trabajarsolocontextoseleccionado1")->trigger();
    QCOMPARE(w.editor()->toPlainText(), u"dos"_qs);
    QCOMPARE(fileBytes(f.controller<SearchController>().remainderPath()), bytes);
    w.action("Trabajarcontodoeltexto1")->trigger();
    // Leaving without an edit must give back the starting text, here the row's text without its
    // selection marks. A CR left over from the file would show up as a difference.
    QCOMPARE(w.editor()->toPlainText(), QString(text).remove(u'⟨').remove(u'⟩'));
}

// "left" is the state after the mode ends. The menu entry puts the caret after the stretch, the
// toggle before it: with the stretch at offset 4 and "DOS\nx" five characters long, that is 9
// against 4.
void TestSearchWindow::selectionOnlyMode_data()
{
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("left");
    QTest::newRow("menu entries") << false << u"uno DOS\nx| tres"_qs;
    QTest::newRow("toolbar toggle") << true << u"uno |DOS\nx tres"_qs;
}

void TestSearchWindow::selectionOnlyMode()
{
    QFETCH(bool, toggle);
    QFETCH(QString, left);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"uno ⟨dos\nx⟩ tres"_qs);
    if (toggle)
        modeToggle(f)->click();
    else
        w.action("Trabajarsolocontextoseleccionado1")->trigger();
    QVERIFY(f.controller<SearchController>().selectionOnly());
    QVERIFY(Panel(f).selectionOnlyBox->isChecked()); // the panel shows the mode
    QCOMPARE(w.editor()->toPlainText(), u"dos\nx"_qs);
    // The two spaces are those that stood on either side of the stretch. Nothing in the file marks
    // the place, so the controller has to remember it as stretchStart.
    QCOMPARE(fileBytes(f.controller<SearchController>().remainderPath()), QByteArray("uno  tres"));
    QCOMPARE(f.controller<SearchController>().remainderPath(),
             f.home.dataFolder() + u"/respaldo/tempo01.txt"_qs);
    // Four characters, "uno ", come before the stretch.
    QCOMPARE(f.controller<SearchController>().stretchStart(), 4);
    // The caption and the offer to leave follow the way the mode was entered: only entering by the
    // toggle changes them, although the mode is on in both rows.
    QCOMPARE(modeToggle(f)->text(), toggle ? u"G"_qs : u"S"_qs);
    QCOMPARE(f.controller<SearchController>().toggleOffersToLeave(), toggle);
    // Undo never brings the whole text back into the stretch's editor.
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    // An undo reaching back past the entry would put the whole text into the stretch, and leaving
    // would then join it with the remainder a second time.
    QCOMPARE(w.editor()->toPlainText(), u"dos\nx"_qs);
    setWithCaret(w.editor(), u"⟨dos⟩\nx"_qs);
    // Typing over the selection is an ordinary edit of the stretch, which must survive the return
    // to the whole text.
    QTest::keyClicks(w.editor(), "DOS");
    if (toggle)
        modeToggle(f)->click();
    else
        w.action("Trabajarcontodoeltexto1")->trigger();
    QVERIFY(!f.controller<SearchController>().selectionOnly());
    QVERIFY(!Panel(f).selectionOnlyBox->isChecked());
    QCOMPARE(withCaret(w.editor()), left);
    QCOMPARE(modeToggle(f)->text(), u"S"_qs);
    // "Trabajar con todo el texto" with the mode off changes nothing.
    w.action("Trabajarcontodoeltexto1")->trigger();
    QCOMPARE(withCaret(w.editor()), left);
}

void TestSearchWindow::toggleWithoutSelection()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"uno |dos"_qs);
    // Only the toggle gets a scripted message; the menu entry and the hidden box below refuse
    // without one.
    f.dialogs.expectMessage(u"Debe seleccion texto antes de usar este botón"_qs);
    modeToggle(f)->click();
    QCOMPARE(modeToggle(f)->text(), u"S"_qs);
    w.action("Trabajarsolocontextoseleccionado1")->trigger(); // needs a selection too
    QVERIFY(!f.controller<SearchController>().selectionOnly());
    QVERIFY(!Panel(f).selectionOnlyBox->isChecked());
    QCOMPARE(withCaret(w.editor()), u"uno |dos"_qs);
    // So does the panel's hidden box, which then shows the mode off again.
    Panel(f).selectionOnlyBox->click();
    // The click ticked the box by itself, so after the refusal it has to be cleared again to agree
    // with the controller. QAbstractButton::click() is used because the panel was not opened, and
    // a hidden widget takes no mouse clicks.
    QVERIFY(!f.controller<SearchController>().selectionOnly());
    QVERIFY(!Panel(f).selectionOnlyBox->isChecked());
    setWithCaret(w.editor(), u"uno ⟨dos⟩"_qs);
    Panel(f).selectionOnlyBox->click();
    QVERIFY(f.controller<SearchController>().selectionOnly());
    QCOMPARE(w.editor()->toPlainText(), u"dos"_qs);
    // The same box leaves the mode and joins the text again, so it works in both directions.
    Panel(f).selectionOnlyBox->click();
    QVERIFY(!f.controller<SearchController>().selectionOnly());
    QCOMPARE(w.editor()->toPlainText(), u"uno dos"_qs);
}

void TestSearchWindow::saveWhileTheModeIsOn()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QTest::keyClicks(w.editor(), "uno dos tres");
    setWithCaret(w.editor(), u"uno ⟨dos⟩ tres"_qs);
    w.action("Trabajarsolocontextoseleccionado1")->trigger();
    // On entering, the caret goes to the end of the stretch, with nothing selected.
    QCOMPARE(withCaret(w.editor()), u"dos|"_qs);
    // Select all reaches only the stretch, since that is all the editor holds now.
    QTest::keyClick(w.editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.editor(), "DOS");
    const QString path = f.home.path() + u"/notas.tex"_qs;
    // The document has no file name yet, so Ctrl+S asks for one and the answer must be ready.
    f.dialogs.answerSaveFile(path);
    QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
    // The file receives the whole text. Writing just what the editor shows would save "DOS" and
    // lose everything around it.
    QCOMPARE(fileBytes(path), QByteArray("uno DOS tres"));
    // Saving also ends the mode, so the editor and the saved file hold the same text afterwards.
    QVERIFY(!f.controller<SearchController>().selectionOnly());
    QVERIFY(!Panel(f).selectionOnlyBox->isChecked());
    QCOMPARE(w.editor()->toPlainText(), u"uno DOS tres"_qs);
}

void TestSearchWindow::remainderThatCannotBeWrittenOrRead()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // A folder where the file should be: it cannot be written.
    QVERIFY(QDir().mkpath(f.controller<SearchController>().remainderPath()));
    setWithCaret(w.editor(), u"uno ⟨dos⟩ tres"_qs);
    // Only the start of the message is compared, up to the path, so the test does not depend on
    // what follows it.
    f.dialogs.expectMessageStartingWith(u"No se pudo escribir «"_qs +
                                        f.controller<SearchController>().remainderPath());
    w.action("Trabajarsolocontextoseleccionado1")->trigger();
    // The mode must not be entered unless the remainder was written: the text around the selection
    // would otherwise be taken out of the editor with no copy to restore it from. Text and
    // selection therefore stay as they were.
    QVERIFY(!f.controller<SearchController>().selectionOnly());
    QVERIFY(!Panel(f).selectionOnlyBox->isChecked());
    QCOMPARE(withCaret(w.editor()), u"uno ⟨dos⟩ tres"_qs);
    // Removes only the empty folder that stood in the file's place; its parent folder stays, and
    // the second attempt can write the file.
    QVERIFY(QDir().rmdir(f.controller<SearchController>().remainderPath()));
    // Entered, then the file goes: the editor keeps the stretch and names the file.
    w.action("Trabajarsolocontextoseleccionado1")->trigger();
    QVERIFY(QFile::remove(f.controller<SearchController>().remainderPath()));
    f.dialogs.expectMessageStartingWith(u"No se pudo leer «"_qs +
                                        f.controller<SearchController>().remainderPath());
    w.action("Trabajarcontodoeltexto1")->trigger();
    // Without the remainder the whole text cannot be put together, but the stretch, the one part
    // still at hand, must not be lost.
    QCOMPARE(w.editor()->toPlainText(), u"dos"_qs);
}

// A line long enough to be shown in display pieces: the toggle puts the caret back where the
// stretch began in the file's text, whatever marks the pieces had before it.
void TestSearchWindow::toggleLeavesTheCaretAtTheStretchInALongLine()
{
    FormFixture f;
    TestWindow &w = *f.form;
    QString text;
    while (text.size() < 150'000)
        text += u"palabra "_qs;
    // "palabra " has 8 characters, so the loop stops at exactly 150,000.
    w.editor()->setFileText(text);
    QTextDocument *doc = w.editor()->document();
    QVERIFY(Editor::hasPieces(doc));
    // 60,000 is a multiple of 8, so the stretch starts on a word, and 7 characters take "palabra"
    // without its space.
    const qsizetype start = 60'000, length = 7;
    QTextCursor c = w.editor()->textCursor();
    // The offsets count characters of the file's text, the cursor counts document positions, so
    // each end is converted separately; marks may also lie between them.
    c.setPosition(Editor::position(doc, start));
    c.setPosition(Editor::position(doc, start + length), QTextCursor::KeepAnchor);
    w.editor()->setTextCursor(c);
    QVERIFY(c.selectionStart() != start); // the marks before it count in the editor's positions
    const QString stretch = text.mid(start, length);
    modeToggle(f)->click();
    // The start is kept as an offset in the file's text. An editor position would include the
    // marks and no longer fit once the pieces are laid out anew.
    QCOMPARE(f.controller<SearchController>().stretchStart(), start);
    QCOMPARE(w.editor()->toPlainText(), stretch);
    modeToggle(f)->click();
    // "doc" was fetched before the mode was entered, so this relies on the editor keeping the same
    // QTextDocument throughout.
    QCOMPARE(Editor::text(doc), text);
    // Converts the other way, from document position to offset in the text, so the result can be
    // compared with the start whatever marks precede the caret.
    QCOMPARE(Editor::textOffset(doc, w.editor()->textCursor().position()), start);
    QVERIFY(!w.editor()->textCursor().hasSelection());
}

// A document open only for reading takes no replacement, and the status bar says so rather
// than counting replacements that were never made.
void TestSearchWindow::todasInADocumentOpenOnlyForReading()
{
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), u"|a b a"_qs);
    Panel p = openPanel(f, u"a"_qs, u"c"_qs);
    // Set last, once the text and the panel are ready, so that only the replacement meets the
    // read-only document.
    w.editor()->setReadOnly(true);
    // The search still runs to its end and gives its usual message; only the note tells that
    // nothing was changed.
    f.dialogs.expectMessage(notFound(u"a"_qs));
    click(p.replaceAllButton);
    QCOMPARE(w.editor()->toPlainText(), u"a b a"_qs);
    QCOMPARE(w.workspace().noteText(),
             u"Este documento está abierto solo para leer: no se cambió nada."_qs);
}

// Creates the QApplication that widgets need; the pure search tests do without one. The moc file
// is included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
