// Typing straight on, as a touch typist does, with the first-start options (brackets closed
// automatically, the backslash opening the list): every key reaches the text, an added
// closer is typed over, and nothing is doubled or lost. Keys go to whatever control has the
// focus, one every 12 ms, as a keyboard delivers them.

#include "app/options.h"
#include "app/ui/editcontroller.h"
#include "completion/ui/commandpopup.h"
#include "completionkeys.h"

#include <QClipboard>

namespace {

// How a keyboard layout types a character: the key code and modifiers it reports with it.
struct KeyStroke
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

KeyStroke usStroke(QChar c)
{
    const char ascii = c.toLatin1();
    const bool shifted = QStringView(u"{}()$+:_~^\"?<>|!@#%&*").contains(c) || c.isUpper();
    return {Qt::Key(QTest::asciiToKey(ascii)), shifted ? Qt::ShiftModifier : Qt::NoModifier};
}

// A Spanish keyboard: the brackets and the backslash on AltGr, on keys whose codes are not
// the characters' own.
KeyStroke spanishStroke(QChar c)
{
    const Qt::KeyboardModifiers altGr = Qt::GroupSwitchModifier;
    switch (c.unicode()) {
    case u'{':
        return {Qt::Key_Dead_Acute, altGr};
    case u'}':
        return {Qt::Key_Ccedilla, altGr};
    case u'[':
        return {Qt::Key_Dead_Grave, altGr};
    case u']':
        return {Qt::Key_Plus, altGr};
    case u'\\':
        return {Qt::Key_masculine, altGr};
    case u'(':
        return {Qt::Key_8, Qt::ShiftModifier};
    case u')':
        return {Qt::Key_9, Qt::ShiftModifier};
    case u'$':
        return {Qt::Key_4, Qt::ShiftModifier};
    case u'=':
        return {Qt::Key_0, Qt::ShiftModifier};
    case u':':
        return {Qt::Key_Period, Qt::ShiftModifier};
    default:
        return usStroke(c);
    }
}

// A layout the program knows nothing of: every bracket and the backslash on an unknown key.
KeyStroke unknownStroke(QChar c)
{
    if (QStringView(u"{}[]()\\").contains(c))
        return {Qt::Key_unknown, Qt::GroupSwitchModifier};
    return usStroke(c);
}

void typeAs(const QString &layout, const QString &text)
{
    for (const QChar c : text) {
        const KeyStroke k = layout == u"es"        ? spanishStroke(c)
                            : layout == u"unknown" ? unknownStroke(c)
                                                   : usStroke(c);
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "no control has the focus");
        QTest::sendKeyEvent(QTest::Click, target, k.key, QString(c), k.modifiers);
        QTest::qWait(12);
    }
}

} // namespace

class TestTypingThrough : public QObject
{
    Q_OBJECT
private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void linesComeOutAsTyped_data();
    void linesComeOutAsTyped();
    void addedClosers_data();
    void addedClosers();
};

void TestTypingThrough::linesComeOutAsTyped_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("line");
    const QStringList lines = {
        QStringLiteral("\\section{Ejercicios}"),
        QStringLiteral("Sea $f(x)=[a,b]$ y \\alpha+\\beta=\\gamma."),
        QStringLiteral("\\begin{itemize} \\item {\\bf Nota:} (a) y (b)"),
        QStringLiteral("\\frac{1}{2}+\\sqrt{x} = \\textbf{uno}"),
    };
    for (const char *layout : {"us", "es", "unknown"}) {
        for (const QString &line : lines)
            QTest::addRow("%s: %s", layout, qPrintable(line))
                << QString::fromLatin1(layout) << line;
    }
}

void TestTypingThrough::linesComeOutAsTyped()
{
    QFETCH(QString, layout);
    QFETCH(QString, line);
    FormFixture f; // a first start: the lists the program comes with, the first-start options
    TestWindow &w = *f.form;
    const app::Options &options = *w.findChild<app::Options *>();
    QVERIFY(options.value(app::Option::AutoCloseBrackets));
    QVERIFY(options.value(app::Option::ActiveBackslash));
    w.editor()->setFocus();
    QVERIFY(w.editor()->toPlainText().isEmpty());

    typeAs(layout, line);
    QCOMPARE(w.editor()->toPlainText(), line);
    QCOMPARE(w.editor()->textCursor().position(), int(line.size()));
    // Every line ends on a key that closes the list; the next line goes below it.
    QVERIFY(!commandPopupOf(w).isVisible());
    keys::enter();
    typeAs(layout, line);
    QCOMPARE(w.editor()->toPlainText().section(u'\n', -1), line);
}

