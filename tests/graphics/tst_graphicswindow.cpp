// Pictures through the window's real menu entries, keys and panel buttons: what goes into
// the document, what the size prompts suggest, the clipboard picture saved, the panel that
// follows the caret's line, and the batch file "Editar" writes.

#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "graphics/graphics.h"
#include "graphics/ui/graphicscontroller.h"
#include "support/formfixture.h"
#include "support/picturefiles.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QtEndian>

namespace {

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The default texts of the input boxes in the order they were shown, joined by blanks: width, then
// height, as in "2.5 1.25".
QString defaults(const ScriptedDialogs &d)
{
    QStringList out;
    for (const ScriptedDialogs::Call &c : d.inputs)
        out << c.def;
    return out.join(u' ');
}

// Puts the caret at the start of line n.
void caretToLine(Editor *editor, int n)
{
    // Blocks count from 0. Moving the caret this way sends no key, so the tests follow it with a
    // key press or a mouse click to have the line examined.
    QTextCursor c(editor->document()->findBlockByNumber(n));
    editor->setTextCursor(c);
}

// A window whose client area holds every place the panel takes on the 1024 x 768 screen,
// so that the places are where the screen puts them.
void makeRoomForTheScreenPlaces(FormFixture &f)
{
    f.form->resize(1200, 1000);
    QCoreApplication::processEvents();
    // A QVERIFY that fails in a helper marks the test as failed but returns from the helper alone;
    // the calling test goes on.
    QVERIFY(f.widget("client")->width() >= 1024);
    QVERIFY(f.widget("client")->height() >= 700);
}

// Every button of the panel lies inside the panel, and the panel inside the client area.
void checkInsideTheClient(FormFixture &f)
{
    QWidget *panel = f.widget("picturePanel");
    // The panel's geometry is in its parent's coordinates, so it is compared with the client's
    // rect(), which starts at 0,0, and not with its geometry().
    const QRect client = f.widget("client")->rect();
    QVERIFY2(client.contains(panel->geometry()), qPrintable(QStringLiteral("panel %1,%2 %3x%4")
                                                                .arg(panel->x())
                                                                .arg(panel->y())
                                                                .arg(panel->width())
                                                                .arg(panel->height())));
    // The buttons are checked against the panel's own rect for the same reason; a button's name is
    // the failure message, so the log tells which one stuck out.
    for (const char *name : {"closePictureButton", "editPictureButton", "copyPictureNameButton",
                             "enlargePictureButton"})
        QVERIFY2(panel->rect().contains(f.widget<QPushButton>(name)->geometry()), name);
}

} // namespace

// Each test builds its own FormFixture, queues the answers the dialogs will give, acts through a
// menu entry, key or button, and then looks at the document, the panel and the recorded calls. The
// answers must be queued before the action, because the dialogs run inside it. The folder in m_dir
// is shared by the tests, so a test writes its picture anew before using it.
class TestGraphicsWindow : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init() before each test and each table row. The text is a marker: a test that
    // finds it still there knows the clipboard was not touched, and it also clears any picture a
    // previous test left.
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("texto del usuario")); }
    void pictureFromFile_data();
    void pictureFromFile();
    void widthKeepsTheProportion();
    void setupLineOncePerKind();
    void answersThatAreNoNumber();
    void unreadablePicture();
    void clipboardPictureSaved_data();
    void clipboardPictureSaved();
    void clipboardWithoutPicture();
    void viewerFollowsTheCaretLine_data();
    void viewerFollowsTheCaretLine();
    void viewerPanelPlaceAndButtons();
    void viewerReadsAFileOnlyWhenItChanged();
    void bitmapAndMetafileOfTheSameName();
    void missingPictureToldOnce();
    void selectedPicture();
    void editWritesTheBatchFileAndStartsThePaintProgram();
    void picturesWithinTheWindow_data();
    void picturesWithinTheWindow();
    void enlargedPanelStaysInside();
    void pictureThatCannotBeShown_data();
    void pictureThatCannotBeShown();
    void driveLetterNamesTheHomeFolder_data();
    void driveLetterNamesTheHomeFolder();
    void metafilesLeaveNoMemoryBehind();

private:
    QTemporaryDir m_dir;
    // Just builds the path; no file is made, which the tests of missing pictures rely on.
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

void TestGraphicsWindow::pictureFromFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("expected"); // %1 the picture's path
    // The bar marks the caret. The set-up command joins the end of the first line and the
    // picture's code goes in at the caret, so the two land in different places.
    QTest::newRow("bitmap centred") << "casa.bmp" << true << "2.5 1.25"
                                    << "Título \\input{setbmp}\n\\centerbmp{2.5cm}{1.25cm}{%1}|";
    QTest::newRow("bitmap not centred") << "casa.bmp" << false << "2.5 1.25"
                                        << "Título \\input{setbmp}\n\\par\\bigskip\\vspace{1.25cm}"
                                           "\\special{bmp:%1 x=2.5cm y=1.25cm}|";
    // A metafile counts 50 pixels to the centimetre, so the same 100 x 50 gives 2 x 1 rather than
    // 2.5 x 1.25.
    QTest::newRow("metafile centred") << "plano.wmf" << true << "2 1"
                                      << "Título \\input{setwmf}\n\\centerwmf{2cm}{1cm}{%1}|";
    QTest::newRow("metafile not centred")
        << "plano.wmf" << false << "2 1"
        << "Título \\input{setwmf}\n\\par\\bigskip\\vspace{1cm}\\special{wmf:%1 x=2cm y=1cm}|";
    QTest::newRow("upper-case bitmap") << "FOTO.BMP" << true << "2.5 1.25"
                                       << "Título \\input{setbmp}\n\\centerbmp{2.5cm}{1.25cm}{%1}|";
    // The kind comes from the name, so a .gif is neither bitmap nor metafile, whatever its
    // contents. Its size falls back to 2 x 2 and the first line is left alone.
    QTest::newRow("neither kind: the path, no set-up") << "dibujo.gif" << false << "2 2"
                                                       << "Título\n\\par\\bigskip\\vspace{2cm}%1|";
}

