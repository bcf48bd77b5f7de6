// The source view in the real window: the line-number margin, the marks of the bracket at
// the caret, spell checking with a dictionary written here, and the view options kept
// between two windows started one after the other.

#include "app/options.h"
#include "sourceview/ui/latexhighlighter.h"
#include "sourceview/ui/sourceview.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "sourceview/ui/speller.h"
#include "support/formfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QThreadPool>

namespace {

// The window's source views, shared by its editors.
SourceViews &sourceViews(const QObject &window)
{
    return controllerOf<SourceViewController>(window).views();
}

QString lines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l += QString::number(i);
    return l.join(u'\n');
}

// A small Spanish dictionary in the user's own dictionary folder, found before any other.
void writeDictionary(const QString &home)
{
    const QString folder = home + u"/data/hunspell"_qs;
    QVERIFY(QDir().mkpath(folder));
    QFile aff(folder + u"/es_ES.aff"_qs);
    QVERIFY(aff.open(QIODevice::WriteOnly));
    aff.write("SET UTF-8\nTRY aeiounrs\n");
    aff.close();
    QFile dic(folder + u"/es_ES.dic"_qs);
    QVERIFY(dic.open(QIODevice::WriteOnly));
    dic.write(u"6\nuna\npalabra\nniño\npingüino\nacción\ny\n"_qs.toUtf8());
}

// The words of the editor's text underlined as misspelt, in order.
QStringList misspelt(const QPlainTextEdit *editor)
{
    QStringList out;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        for (const QTextLayout::FormatRange &r : b.layout()->formats()) {
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out += b.text().mid(r.start, r.length);
        }
    }
    return out;
}

// Every pending paint done, so the blocks shown are highlighted.
void settle(QWidget *w)
{
    for (int i = 0; i < 3; ++i) {
        w->repaint();
        QCoreApplication::processEvents();
    }
}

// The darkest ink in a horizontal band of an image: lower is darker.
int darkestIn(const QImage &image, int top, int bottom)
{
    int darkest = 255;
    for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

} // namespace

class TestSourceViewWindow : public QObject
{
    Q_OBJECT
private slots:
    void marginFitsTheLargestLineNumber_data();
    void marginFitsTheLargestLineNumber();
    void caretLineNumberStandsOutAfterARealKey();
    void bracketAtTheCaretAndItsPartnerAreMarked();
    void misspeltProseIsUnderlinedAndAddedWordsStayAccepted();
    void viewOptionsAreRememberedByTheNextWindow();
    void typedLinesWrapAsAFreshLayoutWrapsThem();
    void viewOptionsStoredByEarlierRuns_data();
    void viewOptionsStoredByEarlierRuns();
    void highlighterFindsQtsPrivateSlot();
    void publicPathHighlightsAsThePrivateSlot();
    void editorDestroyedWithItsSourceView();
    void spellerGoneWhileItsDictionaryIsRead();
    void spellingTurnedOnLaterReadsTheDictionary();
    void dictionaryThatCannotBeReadLeavesSpellingOff_data();
    void dictionaryThatCannotBeReadLeavesSpellingOff();
};

void TestSourceViewWindow::marginFitsTheLargestLineNumber_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("digits");
    QTest::newRow("9 lines") << 9 << 1;
    QTest::newRow("10 lines") << 10 << 2;
    QTest::newRow("99,999 lines") << 99999 << 5;
}

void TestSourceViewWindow::marginFitsTheLargestLineNumber()
{
    QFETCH(int, count);
    QFETCH(int, digits);
    FormFixture f;
    Editor *editor = f.form->editor();
    LineNumberMargin *margin = sourceViews(*f.form).viewOf(editor)->margin();
    editor->setPlainText(lines(1));
    settle(editor);
    const int oneDigit = margin->width();
    editor->setPlainText(lines(count));
    settle(editor);
    QVERIFY(margin->isVisible());
    QCOMPARE(margin->width() - oneDigit,
             (digits - 1) * margin->fontMetrics().horizontalAdvance(u'9'));
    // The text starts where the margin ends.
    QCOMPARE(editor->viewport()->geometry().left(), margin->geometry().right() + 1);
    QCOMPARE(margin->font(), editor->font());
}

