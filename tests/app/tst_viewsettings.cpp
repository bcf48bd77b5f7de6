// Redo and the enabled state of Undo and Redo, the zoom of the editors' face, and the
// options, zoom and window place that vista.ini brings back at the next start.

#include "app/options.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "sourceview/ui/sourceview.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "support/formfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

app::Options &optionsOf(const TestWindow &w)
{
    return w.workspace().options();
}

int marginWidth(const TestWindow &w, const Editor *e)
{
    return controllerOf<SourceViewController>(w).views().viewOf(e)->margin()->width();
}

// The entry and the button of Undo, or of Redo, agree; true when both are enabled.
bool offered(const TestWindow &w, const char *entry, const char *button)
{
    const bool byEntry = w.action(QString::fromLatin1(entry))->isEnabled();
    if (byEntry != w.button(button)->isEnabled())
        qWarning("%s and %s disagree", entry, button);
    return byEntry && w.button(button)->isEnabled();
}

bool canUndo(const TestWindow &w)
{
    return offered(w, "Deshacer1", "undoButton");
}

bool canRedo(const TestWindow &w)
{
    return offered(w, "Rehacer1", "redoButton");
}

void wheel(QWidget *over, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &e);
}

QString numberedLines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l += QString::number(i);
    return l.join(u'\n');
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void exitByMenu(TestWindow &w)
{
    w.action(QStringLiteral("Salir1"))->trigger();
    QVERIFY(!w.isVisible());
}

// The entries of Ver and Opciones that the next start must bring back.
const char *const keptEntries[] = {"Barrar11",
                                   "Barra21",
                                   "Barra31",
                                   "Cerrasllavesautomticamente1",
                                   "WordWrap1",
                                   "Backslashactivo1",
                                   "Escribirvieneitemenlasvietas1"};

} // namespace

class TestViewSettings : public QObject
{
    Q_OBJECT
private slots:
    void redo_data();
    void redo();
    void undoStateFollowsTheCurrentDocument();
    void zoom_data();
    void zoom();
    void zoomedTextIsDrawnLarger();
    void settingsComeBackAtTheNextStart_data();
    void settingsComeBackAtTheNextStart();
    void badSettingsFileGivesTheDefaults_data();
    void badSettingsFileGivesTheDefaults();
};

void TestViewSettings::redo_data()
{
    QTest::addColumn<int>("key"); // 0: the toolbar button
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("redoButton") << 0 << 0;
}

void TestViewSettings::redo()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FormFixture f;
    TestWindow &w = *f.form;
    Editor *e = w.editor();
    auto redoOnce = [&] {
        if (key)
            QTest::keyClick(e, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(w.button("redoButton"), Qt::LeftButton);
    };
    // A new document has nothing to undo or redo; the keys change nothing then.
    QVERIFY(!canUndo(w));
    QVERIFY(!canRedo(w));
    redoOnce();
    QCOMPARE(e->toPlainText(), QString());

    QTest::keyClicks(e, u"uno"_qs);
    QVERIFY(canUndo(w));
    QVERIFY(!canRedo(w));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->toPlainText(), QString());
    QVERIFY(!canUndo(w));
    QVERIFY(canRedo(w));
    redoOnce();
    QCOMPARE(withCaret(e), u"uno|"_qs);
    QVERIFY(canUndo(w));
    QVERIFY(!canRedo(w));
    // Redo never types the key's letter, nor redoes twice.
    redoOnce();
    QCOMPARE(withCaret(e), u"uno|"_qs);
    // Typing after an undo leaves nothing to redo.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(canRedo(w));
    QTest::keyClicks(e, u"dos"_qs);
    QVERIFY(!canRedo(w));
    redoOnce();
    QCOMPARE(e->toPlainText(), u"dos"_qs);
}