void TestGraphicsWindow::pictureFromFile()
{
    QFETCH(QString, name);
    QFETCH(bool, centred);
    QFETCH(QString, suggested);
    QFETCH(QString, expected);
    const QString path = file(name);
    // The .gif row is also written as a bitmap: the file has to exist, but its name alone decides
    // the kind.
    if (name.endsWith(QLatin1String(".wmf")))
        writeMetafile(path, 100, 50);
    else
        writeBitmap(path, 100, 50);

    FormFixture f;
    // The panel's place is checked below to the pixel, so the window must be large enough not to
    // push it elsewhere.
    makeRoomForTheScreenPlaces(f);
    setWithCaret(f.form->editor(), QStringLiteral("Título\n|"));
    f.dialogs.answerOpenFile(path);
    f.dialogs.answerInputBox(std::nullopt); // the suggestions, as cancelled prompts give them
    f.dialogs.answerInputBox(std::nullopt);
    // The answer to the question about centring, which picks between the two forms of code in the
    // table.
    f.dialogs.answerMessageDlg(centred);
    f.form->action(QStringLiteral("Dibujo1"))->trigger();

    // Two prompts were shown, width first, each with its suggestion already filled in.
    QCOMPARE(defaults(f.dialogs), suggested);
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("¿Desea centrar la gráfica?")});
    QCOMPARE(f.dialogs.inputs.first().caption, QStringLiteral("Ancho de la gráfica"));
    QCOMPARE(f.dialogs.inputs.last().prompt, QStringLiteral("Largo en centímetros"));
    QCOMPARE(withCaret(f.form->editor()), expected.arg(path));
    // The code stays on the clipboard; the whole insertion is one undo step.
    QVERIFY(expected.arg(path).contains(clipboardText()));
    // The check above would pass with an empty clipboard, since any text contains the empty one;
    // this one makes sure that the code with the path is there.
    QVERIFY(clipboardText().contains(path));
    // A metafile is previewed at its own size near the right edge; a bitmap is not shown.
    if (name.endsWith(QLatin1String(".wmf"))) {
        QVERIFY(f.widget("picturePanel")->isVisible());
        // The left edge is 1024 - 120 = 904. The top is 50 / 3 + 30 in whole numbers, 16 + 30 =
        // 46. The size is the metafile's own, 100 x 50.
        QCOMPARE(f.widget("picturePanel")->geometry(), QRect(1024 - 120, 50 / 3 + 30, 100, 50));
        // libwmf drew it: the rectangle's outline on a white ground.
        const QImage drawn = f.widget<QLabel>("pictureView")->pixmap().toImage();
        // The size is checked before the pixels, so that the centre and the point 0,25 on the left
        // edge are known to lie in the image.
        QCOMPARE(drawn.size(), QSize(100, 50));
        QCOMPARE(drawn.pixelColor(drawn.rect().center()), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(0, 25), QColor(Qt::black));
    } else {
        QVERIFY(!f.widget("picturePanel")->isVisible());
    }
    // One undo must take back both changes, the command on the first line and the code at the
    // caret, and leave the caret where it was.
    f.controller<EditController>().undo();
    QCOMPARE(withCaret(f.form->editor()), QStringLiteral("Título\n|"));
}

void TestGraphicsWindow::widthKeepsTheProportion()
{
    const QString path = file(QStringLiteral("casa.bmp"));
    writeBitmap(path, 100, 50);
    FormFixture f;
    f.dialogs.answerOpenFile(path);
    f.dialogs.answerInputBox(QStringLiteral("5"));
    f.dialogs.answerInputBox(QStringLiteral("2,25")); // a comma reads as a point
    f.dialogs.answerMessageDlg(true);
    f.form->action(QStringLiteral("Dibujo1"))->trigger();
    // The second suggestion follows the width just typed: 1.25 x 5 / 2.5 = 2.5. The height then
    // typed, 2.25, still wins in the code.
    QCOMPARE(defaults(f.dialogs), QStringLiteral("2.5 2.5"));
    // The document was empty, so the first line is also the caret's line. The set-up command goes
    // to that line's end, after the code, and the caret stays before it.
    QCOMPARE(withCaret(f.form->editor()),
             QStringLiteral("\\centerbmp{5cm}{2.25cm}{%1}| \\input{setbmp}").arg(path));
}