void TestSourceViewWindow::caretLineNumberStandsOutAfterARealKey()
{
    FormFixture f;
    Editor *editor = f.form->editor();
    LineNumberMargin *margin = sourceViews(*f.form).viewOf(editor)->margin();
    setWithCaret(editor, u"uno\ndos\ntres|"_qs);
    settle(editor);
    auto band = [&](int block) {
        const QRectF r = editor->blockRect(editor->document()->findBlockByNumber(block));
        return darkestIn(margin->grab().toImage(), int(r.top()), int(r.bottom()));
    };
    QVERIFY2(band(2) < band(1), "the caret's line is drawn darker than the others");
    QTest::keyClick(editor, Qt::Key_Up);
    settle(editor);
    QCOMPARE(editor->textCursor().blockNumber(), 1);
    QVERIFY2(band(1) < band(2), "after Up the line above stands out");
    QVERIFY2(band(1) < band(0), "after Up the line above stands out");
}

void TestSourceViewWindow::bracketAtTheCaretAndItsPartnerAreMarked()
{
    FormFixture f;
    Editor *editor = f.form->editor();
    SourceView *view = sourceViews(*f.form).viewOf(editor);
    auto marked = [&] {
        QList<int> at;
        for (const QTextEdit::ExtraSelection &s : editor->extraSelections())
            at += s.cursor.selectionStart();
        std::sort(at.begin(), at.end());
        return at;
    };
    setWithCaret(editor, u"\\frac{a}{b|"_qs);
    QCOMPARE(marked(), QList<int>{});
    QTest::keyClick(editor, Qt::Key_Left); // after "{": the unclosed brace alone
    QCOMPARE(marked(), QList<int>{8});
    const QColor alone = view->bracketMarks().first().format.background().color();
    setWithCaret(editor, u"\\frac{a}{b}|"_qs);
    QCOMPARE(marked(), (QList<int>{8, 10}));
    QVERIFY(view->bracketMarks().first().format.background().color() != alone);
    QTest::keyClick(editor, Qt::Key_Home); // before "\frac": no bracket at the caret
    QCOMPARE(marked(), QList<int>{});
    QCOMPARE(editor->toPlainText(), u"\\frac{a}{b}"_qs); // the text is left as it was
}

void TestSourceViewWindow::misspeltProseIsUnderlinedAndAddedWordsStayAccepted()
{
    TestHome home;
    writeDictionary(home.path());
    const QString text = u"una palabar niño\n$palabar$ \\textbf{palabar} \\palabar acción"_qs;
    {
        ScriptedDialogs dialogs;
        auto w = startWindow(dialogs);
        QVERIFY(w->action("Revisarlaortografa1")->isChecked());
        w->editor()->setPlainText(text);
        settle(w->editor());
        QTRY_VERIFY(sourceViews(*w).speller()->isReady()); // read once words were shown
        settle(w->editor());
        // The prose word and the argument of \textbf; not the formula, not the command name.
        QTRY_COMPARE(misspelt(w->editor()), (QStringList{"palabar", "palabar"}));
        QCOMPARE(w->workspace().noteText(), QString());

        // The context menu of the first misspelt word.
        SourceView *view = sourceViews(*w).viewOf(w->editor());
        QTextCursor at(w->editor()->document());
        at.setPosition(6);
        std::unique_ptr<QMenu> menu(view->contextMenu(w->editor()->cursorRect(at).center()));
        QStringList offered;
        for (QAction *a : menu->actions())
            offered += a->text();
        QVERIFY2(offered.contains(u"palabra"_qs), qPrintable(offered.join(u", ")));
        QVERIFY(offered.indexOf(u"palabra"_qs) < offered.indexOf(u"Agregar al diccionario"_qs));
        menu->findChild<QAction *>(u"agregarPalabra"_qs)->trigger();
        settle(w->editor());
        QTRY_COMPARE(misspelt(w->editor()), QStringList{});
        QCOMPARE(w->editor()->toPlainText(), text); // adding a word changes no text
        dialogs.answerYesNoCancel(Dialogs::Answer::No);
        w->action("Salir1")->trigger();
    }
    QFile list(home.dataFolder() + u"/palabras.txt"_qs);
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("palabar\n"));

    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    w->editor()->setPlainText(text + u" otrra"_qs);
    settle(w->editor());
    QTRY_VERIFY(sourceViews(*w).speller()->isReady());
    settle(w->editor());
    QTRY_COMPARE(misspelt(w->editor()), QStringList{"otrra"});
}