void TestViewSettings::undoStateFollowsTheCurrentDocument()
{
    FormFixture f;
    TestWindow &w = *f.form;
    Editor *first = w.editor();
    QTest::keyClicks(first, u"texto"_qs);
    QVERIFY(canUndo(w));
    // A second open document, shown.
    Editor *second = w.workspace().createEditor();
    w.workspace().showEditor(second);
    QVERIFY(second != first);
    QVERIFY(!canUndo(w));
    QVERIFY(!canRedo(w));
    QTest::keyClicks(second, u"x"_qs);
    QTest::keyClick(second, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!canUndo(w));
    QVERIFY(canRedo(w));
    // Back in the first document: its own undo state.
    w.workspace().showEditor(first);
    QVERIFY(canUndo(w));
    QVERIFY(!canRedo(w));
    // A change in a document that is not shown leaves the entries to the shown one.
    QTextCursor(second->document()).insertText(u"y"_qs);
    QVERIFY(canUndo(w));
    QVERIFY(!canRedo(w));
    w.workspace().showEditor(second);
    QVERIFY(canUndo(w));
}

void TestViewSettings::zoom_data()
{
    // What the user does, how often, from which zoom; the zoom that results.
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("zoom");
    QTest::newRow("Ctrl++") << u"Ctrl++"_qs << 2 << 100 << 120;
    QTest::newRow("Ctrl+=") << u"Ctrl+="_qs << 1 << 100 << 110;
    QTest::newRow("Ctrl+-") << u"Ctrl+-"_qs << 3 << 100 << 70;
    QTest::newRow("Ctrl+0") << u"Ctrl+0"_qs << 1 << 180 << 100;
    QTest::newRow("Acercar") << u"Acercar1"_qs << 1 << 100 << 110;
    QTest::newRow("Alejar") << u"Alejar1"_qs << 1 << 100 << 90;
    QTest::newRow("Tamaño normal") << u"Tamaonormal1"_qs << 1 << 50 << 100;
    QTest::newRow("no larger than the largest") << u"Ctrl++"_qs << 40 << 100 << 300;
    QTest::newRow("no smaller than the smallest") << u"Ctrl+-"_qs << 40 << 100 << 50;
    QTest::newRow("Ctrl and the wheel away") << u"wheel+"_qs << 2 << 100 << 120;
    QTest::newRow("Ctrl and the wheel back") << u"wheel-"_qs << 1 << 100 << 90;
    QTest::newRow("half notches add up") << u"wheel+half"_qs << 3 << 100 << 110;
    QTest::newRow("the wheel alone scrolls") << u"wheel"_qs << 2 << 100 << 100;
}

void TestViewSettings::zoom()
{
    QFETCH(QString, gesture);
    QFETCH(int, times);
    QFETCH(int, from);
    QFETCH(int, zoom);
    FormFixture f;
    TestWindow &w = *f.form;
    app::Options &options = optionsOf(w);
    QVERIFY(options.setZoom(from));
    Editor *first = w.editor();
    first->setPlainText(numberedLines(120));
    // A second open document, shown.
    Editor *e = w.workspace().createEditor();
    w.workspace().showEditor(e);
    e->setPlainText(numberedLines(120));
    QVERIFY(e != first);
    QApplication::processEvents();
    const int fromSize = e->font().pixelSize();
    const int fromMargin = marginWidth(w, e);
    const int fromScroll = e->verticalScrollBar()->value();
    const qreal fromLine = e->blockHeight(e->document()->firstBlock());

    for (int i = 0; i < times; ++i) {
        if (gesture.startsWith(u"Ctrl"))
            QTest::keySequence(e, QKeySequence(gesture));
        else if (gesture == u"wheel+")
            wheel(e->viewport(), 120, Qt::ControlModifier);
        else if (gesture == u"wheel-")
            wheel(e->viewport(), -120, Qt::ControlModifier);
        else if (gesture == u"wheel+half")
            wheel(e->viewport(), 60, Qt::ControlModifier);
        else if (gesture == u"wheel")
            wheel(e->viewport(), -120, Qt::NoModifier);
        else
            w.action(gesture)->trigger();
    }
    QCOMPARE(options.zoom(), zoom);
    const int size = qRound(16.0 * zoom / 100);
    // Every editor, the ones made later too, and their line numbers follow.
    QCOMPARE(e->font().pixelSize(), size);
    QCOMPARE(first->font().pixelSize(), size);
    QCOMPARE(w.workspace().createEditor()->font().pixelSize(), size);
    QApplication::processEvents();
    // The text itself is laid out in the new face: its lines grow or shrink with it.
    const qreal line = e->blockHeight(e->document()->firstBlock());
    if (size > fromSize)
        QVERIFY2(line > fromLine, qPrintable(u"%1 -> %2"_qs.arg(fromLine).arg(line)));
    else if (size < fromSize)
        QVERIFY2(line < fromLine, qPrintable(u"%1 -> %2"_qs.arg(fromLine).arg(line)));
    const int margin = marginWidth(w, e);
    if (size > fromSize)
        QVERIFY2(margin > fromMargin, qPrintable(u"%1 -> %2"_qs.arg(fromMargin).arg(margin)));
    else if (size < fromSize)
        QVERIFY2(margin < fromMargin, qPrintable(u"%1 -> %2"_qs.arg(fromMargin).arg(margin)));
    else
        QCOMPARE(margin, fromMargin);
    if (gesture == u"wheel")
        QVERIFY(e->verticalScrollBar()->value() > fromScroll);
    // The keys were never typed into the text.
    QCOMPARE(e->toPlainText(), numberedLines(120));
}