void TestGraphicsWindow::setupLineOncePerKind()
{
    const QString bmp = file(QStringLiteral("casa.bmp"));
    const QString wmf = file(QStringLiteral("plano.wmf"));
    writeBitmap(bmp, 100, 50);
    writeMetafile(wmf, 100, 50);
    FormFixture f;
    setWithCaret(f.form->editor(), QStringLiteral("\\documentclass{article}\n|"));
    // The answers are queued ahead of the key, in the order the dialogs ask: file, width, height,
    // centring. nullopt takes the suggested measure.
    auto insert = [&f](const QString &path) {
        f.dialogs.answerOpenFile(path);
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerMessageDlg(true);
        QTest::keyClick(f.form->editor(), Qt::Key_H,
                        Qt::ControlModifier); // "Gráfica desde archivo"
        // Return moves to a new line, so the next picture does not follow on the same one.
        QTest::keyClick(f.form->editor(), Qt::Key_Return);
    };
    // The same bitmap twice and then a metafile: the second insertion must find the first one's
    // set-up command, and the third must add its own kind's beside it.
    insert(bmp);
    insert(bmp);
    insert(wmf);
    const QString text = f.form->editor()->toPlainText();
    // Both commands end up on the first line, in the order their kinds were first used.
    QCOMPARE(f.form->editor()->document()->firstBlock().text(),
             QStringLiteral("\\documentclass{article} \\input{setbmp} \\input{setwmf}"));
    QCOMPARE(text.count(QStringLiteral("\\input{setbmp}")), 1);
    // Only the set-up command is held to one; the picture's own code is inserted each time.
    QCOMPARE(text.count(QStringLiteral("\\centerbmp")), 2);
    QCOMPARE(text.count(QStringLiteral("\\centerwmf")), 1);
}

void TestGraphicsWindow::answersThatAreNoNumber()
{
    const QString path = file(QStringLiteral("casa.bmp"));
    writeBitmap(path, 100, 50);
    FormFixture f;
    setWithCaret(f.form->editor(), QStringLiteral("a|b"));
    // The first round gives the bad answer to the width; the second lets the width pass and gives
    // it to the height. Either way the insertion stops there.
    for (const bool atWidth : {true, false}) {
        f.dialogs.answerOpenFile(path);
        if (!atWidth)
            f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerInputBox(QStringLiteral("dos"));
        f.dialogs.expectMessage(QStringLiteral(
            "«dos» no es un número: escriba la medida en centímetros, como 2.5 o 2,5."));
        f.form->action(QStringLiteral("Dibujo1"))->trigger();
        // Nothing may be half done: neither the set-up command nor the code is in the text, and
        // the clipboard still holds the marker from init().
        QCOMPARE(withCaret(f.form->editor()), QStringLiteral("a|b"));
        QCOMPARE(clipboardText(), QStringLiteral("texto del usuario"));
    }
}

void TestGraphicsWindow::unreadablePicture()
{
    FormFixture f;
    setWithCaret(f.form->editor(), QStringLiteral("a|b"));
    const QString garbage = file(QStringLiteral("roto.wmf"));
    const QString truncated = file(QStringLiteral("corto.wmf"));
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile g(garbage);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("esto no es un metarchivo");
    }
    writeMetafile(truncated, 100, 50);
    // Cutting a well-formed metafile to 30 bytes leaves its beginning in place, so the damage
    // shows only on reading further than the start.
    QVERIFY(QFile::resize(truncated, 30));
    // Three failures with one message: contents that are no metafile, a metafile cut short and a
    // file that does not exist. No size answer is queued, because the message takes the place of
    // the prompts.
    for (const QString &path : {garbage, truncated, file(QStringLiteral("no-existe.bmp"))}) {
        f.dialogs.answerOpenFile(path);
        f.dialogs.expectMessage(QStringLiteral("No se pudo leer la gráfica «%1».").arg(path));
        f.form->action(QStringLiteral("Dibujo1"))->trigger();
        QCOMPARE(withCaret(f.form->editor()), QStringLiteral("a|b"));
    }
}

void TestGraphicsWindow::clipboardPictureSaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("extension added") << "foto"
                                     << "foto.bmp";
    // The rule of clipboardPictureName seen from the window: the capitals do not count as the
    // extension, so another is added.
    QTest::newRow("only \".bmp\" counts") << "foto.BMP"
                                          << "foto.BMP.bmp";
}

void TestGraphicsWindow::clipboardPictureSaved()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    FormFixture f;
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // This replaces the marker text from init() with a picture, which the menu entry then finds.
    QGuiApplication::clipboard()->setImage(picture);
    f.dialogs.answerInputBox(file(typed));
    // Saving the picture leads straight to the dialog that picks a file to insert. Cancelling it
    // there leaves the saved file and an untouched document, as checked at the end.
    f.dialogs.answerOpenFile(std::nullopt); // the dialog opens on the saved file
    f.form->action(QStringLiteral("Insertargrficadesdeelportapapeles1"))->trigger();

    // An unnamed document suggests the bare time stamp.
    QCOMPARE(f.dialogs.inputs.first().caption,
             QStringLiteral("Nombre para el archivo de esta gráfica"));
    // The expected name is a constant, 21 December 2000 at 10:15:30, so this holds only while the
    // fixture's window works with that fixed time.
    QCOMPARE(f.dialogs.inputs.first().def, QStringLiteral("21122000101530.bmp"));
    // The dialog must open on the name as saved, extension added, and not on the name as typed.
    QCOMPARE(f.dialogs.fileDirs, QStringList{file(saved)});
    QFile out(file(saved));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // A BMP file starts with these two letters, so this shows that the contents are a bitmap and
    // not just the name. The next check reads the picture back and compares its size.
    QVERIFY(out.read(2) == "BM");
    QCOMPARE(QImage(file(saved)).size(), QSize(100, 50));
    QCOMPARE(f.form->editor()->toPlainText(), QString());
}