void TestSourceViewWindow::viewOptionsAreRememberedByTheNextWindow()
{
    TestHome home;
    {
        ScriptedDialogs dialogs;
        auto w = startWindow(dialogs);
        // As the window starts the first time.
        QVERIFY(w->action("Nmerosdelnea1")->isChecked());
        QVERIFY(w->action("Resaltarlasintaxis1")->isChecked());
        QVERIFY(!w->action("Letradeanchofijo1")->isChecked());
        QCOMPARE(w->editor()->font().family(), u"Times New Roman"_qs);
        QCOMPARE(w->editor()->font().pixelSize(), 16);
        const QFontMetrics face(w->editor()->font());
        QVERIFY(face.horizontalAdvance(u'i') < face.horizontalAdvance(u'M'));
        w->action("Nmerosdelnea1")->trigger();
        w->action("Resaltarlasintaxis1")->trigger();
        w->action("Letradeanchofijo1")->trigger();
        if (w->action("Revisarlaortografa1")->isEnabled())
            w->action("Revisarlaortografa1")->trigger();
        QVERIFY(!sourceViews(*w).viewOf(w->editor())->margin()->isVisible());
    }
    QVERIFY(QFile::exists(home.dataFolder() + u"/vista.ini"_qs));

    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    QVERIFY(!w->action("Nmerosdelnea1")->isChecked());
    QVERIFY(!w->action("Resaltarlasintaxis1")->isChecked());
    QVERIFY(w->action("Letradeanchofijo1")->isChecked());
    QVERIFY(!w->action("Revisarlaortografa1")->isChecked());
    QVERIFY(!sourceViews(*w).viewOf(w->editor())->margin()->isVisible());
    QCOMPARE(w->editor()->font().pixelSize(), 16);
    const QFontMetrics face(w->editor()->font()); // every letter as wide as any other
    QCOMPARE(face.horizontalAdvance(u'i'), face.horizontalAdvance(u'M'));
    // A document opened later gets the same face and no colours.
    w->editor()->setPlainText(u"\\frac{a}{b}"_qs);
    settle(w->editor());
    QVERIFY(w->editor()->document()->firstBlock().layout()->formats().isEmpty());
    // The options of the window's design are not stored: WordWrap starts checked again.
    QVERIFY(w->action("WordWrap1")->isChecked());
}

// The source view lays out the blocks typed in (and those whose lines a line break threw
// away) itself: they must wrap, and the scroll range must follow, as Qt lays out the same text
// afresh.
void TestSourceViewWindow::typedLinesWrapAsAFreshLayoutWrapsThem()
{
    FormFixture f;
    Editor *editor = f.form->editor();
    QStringList text;
    for (int i = 0; i < 200; ++i)
        text += u"línea %1 de un párrafo con $x^2$ y \\textbf{algo} que se parte"_qs.arg(i);
    text[100] += u"|"_qs;
    setWithCaret(editor, text.join(u'\n'));
    editor->centerCursor();
    settle(editor);
    const QString typed = u" y unas palabras mas que la hacen ocupar otra linea entera"_qs;
    for (int round = 0; round < 3; ++round) {
        for (const QChar c : typed)
            QTest::keyClick(editor, char(c.unicode()));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, u"otra"_qs);
        settle(editor);
    }
    auto shape = [&] {
        QList<int> out; // the lines of each block shown, then the scroll range
        for (QTextBlock b = editor->firstShownBlock(); b.isValid(); b = b.next()) {
            if (editor->blockRect(b).top() > editor->viewport()->height())
                break;
            // -1 for a block not laid out as the editor counts it
            const bool laidOut = b.layout()->lineCount() == b.lineCount();
            out += laidOut ? b.lineCount() : -1;
        }
        out += editor->verticalScrollBar()->maximum();
        return out;
    };
    const QList<int> typedShape = shape();
    QVERIFY2(typedShape.contains(2), "the lines typed in wrap");
    QVERIFY(!typedShape.contains(-1));
    const int first = editor->firstShownBlock().blockNumber();
    const int caret = editor->textCursor().position();
    editor->setPlainText(editor->toPlainText());
    QTextCursor c = editor->textCursor();
    c.setPosition(caret);
    editor->setTextCursor(c);
    editor->verticalScrollBar()->setValue(0);
    settle(editor);
    // The same first block shown, laid out from nothing.
    while (editor->firstShownBlock().blockNumber() < first) {
        editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->value() + 1);
        settle(editor);
    }
    QCOMPARE(shape(), typedShape);
}