void TestViewSettings::settingsComeBackAtTheNextStart_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal window") << false;
    QTest::newRow("maximised window") << true;
}

void TestViewSettings::settingsComeBackAtTheNextStart()
{
    QFETCH(bool, maximised);
    TestHome home;
    const QRect place(60, 50, 700, 480);
    {
        ScriptedDialogs dialogs;
        auto w = startWindow(dialogs);
        // The first start: the defaults, and the window maximised.
        QVERIFY(w->startsMaximised());
        w->activateWindow(); // the keys reach the entries of the active window
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (const char *name : keptEntries)
            w->action(QString::fromLatin1(name))->trigger();
        QTest::keySequence(w->editor(), QKeySequence(u"Ctrl++"_qs));
        QTest::keySequence(w->editor(), QKeySequence(u"Ctrl++"_qs));
        QTest::keySequence(w->editor(), QKeySequence(u"Ctrl++"_qs));
        w->setGeometry(place);
        QApplication::processEvents();
        if (maximised) {
            w->showMaximized();
            QApplication::processEvents();
            QVERIFY(w->isMaximized());
        }
        exitByMenu(*w);
    }
    ScriptedDialogs dialogs;
    auto w = startWindow(dialogs);
    // Each entry shows the opposite of its first-start mark, and the model agrees.
    const std::pair<const char *, app::Option> entries[] = {
        {"Barrar11", app::Option::Toolbar1},
        {"Barra21", app::Option::Toolbar2},
        {"Barra31", app::Option::Toolbar3},
        {"Cerrasllavesautomticamente1", app::Option::AutoCloseBrackets},
        {"WordWrap1", app::Option::WordWrap},
        {"Backslashactivo1", app::Option::ActiveBackslash},
        {"Escribirvieneitemenlasvietas1", app::Option::BulletItems}};
    for (const auto &[name, option] : entries) {
        const bool changed = !app::Options::defaultValue(option);
        QVERIFY2(optionsOf(*w).value(option) == changed, name);
        QVERIFY2(w->action(QString::fromLatin1(name))->isChecked() == changed, name);
    }
    QVERIFY(!w->widget("fileToolbar")->isVisible());
    QVERIFY(!w->widget("markupToolbar")->isVisible());
    QVERIFY(w->widget("documentsBar")->isVisible());
    QCOMPARE(w->editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(optionsOf(*w).zoom(), 130);
    QCOMPARE(w->editor()->font().pixelSize(), qRound(16 * 1.3));
    // The window comes back where it was, maximised or not.
    QCOMPARE(w->startsMaximised(), maximised);
    if (!maximised)
        QCOMPARE(w->geometry(), place);
    else
        QCOMPARE(optionsOf(*w).windowPlace(QSize(1024, 768))->geometry, place);
}

void TestViewSettings::badSettingsFileGivesTheDefaults_data()
{
    // What stands at vista.ini (a folder when folder is set); the note the start-up shows.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("zoom");
    const QString damaged = u"«vista.ini» está dañado: se usan las opciones de inicio."_qs;
    QTest::newRow("missing") << QByteArray() << false << QString() << 100;
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << false << damaged << 100;
    QTest::newRow("cut short") << QByteArray("[Opciones]\nWordWrap=false\n[Ve") << false << damaged
                               << 100;
    QTest::newRow("unreadable")
        << QByteArray() << true
        << u"No se pudo leer «vista.ini»: se usan las opciones de inicio."_qs << 100;
    QTest::newRow("window larger than the screen")
        << QByteArray("[Ver]\nZoom=140\n[Ventana]\nx=0\ny=0\nancho=4000\nalto=3000\n"
                      "maximizada=false\n")
        << false << QString() << 140;
    QTest::newRow("negative zoom, unknown option")
        << QByteArray("[Ver]\nZoom=-3\nBarraFutura=true\n") << false << QString() << 100;
}

void TestViewSettings::badSettingsFileGivesTheDefaults()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, folder);
    QFETCH(QString, note);
    QFETCH(int, zoom);
    // Any message box would fail the fixture's dialogs.
    FormFixture f(true, [&](FormFixture &f) {
        const QString ini = f.home.dataFolder() + u"/vista.ini"_qs;
        if (folder)
            QVERIFY(QDir().mkpath(ini));
        else if (!text.isNull())
            writeFile(ini, text);
    });
    TestWindow &w = *f.form;
    if (!note.isEmpty())
        QCOMPARE(w.workspace().noteText(), note);
    else
        QVERIFY(!w.workspace().noteText().contains(u"vista.ini"_qs));
    QCOMPARE(optionsOf(w).zoom(), zoom);
    QVERIFY(w.startsMaximised());
    for (int i = 0; i < app::optionCount; ++i) {
        const auto o = app::Option(i);
        if (o != app::Option::Spelling) // follows whether a dictionary is found
            QCOMPARE(optionsOf(w).value(o), app::Options::defaultValue(o));
    }
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome alone
}