// init() left only text on the clipboard, so the entry has nothing to save. It must say so and
// stop before asking for a name or opening the file dialog.
void TestGraphicsWindow::clipboardWithoutPicture()
{
    FormFixture f;
    f.dialogs.expectMessage(QStringLiteral("El portapapeles no tiene ninguna gráfica."));
    f.form->action(QStringLiteral("Insertargrficadesdeelportapapeles1"))->trigger();
    QVERIFY(f.dialogs.fileTitles.isEmpty());
    QVERIFY(f.dialogs.inputs.isEmpty());
}

void TestGraphicsWindow::viewerFollowsTheCaretLine_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("line"); // %1 the folder
    QTest::newRow("centred bitmap") << "casa.bmp"
                                    << "\\centerbmp{2cm}{1cm}{%1/casa.bmp}";
    QTest::newRow("special, metafile")
        << "plano.wmf"
        << "\\par\\bigskip\\vspace{1cm}\\special{wmf:%1/plano.wmf x=2cm y=1cm}";
    // The file is "casa.bmp" and the line says "Casa.BMP". On a file system that respects case it
    // is found through the lower-cased name.
    QTest::newRow("name in another case") << "casa.bmp"
                                          << "\\centerbmp{2cm}{1cm}{%1/Casa.BMP}";
}

void TestGraphicsWindow::viewerFollowsTheCaretLine()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, line);
    // A folder name without capitals, so that the lower-cased name is the file itself.
    const QString folder =
        QDir::tempPath() +
        QStringLiteral("/zembra-fotos-%1").arg(QCoreApplication::applicationPid());
    // QTemporaryDir may put capitals in the name it makes up, so this test builds a folder of its
    // own, with the process number to keep two runs apart. If the temporary folder itself has
    // capitals, lower-casing the path would name another place.
    if (folder.toLower() != folder)
        QSKIP("the temporary folder's name has capitals");
    QVERIFY(QDir().mkpath(folder));
    // A failing QVERIFY or QCOMPARE returns at once; the guard removes the folder then too.
    const auto removeFolder = qScopeGuard([folder] { QDir(folder).removeRecursively(); });
    const QString path = folder + u'/' + onDisk;
    if (onDisk.endsWith(QLatin1String(".wmf")))
        writeMetafile(path, 400, 300);
    else
        writeBitmap(path, 400, 300);
    FormFixture f;
    Editor *editor = f.form->editor();
    // One screen line per line, so that the arrows go from line to line: the folder's name
    // makes the picture's line longer than the window is wide.
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three lines: a fraction that must not pass for a path, the picture, and a plain line. The
    // arrows below move among them.
    editor->setPlainText(QStringLiteral("Sea 1/2 la mitad.\n") + line.arg(folder) +
                         QStringLiteral("\nfin"));
    caretToLine(editor, 1);
    QTest::keyClick(editor, Qt::Key_End);
    QVERIFY(f.widget("picturePanel")->isVisible());
    // The picture is held at its full 400 x 300, which fits the screen; the panel may show it
    // smaller.
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(400, 300));
    // viewedName() is the file found on the disk, so in the row with capitals it is still the
    // lower-case path.
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), path);
    // The line examined is the one the caret is on before the key acts.
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(f.widget("picturePanel")->isVisible());
    // Down left the caret on the last line but examined the picture's, so the panel stayed. Up now
    // examines the last line, finds no picture there and hides the panel, though the caret ends on
    // the picture's line.
    QTest::keyClick(editor, Qt::Key_Up);
    QVERIFY(!f.widget("picturePanel")->isVisible());
    // A fraction on a line is no picture: hidden, and no message.
    caretToLine(editor, 0);
    QTest::keyClick(editor, Qt::Key_Right);
    QVERIFY(!f.widget("picturePanel")->isVisible());
    // A press of the mouse on the picture's line shows it again.
    caretToLine(editor, 1);
    // The click goes to the caret's own rectangle, so it falls on the picture's line wherever the
    // editor has scrolled to.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, editor->cursorRect().center());
    QVERIFY(f.widget("picturePanel")->isVisible());
}