// vista.ini as earlier runs left it, read through the options model under the same keys;
// spelling that was never stored is on when a dictionary is found, and off without one.
void TestSourceViewWindow::viewOptionsStoredByEarlierRuns_data()
{
    QTest::addColumn<QString>("stored"); // "key=value" pairs, space-separated
    QTest::addColumn<bool>("dictionary");
    QTest::addColumn<bool>("lineNumbers");
    QTest::addColumn<bool>("fixedFont");
    QTest::addColumn<bool>("spelling");
    QTest::newRow("nothing stored, a dictionary") << "" << true << true << false << true;
    QTest::newRow("nothing stored, no dictionary") << "" << false << true << false << false;
    QTest::newRow("line numbers off")
        << "Ver/NumerosDeLinea=false" << true << false << false << true;
    QTest::newRow("fixed font on")
        << "Opciones/LetraDeAnchoFijo=true" << true << true << true << true;
    QTest::newRow("spelling off, a dictionary")
        << "Opciones/RevisarOrtografia=false" << true << true << false << false;
    QTest::newRow("spelling on, no dictionary")
        << "Opciones/RevisarOrtografia=true" << false << true << false << false;
}

void TestSourceViewWindow::viewOptionsStoredByEarlierRuns()
{
    QFETCH(QString, stored);
    QFETCH(bool, dictionary);
    QFETCH(bool, lineNumbers);
    QFETCH(bool, fixedFont);
    QFETCH(bool, spelling);
    TestHome home;
    // The system's own data folders may hold dictionaries: without one, only the home's
    // folders are searched, and there is none there.
    const QByteArray systemData = qgetenv("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([systemData] { qputenv("XDG_DATA_DIRS", systemData); });
    if (dictionary)
        writeDictionary(home.path());
    else
        qputenv("XDG_DATA_DIRS", (home.path() + u"/none"_qs).toLocal8Bit());
    QVERIFY(QDir().mkpath(home.dataFolder()));
    {
        QSettings ini(home.dataFolder() + u"/vista.ini"_qs, QSettings::IniFormat);
        for (const QString &pair : stored.split(u' ', Qt::SkipEmptyParts))
            ini.setValue(pair.section(u'=', 0, 0), pair.section(u'=', 1) == u"true");
    }
    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    QCOMPARE(w->action("Nmerosdelnea1")->isChecked(), lineNumbers);
    QCOMPARE(sourceViews(*w).viewOf(w->editor())->margin()->isVisible(), lineNumbers);
    QCOMPARE(w->action("Letradeanchofijo1")->isChecked(), fixedFont);
    const QFontMetrics face(w->editor()->font());
    QCOMPARE(face.horizontalAdvance(u'i') == face.horizontalAdvance(u'M'), fixedFont);
    QCOMPARE(w->action("Revisarlaortografa1")->isEnabled(), dictionary);
    QCOMPARE(w->action("Revisarlaortografa1")->isChecked(), spelling);
    QCOMPARE(sourceViews(*w).style().spelling, spelling);
    QCOMPARE(w->workspace().noteText().isEmpty(), dictionary);
    // The empty document has no word to check: no dictionary is read for it.
    settle(w->editor());
    QCoreApplication::processEvents();
    Speller *speller = sourceViews(*w).speller();
    QVERIFY(!speller->isLoading() && !speller->isReady());
    // A word typed is read with the dictionary, when spelling is on.
    QTest::keyClicks(w->editor(), u"una palabar"_qs);
    settle(w->editor());
    if (spelling) {
        QTRY_VERIFY(speller->isReady());
        settle(w->editor());
        QTRY_COMPARE(misspelt(w->editor()), QStringList{"palabar"});
    } else {
        QCoreApplication::processEvents();
        QVERIFY(!speller->isLoading() && !speller->isReady());
        QCOMPARE(misspelt(w->editor()), QStringList{});
    }
}

// The source view takes the change of the text away from QSyntaxHighlighter through a private
// slot of Qt's; when a Qt comes without it, this fails, and the public path is what runs.
void TestSourceViewWindow::highlighterFindsQtsPrivateSlot()
{
    QVERIFY2(LatexHighlighter::hasPrivateSlot(), LatexHighlighter::privateSlot);
    FormFixture f;
    LatexHighlighter *h = sourceViews(*f.form).viewOf(f.form->editor())->highlighter();
    QCOMPARE(h->path(), LatexHighlighter::Path::PrivateSlot);
}

void TestSourceViewWindow::publicPathHighlightsAsThePrivateSlot()
{
    SourceStyle style;
    style.setColours(Qt::white);
    auto formats = [](const QTextDocument &doc) {
        QStringList out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            QString line = QString::number(b.userState()) + u':';
            for (const QTextLayout::FormatRange &r : b.layout()->formats())
                line += u"%1+%2=%3 "_qs.arg(r.start).arg(r.length).arg(
                    r.format.foreground().color().name());
            out += line;
        }
        return out;
    };
    QTextDocument privateDoc, publicDoc;
    // A document tells of its changes once it is laid out, as an editor's is.
    for (QTextDocument *doc : {&privateDoc, &publicDoc})
        doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    LatexHighlighter privatePath(&privateDoc, style);
    LatexHighlighter publicPath(&publicDoc, style, LatexHighlighter::Path::Public);
    QCOMPARE(publicPath.path(), LatexHighlighter::Path::Public);
    QCoreApplication::processEvents(); // the highlighting of a new document, held back till now
    QList<QStringList> seen;
    for (QTextDocument *doc : {&privateDoc, &publicDoc}) {
        LatexHighlighter *h = doc == &privateDoc ? &privatePath : &publicPath;
        // As the source view drives it: each edit's blocks highlighted at once.
        connect(doc, &QTextDocument::contentsChange, h, &LatexHighlighter::reformat);
        doc->setPlainText(u"texto \\textbf{a}\nsea $x$ y\nfin"_qs);
        QTextCursor c(doc);
        c.insertText(u"\\[ "_qs); // the display opens: every line after it is mathematics
        c.movePosition(QTextCursor::End);
        c.insertText(u" \\]"_qs);
        seen += formats(*doc);
    }
    QCOMPARE(seen.at(1), seen.at(0));
    // The line after the one the display opened on was highlighted again, as mathematics.
    QVERIFY2(seen.at(0).at(1).startsWith(QString::number(int(sourceview::DisplayBracket))),
             qPrintable(seen.at(0).join(u" | ")));
}