void TestTypingThrough::addedClosers_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>(
        "keys"); // characters, or <BS>, <Left>, <ShiftRight>, <Home>, <End>, <Undo>, <Paste>text
    QTest::addColumn<QString>("after");
    QTest::newRow("brace typed over") << "|" << QStringList{"{}"} << "{}|";
    QTest::newRow("bracket typed over") << "|" << QStringList{"[a]"} << "[a]|";
    QTest::newRow("parenthesis typed over") << "|" << QStringList{"(x)"} << "(x)|";
    QTest::newRow("nested, both typed over") << "|" << QStringList{"{[()]}"} << "{[()]}|";
    QTest::newRow("then typing goes on after it") << "|" << QStringList{"{a}b"} << "{a}b|";
    QTest::newRow("another closer is not stepped over") << "|" << QStringList{"(]"} << "(]|)";
    QTest::newRow("the user's own closer is never stepped over")
        << "|}" << QStringList{"}"} << "}|}";
    QTest::newRow("a pasted closer is never stepped over")
        << "{|" << QStringList{"<Paste>}", "<Left>", "}"} << "{}|}";
    QTest::newRow("a closer typed after stepping back over one is the user's")
        << "|" << QStringList{"{}", "<Left>", "}"} << "{}|}";
    QTest::newRow("edits before the pair keep it followed")
        << "|" << QStringList{"{", "<Home>", "ab", "<End>", "<Left>", "}"} << "ab{}|";
    QTest::newRow("Backspace after an opener deletes its added closer")
        << "x|y" << QStringList{"(", "<BS>"} << "x|y";
    QTest::newRow("Backspace after the pair's content deletes only that")
        << "|" << QStringList{"{a", "<BS>"} << "{|}";
    QTest::newRow("then Backspace after the opener deletes both")
        << "|" << QStringList{"{a", "<BS>", "<BS>"} << "|";
    QTest::newRow("Backspace after a user's opener deletes only it")
        << "{|}" << QStringList{"<BS>"} << "|}";
    QTest::newRow("Backspace as one undo step")
        << "|" << QStringList{"[", "<BS>", "<Undo>"} << "[]|";
    QTest::newRow("a closer undone and redone by hand is the user's")
        << "|" << QStringList{"(", "<Undo>", ")"} << ")|";
    QTest::newRow("a closer whose opener was typed over is the user's")
        << "|" << QStringList{"(", "<Home>", "<ShiftRight>", "x", "<End>", "<Left>", ")"} << "x)|)";
    QTest::newRow("Spanish AltGr brace typed over") << "|" << QStringList{"<es>{x}"} << "{x}|";
}

void TestTypingThrough::addedClosers()
{
    QFETCH(QString, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    FormFixture f;
    TestWindow &w = *f.form;
    setWithCaret(w.editor(), before);
    w.editor()->setFocus();
    for (const QString &k : keys) {
        if (k == u"<BS>")
            keys::press(Qt::Key_Backspace, QStringLiteral("\b"));
        else if (k == u"<Left>")
            keys::press(Qt::Key_Left);
        else if (k == u"<ShiftRight>")
            keys::press(Qt::Key_Right, {}, Qt::ShiftModifier);
        else if (k == u"<Home>")
            keys::press(Qt::Key_Home);
        else if (k == u"<End>")
            keys::press(Qt::Key_End);
        else if (k == u"<Undo>")
            QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
        else if (k.startsWith(u"<Paste>")) {
            QGuiApplication::clipboard()->setText(k.mid(7));
            QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
        } else if (k.startsWith(u"<es>"))
            typeAs(QStringLiteral("es"), k.mid(4));
        else
            typeAs(QStringLiteral("us"), k);
    }
    QCOMPARE(withCaret(w.editor()), after);
}

QTEST_MAIN(TestTypingThrough)
#include "tst_typingthrough.moc"