void TestGraphicsWindow::viewerPanelPlaceAndButtons()
{
    const QString path = file(QStringLiteral("vista.bmp"));
    writeBitmap(path, 400, 300);
    FormFixture f;
    makeRoomForTheScreenPlaces(f);
    f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{2cm}{1cm}{%1}").arg(path));
    QTest::keyClick(f.form->editor(), Qt::Key_Home);
    QWidget *panel = f.widget("picturePanel");
    // The left edge is 1024 - 220 = 804 and the top is 768 x 2 / 3 - 75 = 512 - 75 = 437. The 400
    // x 300 picture is shown at half its size, 200 x 150.
    QCOMPARE(panel->geometry(), QRect(1024 - 220, (768 * 2) / 3 - 75, 200, 150));
    QCOMPARE(f.widget<QPushButton>("enlargePictureButton")->geometry().bottomRight(),
             panel->rect().bottomRight());
    // QRect::right() is the last pixel inside, one less than x plus width. A margin of 5 in a
    // panel 200 wide therefore gives 194.
    QCOMPARE(f.widget<QPushButton>("editPictureButton")->geometry().right(), 200 - 5 - 1);

    // "Clipboard": the name and a line break.
    QTest::mouseClick(f.widget<QPushButton>("copyPictureNameButton"), Qt::LeftButton);
    // The line break at the end matters when the name is pasted or selected again;
    // pictureNameInSelection drops it.
    QCOMPARE(clipboardText(), path + u'\n');

    // "+": a press and a click, one pixel each, up and left, the bottom-right corner kept;
    // a move of the mouse over it, one more; nothing past 65 % of the screen's height.
    const QPoint corner = panel->geometry().bottomRight();
    // The press and the click count one pixel each, so one mouseClick takes 200 x 150 to 202 x
    // 152.
    QTest::mouseClick(f.widget<QPushButton>("enlargePictureButton"), Qt::LeftButton);
    QCOMPARE(panel->size(), QSize(202, 152));
    // The move is sent by hand with no button down, since merely passing over the button has to
    // enlarge the panel.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3),
                     f.widget<QPushButton>("enlargePictureButton")->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.widget<QPushButton>("enlargePictureButton"), &move);
    QCOMPARE(panel->size(), QSize(203, 153));
    // From 153 to 499 is 346 pixels, or 173 clicks at two pixels each; the rest of the 400 must
    // change nothing.
    for (int i = 0; i < 400; ++i)
        QTest::mouseClick(f.widget<QPushButton>("enlargePictureButton"), Qt::LeftButton);
    QCOMPARE(panel->height(), 499); // 768 x 0.65 = 499.2
    QCOMPARE(panel->geometry().bottomRight(), corner);
    QCOMPARE(f.widget<QPushButton>("enlargePictureButton")->geometry().bottomRight(),
             panel->rect().bottomRight());

    // "Salir" hides the panel.
    QTest::mouseClick(f.widget<QPushButton>("closePictureButton"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
}

void TestGraphicsWindow::viewerReadsAFileOnlyWhenItChanged()
{
    const QString path = file(QStringLiteral("cambia.bmp"));
    writeBitmap(path, 400, 300);
    FormFixture f;
    f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{2cm}{1cm}{%1}").arg(path));
    QTest::keyClick(f.form->editor(), Qt::Key_Home);
    // The cache key identifies a pixmap's contents, and a pixmap made anew gets another. The same
    // key after two more key presses means that the picture was not loaded again.
    const qint64 first = f.widget<QLabel>("pictureView")->pixmap().cacheKey();
    QTest::keyClick(f.form->editor(), Qt::Key_End);
    QTest::keyClick(f.form->editor(), Qt::Key_Home);
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().cacheKey(), first); // not read again
    // The path is the same but the picture is now half as wide; the next key press has to notice
    // this although the line has not changed.
    writeBitmap(path, 200, 300);
    QTest::keyClick(f.form->editor(), Qt::Key_End);
    QVERIFY(f.widget<QLabel>("pictureView")->pixmap().cacheKey() != first);
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(200, 300));
    // The panel is 200 wide and takes its height from the proportion: 200 x 300 gives 300, where
    // 400 x 300 gave 150.
    QCOMPARE(f.widget("picturePanel")->size(), QSize(200, 300));
}

void TestGraphicsWindow::bitmapAndMetafileOfTheSameName()
{
    // Each line's picture is read as its own kind, the one named, though the other file
    // differs only in its extension; inserting the metafile suggests a metafile's size.
    const QString bmp = file(QStringLiteral("doble.bmp"));
    const QString wmf = file(QStringLiteral("doble.wmf"));
    writeBitmap(bmp, 400, 300);
    writeMetafile(wmf, 200, 100);
    FormFixture f;
    Editor *editor = f.form->editor();
    editor->setPlainText(
        QStringLiteral("\\centerbmp{2cm}{1cm}{%1}\n\\centerwmf{2cm}{1cm}{%2}").arg(bmp, wmf));
    caretToLine(editor, 0);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), bmp);
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(400, 300));
    QCOMPARE(f.widget("picturePanel")->size(), QSize(200, 150));
    // Down examines the line it leaves, the bitmap's. End is the first key pressed on the
    // metafile's line, so it is the one that brings its picture.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), wmf);
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(200, 100));
    QCOMPARE(f.widget("picturePanel")->size(), QSize(200, 100));
    // Going back must load the bitmap again instead of keeping the metafile, so the two names may
    // not be mixed up by their shared part.
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), bmp);
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(400, 300));

    setWithCaret(editor, QStringLiteral("|"));
    f.dialogs.answerOpenFile(wmf);
    f.dialogs.answerInputBox(std::nullopt);
    f.dialogs.answerInputBox(std::nullopt);
    f.dialogs.answerMessageDlg(true);
    f.form->action(QStringLiteral("Dibujo1"))->trigger();
    // 200 / 50 = 4 and 100 / 50 = 2. Taken for a bitmap, at 40 pixels to the centimetre, it would
    // suggest 5 and 2.5.
    QCOMPARE(defaults(f.dialogs), QStringLiteral("4 2"));
    QCOMPARE(withCaret(editor),
             QStringLiteral("\\centerwmf{4cm}{2cm}{%1}| \\input{setwmf}").arg(wmf));
}