// An editor destroyed while shown and focused: its source view hears the last events (the
// focus leaving, its children going) and touches only what is still there.
void TestSourceViewWindow::editorDestroyedWithItsSourceView()
{
    app::Options options;
    SourceViews views(options);
    QWidget window;
    auto *editor = new Editor(&window);
    views.attach(editor);
    QPointer<SourceView> view = views.viewOf(editor);
    QVERIFY(view);
    editor->setPlainText(u"\\frac{a}{b}"_qs);
    window.show();
    editor->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle(editor);
    delete editor;
    QVERIFY(!view);
    QCOMPARE(views.viewOf(editor), nullptr);
    QCoreApplication::processEvents();
}

// The dictionary still being read when the speller goes: nothing waits for it, and the
// dictionary read is freed by the thread that reads it.
void TestSourceViewWindow::spellerGoneWhileItsDictionaryIsRead()
{
    TestHome home;
    writeDictionary(home.path());
    {
        Speller speller;
        QVERIFY(speller.find());
        speller.startLoading({});
        QVERIFY(!speller.isReady()); // taken over in the event loop only, never spun here
    }
    Speller::readers()->waitForDone();
    // Nothing of it was left to the application's own pool, which is waited for at exit.
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    Speller speller;
    QVERIFY(speller.find());
    QSignalSpy ready(&speller, &Speller::ready);
    speller.startLoading({u"palabar"_qs});
    QVERIFY(ready.wait());
    QCOMPARE(ready.count(), 1);
    QVERIFY(speller.isReady());
    QVERIFY(speller.isCorrect(u"palabar"_qs));
    QVERIFY(!speller.isCorrect(u"palabrx"_qs));
}