// What the user sees: the text itself is drawn in the new face, not only the editor's font
// changed. The rows of the text area that hold ink grow with the zoom.
void TestViewSettings::zoomedTextIsDrawnLarger()
{
    FormFixture f;
    TestWindow &w = *f.form;
    Editor *e = w.editor();
    e->setPlainText(u"Mmmm jjjj\nQqqq gggg\nWwww pppp"_qs);
    auto inkRows = [e] {
        QApplication::processEvents();
        const QImage image = e->viewport()->grab().toImage();
        const QRgb paper = image.pixel(image.width() - 2, image.height() - 2);
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width() / 2; ++x) {
                if (qGray(image.pixel(x, y)) < qGray(paper) - 100) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    // From the start the text is laid out in the editor's own face, every editor's.
    QCOMPARE(e->document()->defaultFont(), e->font());
    QCOMPARE(w.workspace().createEditor()->document()->defaultFont().pixelSize(), 16);
    const int normal = inkRows();
    QVERIFY(normal > 0);
    for (int i = 0; i < 5; ++i)
        w.action(u"Acercar1"_qs)->trigger();
    const int larger = inkRows();
    QVERIFY2(larger > normal * 5 / 4, qPrintable(u"%1 -> %2"_qs.arg(normal).arg(larger)));
    for (int i = 0; i < 8; ++i)
        w.action(u"Alejar1"_qs)->trigger();
    const int smaller = inkRows();
    QVERIFY2(smaller < normal, qPrintable(u"%1 -> %2"_qs.arg(normal).arg(smaller)));
}

QTEST_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"