void TestGraphicsWindow::missingPictureToldOnce()
{
    FormFixture f;
    Editor *editor = f.form->editor();
    editor->setPlainText(QStringLiteral("\\centerbmp{2cm}{1cm}{%1}\notra línea")
                             .arg(file(QStringLiteral("nada.bmp"))));
    caretToLine(editor, 0);
    f.dialogs.expectMessage(QStringLiteral("No encontré el archivo"));
    // Four keys on the same line examine it four times. The text changes with each x, but the
    // missing name does not, so one message is enough.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(editor, Qt::Key_X);
    QCOMPARE(f.dialogs.messages.count(QStringLiteral("No encontré el archivo")), 1);
    QVERIFY(!f.widget("picturePanel")->isVisible());
    // Back on the line after another one: told again.
    QTest::keyClick(editor, Qt::Key_Down);
    // Up examines the plain second line before leaving it, and with no picture there the missing
    // name is forgotten.
    QTest::keyClick(editor, Qt::Key_Up);
    // Queued after the two arrows, because neither of them may bring a message: the first is still
    // on the line already told, the second on one without a picture.
    f.dialogs.expectMessage(QStringLiteral("No encontré el archivo"));
    QTest::keyClick(editor, Qt::Key_X);
    // The count runs over the whole test, so 2 means one message for each stay on the line.
    QCOMPARE(f.dialogs.messages.count(QStringLiteral("No encontré el archivo")), 2);
}

void TestGraphicsWindow::selectedPicture()
{
    const QString path = file(QStringLiteral("elegida.bmp"));
    writeBitmap(path, 400, 300);
    FormFixture f;
    // The brackets mark the selection. The text around them shows that the selection is read and
    // not the whole line.
    setWithCaret(f.form->editor(),
                 QStringLiteral("ver ⟨\\centerbmp{2cm}{1cm}{%1}⟩ aquí").arg(path));
    f.form->action(QStringLiteral("Grficaseleccionadasiesbmp1"))->trigger();
    QVERIFY(f.widget("picturePanel")->isVisible());
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(400, 300));
    // A selected picture is shown without being taken for the one the caret's line names, so
    // viewedName() stays empty. The clipboard keeps the marker: the text is read from the
    // selection and not copied through the clipboard.
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), QString());
    QCOMPARE(clipboardText(), QStringLiteral("texto del usuario"));

    setWithCaret(f.form->editor(), QStringLiteral("⟨/no/existe.bmp⟩"));
    f.dialogs.expectMessage(QStringLiteral("No encontré el archivo"));
    f.form->action(QStringLiteral("Grficaseleccionadasiesbmp1"))->trigger();
    // A selection that names no existing file brings the message but leaves the panel with the
    // picture it was showing.
    QVERIFY(f.widget("picturePanel")->isVisible());
}

void TestGraphicsWindow::editWritesTheBatchFileAndStartsThePaintProgram()
{
    // The blank in the name tests the quotes in the batch file, and the % tests its doubling.
    const QString path = file(QStringLiteral("mi 50%.bmp"));
    writeBitmap(path, 40, 40);
    // Paint programs on the PATH: pinta comes before gimp.
    QTemporaryDir bin;
    // Two small executable files stand for the paint programs. gimp is made first, so it is not
    // the order of creation that puts pinta before it.
    for (const char *name : {"gimp", "pinta"}) {
        QFile p(bin.filePath(QString::fromLatin1(name)));
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write("#!/bin/sh\n");
        p.setPermissions(p.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds this folder alone, so a program installed on the machine cannot be picked. It is
    // put back right after the click, before the checks, because a failing check returns at once
    // and would leave it changed for later tests.
    qputenv("PATH", bin.path().toLocal8Bit());
    QStringList started;
    FormFixture f(true, [&started](FormFixture &fx) {
        // Starting a program is replaced with a function that records the call and reports
        // success, so nothing is run. The list is declared before the fixture, so it outlives the
        // function that refers to it.
        fx.setup.startProgram = [&started](const QString &program, const QString &picture) {
            started << program << picture;
            return true;
        };
    });
    f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{1cm}{1cm}{%1}").arg(path));
    QTest::keyClick(f.form->editor(), Qt::Key_End);
    QTest::mouseClick(f.widget<QPushButton>("editPictureButton"), Qt::LeftButton);
    qputenv("PATH", oldPath);

    QFile batch(f.form->dataFolder() + QStringLiteral("/msp.bat"));
    QVERIFY(batch.open(QIODevice::ReadOnly));
    // The batch file has a line end of \r\n where paintBatch gives \n, and the % of the name is
    // doubled in it.
    QCOMPARE(batch.readAll(),
             (u'"' + f.form->dataFolder() + QStringLiteral("/mspaint.exe\" \"") + m_dir.path() +
              QStringLiteral("/mi 50%%.bmp\"\r\nREM Debe copiar mspaint.exe en "
                             "el directorio de Zembra\r\n"))
                 .toUtf8());
    // The program gets the real path with its single %; the doubling belongs to the batch file
    // alone. It is named by its full path in the folder put on PATH.
    QCOMPARE(started, (QStringList{bin.filePath(QStringLiteral("pinta")), path}));
}

// Sizes far from the window's shape, and two of them far beyond the screen, plus an ordinary one
// for comparison. The last row goes through the insertion preview, the others through the caret's
// line.
void TestGraphicsWindow::picturesWithinTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("inserted"); // previewed by the insertion, else on the caret's line
    QTest::newRow("1 x 100,000 bitmap on a line") << "alto.bmp" << 1 << 100000 << false;
    QTest::newRow("tall metafile on a line") << "alto.wmf" << 100 << 30000 << false;
    QTest::newRow("400 x 300 bitmap on a line") << "casa.bmp" << 400 << 300 << false;
    QTest::newRow("6000 x 3000 metafile previewed") << "ancho.wmf" << 6000 << 3000 << true;
}

void TestGraphicsWindow::picturesWithinTheWindow()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, inserted);
    const QString path = file(name);
    // Written at half the size with 48 as the last argument, the metafile is expected to come out
    // at twice the numbers given: 3000 x 1500 for 6000 x 3000.
    if (name.endsWith(QLatin1String(".wmf")))
        writeMetafile(path, width / 2, height / 2, 48);
    else
        writeBitmap(path, width, height);
    FormFixture f;
    // The panel's usual places are reckoned from the screen, so a small window shows whether they
    // are brought inside the client area.
    f.form->resize(640, 420); // a window far smaller than the screen
    QCoreApplication::processEvents();
    if (inserted) {
        f.dialogs.answerOpenFile(path);
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerMessageDlg(true);
        f.form->action(QStringLiteral("Dibujo1"))->trigger();
        // Just the first suggestion, the width, is compared: 6000 / 50 = 120. It comes from the
        // picture's own size and not from the reduced image that is held.
        QCOMPARE(defaults(f.dialogs).section(u' ', 0, 0),
                 graphics::numberText(graphics::threeDecimals(width / 50.0)));
    } else {
        f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{2cm}{1cm}{%1}").arg(path));
        QTest::keyClick(f.form->editor(), Qt::Key_End);
    }
    QWidget *panel = f.widget("picturePanel");
    QVERIFY(panel->isVisible());
    checkInsideTheClient(f);
    // An empty note means that the picture itself is shown and not the text that explains why it
    // cannot be.
    QCOMPARE(f.controller<GraphicsController>().panel().noteText(), QString());
    // What is held was decoded to fit the screen, whatever the picture's own size; the
    // view shows it in its proportion inside the panel.
    const QSize held = f.widget<QLabel>("pictureView")->pixmap().size();
    QVERIFY2(held.width() <= 1024 && held.height() <= 768,
             qPrintable(QStringLiteral("%1x%2").arg(held.width()).arg(held.height())));
    const QRect view = f.widget<QLabel>("pictureView")->geometry();
    QVERIFY(panel->rect().contains(view));
    // For equal proportions the two products are equal. One pixel of rounding in the width shifts
    // the first by the picture's height, and one in the height shifts the second by its width, so
    // the larger side is the tolerance. The bitmap 1 x 100,000 needs it, since a view cannot be
    // narrower than one pixel.
    QVERIFY(qAbs(view.width() * double(height) - view.height() * double(width)) <=
            double(std::max(width, height)));
}