// Spelling off at the start: the dictionary waits, also with misspelt words shown, until
// "Revisar la ortografía" is switched on.
void TestSourceViewWindow::spellingTurnedOnLaterReadsTheDictionary()
{
    TestHome home;
    writeDictionary(home.path());
    QVERIFY(QDir().mkpath(home.dataFolder()));
    QSettings(home.dataFolder() + u"/vista.ini"_qs, QSettings::IniFormat)
        .setValue(u"Opciones/RevisarOrtografia"_qs, false);
    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    QAction *spelling = w->action("Revisarlaortografa1");
    QVERIFY(spelling->isEnabled() && !spelling->isChecked());
    w->editor()->setFocus();
    QTest::keyClicks(w->editor(), u"una palabar y otrra"_qs);
    settle(w->editor());
    QCoreApplication::processEvents();
    Speller *speller = sourceViews(*w).speller();
    QVERIFY(!speller->isLoading() && !speller->isReady());
    QCOMPARE(misspelt(w->editor()), QStringList{});

    spelling->trigger();
    QVERIFY(spelling->isChecked());
    settle(w->editor());
    QTRY_VERIFY(speller->isReady());
    settle(w->editor());
    QTRY_COMPARE(misspelt(w->editor()), (QStringList{"palabar", "otrra"}));
    QCOMPARE(w->workspace().noteText(), QString());
}

void TestSourceViewWindow::dictionaryThatCannotBeReadLeavesSpellingOff_data()
{
    QTest::addColumn<QByteArray>("words"); // what "es_ES.dic" holds; null: a folder instead
    QTest::newRow("no count of words") << QByteArray("una\npalabra\n");
    QTest::newRow("no words") << QByteArray("0\n");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("a folder in its place") << QByteArray();
}

// A dictionary found but not readable as one: once a word needs it, spelling is switched
// off and offered no more, the status bar says why, no message interrupts and no text is
// marked.
void TestSourceViewWindow::dictionaryThatCannotBeReadLeavesSpellingOff()
{
    QFETCH(QByteArray, words);
    TestHome home;
    writeDictionary(home.path());
    const QString dic = home.path() + u"/data/hunspell/es_ES.dic"_qs;
    if (words.isNull()) {
        // A folder of that name: found as a file is, never opened as one.
        QVERIFY(QFile::remove(dic));
        QVERIFY(QDir().mkpath(dic));
    } else {
        QFile file(dic);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(words);
    }

    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    QAction *spelling = w->action("Revisarlaortografa1");
    QVERIFY(spelling->isEnabled() && spelling->isChecked()); // found, not yet read
    QCOMPARE(w->workspace().noteText(), QString());
    w->editor()->setFocus();
    QTest::keyClicks(w->editor(), u"una palabar"_qs);
    settle(w->editor());
    Speller *speller = sourceViews(*w).speller();
    QTRY_VERIFY(speller->failed());
    QVERIFY(!speller->isReady());
    QVERIFY(!spelling->isEnabled());
    QVERIFY(!spelling->isChecked());
    QVERIFY(!sourceViews(*w).style().spelling);
    QCOMPARE(w->workspace().noteText(),
             u"No se pudo leer el diccionario de español «%1»: la ortografía no se revisa."_qs.arg(
                 QDir::toNativeSeparators(dic)));
    settle(w->editor());
    QCOMPARE(misspelt(w->editor()), QStringList{});
    QCOMPARE(w->editor()->toPlainText(), u"una palabar"_qs);
    // Typing on asks for no second reading.
    QTest::keyClicks(w->editor(), u" otrra"_qs);
    settle(w->editor());
    QCoreApplication::processEvents();
    QVERIFY(!speller->isLoading());
}

QTEST_MAIN(TestSourceViewWindow)
#include "tst_sourceviewwindow.moc"