void TestGraphicsWindow::enlargedPanelStaysInside()
{
    const QString path = file(QStringLiteral("vista.bmp"));
    // Taller than wide, where the other test of the button uses a picture wider than tall.
    writeBitmap(path, 300, 400);
    FormFixture f;
    f.form->resize(640, 420);
    QCoreApplication::processEvents();
    f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{2cm}{1cm}{%1}").arg(path));
    QTest::keyClick(f.form->editor(), Qt::Key_End);
    checkInsideTheClient(f);
    const QPoint corner = f.widget("picturePanel")->geometry().bottomRight();
    // 700 clicks ask for about 1,400 pixels of growth, more than the 640 x 420 window can give in
    // either direction, so the limit is sure to be met.
    for (int i = 0; i < 700; ++i)
        QTest::mouseClick(f.widget<QPushButton>("enlargePictureButton"), Qt::LeftButton);
    checkInsideTheClient(f);
    // The corner must not move even when the edge of the client area stops the growth.
    QCOMPARE(f.widget("picturePanel")->geometry().bottomRight(), corner);
    // It grew until it met the client area's top or left edge.
    QVERIFY(f.widget("picturePanel")->y() == 0 || f.widget("picturePanel")->x() == 0);
}

void TestGraphicsWindow::pictureThatCannotBeShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note"); // %1 the file
    // 65534 x 65534 is over 4,000 million points, far past the limit; the note gives the picture's
    // size along with the reason.
    QTest::newRow("metafile of 65,535 x 65,535")
        << "enorme.wmf"
        << "No se pudo leer la gráfica «%1»: tiene 65534 × 65534 puntos, más de 100 millones.";
    // 12000 x 9000 = 108 million, just over the limit of 100 million.
    QTest::newRow("bitmap of 12,000 x 9,000")
        << "enorme.bmp"
        << "No se pudo leer la gráfica «%1»: tiene 12000 × 9000 puntos, más de 100 millones.";
    // Without a readable header there is no size to give, so the note ends after the name.
    QTest::newRow("no bitmap inside") << "roto.bmp"
                                      << "No se pudo leer la gráfica «%1».";
}

void TestGraphicsWindow::pictureThatCannotBeShown()
{
    QFETCH(QString, name);
    QFETCH(QString, note);
    const QString path = file(name);
    if (name == QLatin1String("enorme.wmf")) {
        // Metafile coordinates are signed 16-bit numbers, so 32767 is the largest. Drawn at twice
        // that, it gives the 65534 of the note.
        writeMetafile(path, 32767, 32767, 48);
    } else {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (name == QLatin1String("enorme.bmp")) {
            // A header claiming 12,000 x 9,000 at 24 bits, with no pixels behind it.
            QByteArray h(54, '\0');
            h[0] = 'B';
            h[1] = 'M';
            // The pixels would start at byte 54: 14 bytes of file header and 40 of picture header,
            // whose own length goes in at byte 14. The numbers in a BMP are little-endian, hence
            // the conversions.
            qToLittleEndian<quint32>(54, h.data() + 10);
            qToLittleEndian<quint32>(40, h.data() + 14);
            qToLittleEndian<qint32>(12000, h.data() + 18);
            qToLittleEndian<qint32>(9000, h.data() + 22);
            qToLittleEndian<quint16>(1, h.data() + 26);
            qToLittleEndian<quint16>(24, h.data() + 28);
            // The file is just these 54 bytes, while its pixels would take 324 million. The size
            // has to be judged from the header, before any pixels are read or memory is set aside
            // for them.
            out.write(h);
        } else {
            out.write("esto no es un mapa de bits");
        }
    }
    FormFixture f; // no message box: the panel says it
    f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{2cm}{1cm}{%1}").arg(path));
    // Two keys examine the line twice; the note must still be there after the second.
    QTest::keyClick(f.form->editor(), Qt::Key_End);
    QTest::keyClick(f.form->editor(), Qt::Key_Home);
    QVERIFY(f.widget("picturePanel")->isVisible());
    QCOMPARE(f.controller<GraphicsController>().panel().noteText(), note.arg(path));
    QCOMPARE(f.widget<QLabel>("pictureView")->text(), note.arg(path));
    // A QLabel holds either a text or a pixmap, so the note takes the place of any picture shown
    // before.
    QVERIFY(f.widget<QLabel>("pictureView")->pixmap().isNull());
    // The name is remembered although the picture failed, so the panel still tells which file the
    // note is about.
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), path);
    checkInsideTheClient(f);
    // The file is there, so the failure must not be told as a missing file.
    QVERIFY(f.dialogs.messages.count(QStringLiteral("No encontré el archivo")) == 0);
}

void TestGraphicsWindow::driveLetterNamesTheHomeFolder_data()
{
    QTest::addColumn<QString>("onDisk"); // under the home folder
    // The line below says "C:/Fotos/Casa.BMP" in both rows; just the file on the disk differs.
    QTest::newRow("as written") << "Fotos/Casa.BMP";
    QTest::newRow("in lower case") << "fotos/casa.bmp";
}

void TestGraphicsWindow::driveLetterNamesTheHomeFolder()
{
    QFETCH(QString, onDisk);
    FormFixture f;
    // The path is built once the fixture exists, so it uses the home folder in force while the
    // window runs.
    const QString path = QDir::homePath() + u'/' + onDisk;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeBitmap(path, 400, 300);
    f.form->editor()->setPlainText(QStringLiteral("\\centerbmp{2cm}{1.5cm}{C:/Fotos/Casa.BMP}"));
    QTest::keyClick(f.form->editor(), Qt::Key_End);
    QVERIFY(f.widget("picturePanel")->isVisible());
    // In the second row the name is found in lower case, but just from "Fotos" on: capitals in the
    // home folder's own path have to stay, which is what casedFrom marks.
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), path);
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(400, 300));
}

namespace {

// The resident memory of this process, in bytes.
qint64 residentBytes()
{
    // The second number in statm is the count of resident pages, taken here at 4096 bytes each. -1
    // says that the file cannot be read or has no second number, and the test is skipped then.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

} // namespace

void TestGraphicsWindow::metafilesLeaveNoMemoryBehind()
{
    if (residentBytes() < 0)
        QSKIP("no /proc/self/statm here");
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back from reuse, so the resident size grows with
    // every picture freed; in that build LeakSanitizer is the check that nothing is kept.
    QSKIP("resident size is no measure under AddressSanitizer");
#endif
    FormFixture f;
    // The panel is called directly, without keys or lines of text, so that little besides loading
    // adds to the memory measured.
    PicturePanel &panel = f.controller<GraphicsController>().panel();
    // Each drawn at 1024 x 768 (3 MB), the screen's size; 50 files, each read once.
    QStringList paths;
    for (int i = 0; i < 50; ++i) {
        paths << file(QStringLiteral("plano%1.wmf").arg(i));
        writeMetafile(paths.last(), 2048, 1536);
    }
    // One load before the first measure, so that what the drawing library sets up on first use is
    // not counted as growth.
    QVERIFY(panel.load(paths[0]));
    const qint64 before = residentBytes();
    for (const QString &path : paths) {
        // The picture is destroyed at the end of each round, so what remains afterwards is what
        // loading itself holds on to.
        const std::optional<graphics::Picture> picture = panel.load(path);
        QVERIFY(picture);
        // pixels is the metafile's own size, while the image is reduced to the screen: 2048 x 1536
        // halves exactly to 1024 x 768, at 4 bytes a point just over 3 million bytes.
        QCOMPARE(picture->pixels, QSize(2048, 1536));
        QCOMPARE(picture->image.size(), QSize(1024, 768));
    }
    // Fifty images kept would come to about 150 MB, so the limit of 40 MB leaves room for ordinary
    // variation and still catches a leak on each load.
    const qint64 grown = residentBytes() - before;
    // A drawn image left behind on each load would add 50 x 3 MB; allocator slack is far less.
    QVERIFY2(grown < 40 * 1024 * 1024, qPrintable(QString::number(grown)));
}

// This main makes a QApplication, which the window's widgets and the clipboard need, unlike the
// one in tst_graphics.cpp.
QTEST_MAIN(TestGraphicsWindow)
#include "tst_graphicswindow.moc"
