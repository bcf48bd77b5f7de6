// PNG, JPEG, PDF and SVG pictures through the window's real menu entries: the
// \includegraphics code and the graphicx line that go into the document, the names relative
// to the document's folder, the panel showing each kind from an \includegraphics line, the
// clipboard picture saved as a PNG, and a compile that includes an inserted PNG.

#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "documents/ui/documentscontroller.h"
#include "graphics/ui/graphicscontroller.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>

namespace {

// Looked up with form->action(), so these strings must match the action names exactly as they
// stand.
const QString fromFile = QStringLiteral("Dibujo1");
const QString fromClipboard = QStringLiteral("Insertargrficadesdeelportapapeles1");

// Returns void because QVERIFY leaves a failed function with a bare return. That return ends only
// this helper: the test is marked failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The QFile closes when the function returns, which flushes the bytes, so the caller may open
    // the file at once.
    f.write(bytes);
}

// A picture of width x height pixels (points for a PDF, pixels at 96 dpi for an SVG),
// red all over, of the kind its name's extension says.
void writePicture(const QString &path, int width, int height)
{
    // Neither QPdfWriter nor QImage::save creates folders, so the path has to exist before those
    // branches run.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The extension is compared with its case. "foto.JPG" is neither .svg nor .pdf, so it reaches
    // the last branch, where QImage::save takes the format from the suffix.
    if (path.endsWith(QLatin1String(".svg"))) {
        // Each arg() fills every place that holds the lowest number left: the width goes into both
        // %1, then the height into both %2.
        writeFile(path, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                       "height=\"%2\"><rect width=\"%1\" height=\"%2\" "
                                       "fill=\"#ff0000\"/></svg>")
                            .arg(width)
                            .arg(height)
                            .toUtf8());
    } else if (path.endsWith(QLatin1String(".pdf"))) {
        // Declared before the painter, so that it outlives it: at the end of the block the painter
        // finishes the page first, and only then does the writer close the file.
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
        // Without margins the painted area is the whole page, so the red reaches its edges.
        pdf.setPageMargins(QMarginsF());
        QPainter p(&pdf);
        // pdf.width() and pdf.height() are in the writer's own device units, not in the points
        // given for the page size. Filling with the width and height arguments would cover only a
        // corner.
        p.fillRect(QRect(0, 0, pdf.width(), pdf.height()), Qt::red);
    } else {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
    }
}

// The default texts of the input boxes shown so far, in the order they were asked, joined by
// blanks. The list grows with the fixture: an insertion from a file adds width and height, one
// from the clipboard adds the file's name before them.
QString defaults(const ScriptedDialogs &d)
{
    QStringList out;
    for (const ScriptedDialogs::Call &c : d.inputs)
        out << c.def;
    return out.join(u' ');
}

// The limits leave room for the small colour shifts of JPEG compression and of rendering, so pure
// red is not demanded.
bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The document at path, written and opened as the current one, its text and caret as marked.
void openDocument(FormFixture &f, const QString &path, const QString &marked)
{
    // Only the caret mark is taken out of the file on disk. Other marks, such as the ⟨ ⟩ of
    // selectedIncludedPicture, are written to it, and setWithCaret then replaces the editor's
    // text.
    QString plain = marked;
    plain.remove(u'|');
    writeFile(path, plain.toUtf8());
    // Needs the file already written. Opening it makes it the current document, which the next
    // check confirms before any text goes into the editor.
    f.controller<DocumentsController>().openDocuments({path});
    QCOMPARE(f.form->workspace().currentFileName(), path);
    setWithCaret(f.form->editor(), marked);
}

// The parts the tests build documents from. body carries the caret mark and code has %1 for the
// picture's name. A package line, if there is one, goes between article and body.
const QString article = QStringLiteral("\\documentclass{article}\n");
const QString body = QStringLiteral("\\begin{document}\n|\n\\end{document}\n");
// The width is fixed at 5cm, so it fits tests that type "5" and keep the suggested height; for
// another width the text has to be replaced.
const QString code = QStringLiteral("\\begin{center}\n\\includegraphics[width=5cm]{%1}\n"
                                    "\\end{center}");

} // namespace

// Each test builds its own window in a FormFixture and queues the answers to the dialogs before it
// triggers the action, since the boxes are asked for while the action runs. What the tests share
// is the temporary folder, split up by folder(), and the system clipboard, which init() resets.
class TestGraphicxWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row, so a picture left on the clipboard by
    // one test is gone in the next. graphicxPlacement compares the clipboard with this same text.
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("texto del usuario")); }
    // First, before any other test draws a PDF: the module stays loaded once it is.
    void popplerLoadedAtTheFirstPdf();
    // Qt Test runs the slots in the order declared here. One ending in _data is not a test itself:
    // it fills the rows for the slot of the same name.
    void graphicxPlacement_data();
    void graphicxPlacement();
    void partWhoseMainDocumentIsOpen();
    void badSizesInsertNothing_data();
    void badSizesInsertNothing();
    void eachKindInserted_data();
    void eachKindInserted();
    void viewerShowsEachKind_data();
    void viewerShowsEachKind();
    void viewerMissingIncludedPicture();
    void selectedIncludedPicture();
    void clipboardPictureAsPng();
    void clipboardNamesTheDocumentFirst();
    void clipboardOffersThePackage_data();
    void clipboardOffersThePackage();
    void insertedPngIsCompiled();

private:
    // Lives as long as the test object, so the files of earlier rows are still there while later
    // ones run. It is removed with all its contents at the end.
    QTemporaryDir m_dir;
    // A folder with blanks and accents, as documents' folders are named; one for each test
    // and row, so that no file of another is found.
    QString folder() const
    {
        // Depends on the test and row now running, so call it only from inside a test. The row's
        // backslashes are dropped because its name becomes a folder. A test without rows has an
        // empty tag, and cleanPath folds the doubled slash that leaves. The folder is only named
        // here, not created.
        return QDir::cleanPath(
            m_dir.filePath(QString::fromUtf8(QTest::currentTestFunction()) + u'/' +
                           QString::fromUtf8(QTest::currentDataTag()).remove(u'\\') +
                           QStringLiteral("/Mis cosas/Año 2º")));
    }
};

void TestGraphicxWindow::graphicxPlacement_data()
{
    // The rows differ in where the caret is and in how, or whether, graphicx is already loaded.
    // From that follow the text expected after the insertion and the note shown.
    QTest::addColumn<QString>("before"); // | the caret
    QTest::addColumn<QString>("after");  // %1 the picture's code
    QTest::addColumn<QString>("note");
    const QString inserted = QStringLiteral("\\begin{document}\n%1|\n\\end{document}\n");
    const QString package = QStringLiteral("\\usepackage{graphicx}\n");
    // The caret is on an empty line, so the picture's code goes in without extra line breaks. The
    // package line lands between the class and \begin{document}.
    QTest::newRow("absent: added before \\begin{document}")
        << article + body << article + package + inserted << "";
    // Four ways of loading the package that must be recognised: plain, with options, in a list
    // with others, and by \RequirePackage. The expected text keeps the line as it was and has no
    // second one. The line break is trimmed off for the row's name.
    for (const char *form : {"\\usepackage{graphicx}\n", "\\usepackage[draft]{graphicx}\n",
                             "\\usepackage{amsmath,graphicx}\n", "\\RequirePackage{graphicx}\n"})
        QTest::newRow(QByteArray(form).trimmed().constData())
            << article + QString::fromLatin1(form) + body
            << article + QString::fromLatin1(form) + inserted << "";
    // A commented line loads nothing, so a real one is still added, and the result holds both.
    QTest::newRow("only in a comment: added")
        << article + QStringLiteral("%\\usepackage{graphicx}\n") + body
        << article + QStringLiteral("%\\usepackage{graphicx}\n") + package + inserted << "";
    // With the caret inside a line the text is split around the code: "Ver " stays above, "la
    // figura." goes below, and the caret stops right after \end{center}.
    QTest::newRow("on lines of its own")
        << article + QStringLiteral("\\begin{document}\nVer |la figura.\n\\end{document}\n")
        << article + package +
               QStringLiteral("\\begin{document}\nVer \n%1|\nla figura.\n\\end{document}\n")
        << "";
    // With no \begin{document} there is no place for the package line, so the picture's code goes
    // in alone and the user is told what to add, and where.
    QTest::newRow("an \\input part: no package, a note")
        << "\\section{Uno}\n|\n"
        << "\\section{Uno}\n%1|\n"
        << "Este documento no tiene \\begin{document}: añada \\usepackage{graphicx} al "
           "documento principal.";
}

void TestGraphicxWindow::graphicxPlacement()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, note);
    const QString picture = folder() + QStringLiteral("/img/foto.png");
    writePicture(picture, 100, 50);
    FormFixture f;
    openDocument(f, folder() + QStringLiteral("/tarea.tex"), before);
    // The answers are used up in the order the questions come: the file, the width, the height.
    f.dialogs.answerOpenFile(picture);
    f.dialogs.answerInputBox(QStringLiteral("5"));
    f.dialogs.answerInputBox(std::nullopt); // the height kept in proportion
    f.form->action(fromFile)->trigger();

    // The first 2.5 is the width suggested for 100 pixels. The second is the height worked out
    // from the typed width: 5 x 50 / 100 = 2.5.
    QCOMPARE(defaults(f.dialogs), QStringLiteral("2.5 2.5"));
    QVERIFY(f.dialogs.questions.isEmpty()); // always centred
    // The name goes into code first, and the finished code then into the row's %1. As the height
    // was kept, only the width is written.
    QCOMPARE(withCaret(f.form->editor()), after.arg(code.arg(QStringLiteral("img/foto.png"))));
    // Empty in the rows where the package is loaded or can be added; only the part without
    // \begin{document} expects a text.
    QCOMPARE(f.form->workspace().noteText(), note);
    // The user's clipboard is left alone.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("texto del usuario"));
    // The picture and the package line are one undo step.
    f.controller<EditController>().undo();
    // The caret is compared too, so one undo must bring back both the text and the place where the
    // user was.
    QCOMPARE(withCaret(f.form->editor()), before);

    // Never twice: a second picture leaves the package line as it is.
    f.controller<EditController>().redo();
    // The redo has put the first picture back, so this insertion meets a document that already has
    // its package line where one was due.
    f.dialogs.answerOpenFile(picture);
    f.dialogs.answerInputBox(QStringLiteral("5"));
    f.dialogs.answerInputBox(std::nullopt);
    f.form->action(fromFile)->trigger();
    const QString text = f.form->editor()->toPlainText();
    // Counted against the expected text, because the right number depends on the row: 0 for the
    // \input part, 2 where a commented line stands beside the real one, 1 in the others.
    // "\includegraphics" does not match, as it ends in s.
    QCOMPARE(text.count(QStringLiteral("graphicx}")), after.count(QStringLiteral("graphicx}")));
    QCOMPARE(text.count(QStringLiteral("\\includegraphics")), 2);
}

void TestGraphicxWindow::partWhoseMainDocumentIsOpen()
{
    const QString picture = folder() + QStringLiteral("/foto.png");
    writePicture(picture, 100, 50);
    FormFixture f;
    openDocument(f, folder() + QStringLiteral("/principal.tex"),
                 article + QStringLiteral("\\usepackage{graphicx}\n") + body);
    // Opened in the same window, so principal.tex stays open behind it while this empty part
    // becomes the current document.
    openDocument(f, folder() + QStringLiteral("/parte.tex"), QStringLiteral("|"));
    f.dialogs.answerOpenFile(picture);
    f.dialogs.answerInputBox(QStringLiteral("5"));
    f.dialogs.answerInputBox(std::nullopt);
    f.form->action(fromFile)->trigger();
    // The part was empty, so the result is the code and the caret and nothing else: no package
    // line and no line breaks around it.
    QCOMPARE(withCaret(f.form->editor()), code.arg(QStringLiteral("foto.png")) + u'|');
    // graphicx is known from the open main document: nothing to tell.
    QCOMPARE(f.form->workspace().noteText(), QString());
}

void TestGraphicxWindow::badSizesInsertNothing_data()
{
    // Covers two kinds of refusal, text that is no number and a size that is not above zero, each
    // with its own message.
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height"); // empty: not asked
    QTest::addColumn<QString>("message");
    const QString noNumber =
        QStringLiteral("«%1» no es un número: escriba la medida en centímetros, como 2.5 o 2,5.");
    const QString notPositive =
        QStringLiteral("El ancho y el largo de la gráfica deben ser mayores que cero.");
    // The height is left empty because a width that cannot be read ends the insertion before the
    // second question.
    QTest::newRow("width no number") << "cinco"
                                     << "" << noNumber.arg(QStringLiteral("cinco"));
    QTest::newRow("height no number") << "5"
                                      << "x" << noNumber.arg(QStringLiteral("x"));
    // Zero is a readable number, so the height is still asked, and the sign of the sizes is judged
    // after both answers.
    QTest::newRow("width zero") << "0"
                                << "1" << notPositive;
    QTest::newRow("height negative") << "5"
                                     << "-1" << notPositive;
}

void TestGraphicxWindow::badSizesInsertNothing()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    const QString picture = folder() + QStringLiteral("/foto.png");
    writePicture(picture, 100, 50);
    FormFixture f;
    const QString before = article + body;
    openDocument(f, folder() + QStringLiteral("/tarea.tex"), before);
    f.dialogs.answerOpenFile(picture);
    f.dialogs.answerInputBox(width);
    // Queued only in the rows that get as far as this question.
    if (!height.isEmpty())
        f.dialogs.answerInputBox(height);
    f.dialogs.expectMessage(message);
    f.form->action(fromFile)->trigger();
    // This document lacks graphicx, so the comparison also shows that no package line is left
    // behind by an insertion that was given up.
    QCOMPARE(withCaret(f.form->editor()), before);
}

void TestGraphicxWindow::eachKindInserted_data()
{
    QTest::addColumn<QString>("picture"); // under the temporary folder; %1 the document's
    QTest::addColumn<QString>("width");   // typed; empty keeps the suggestion
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("included"); // %1 the temporary folder
    // 100 x 50 pixels are suggested as 2.5 x 1.25 cm, that is, 40 pixels to the centimetre.
    QTest::newRow("png") << "%1/img/foto.png"
                         << ""
                         << ""
                         << "2.5 1.25"
                         << "[width=2.5cm]{img/foto.png}";
    QTest::newRow("jpeg") << "%1/img/foto.jpeg"
                          << ""
                          << ""
                          << "2.5 1.25"
                          << "[width=2.5cm]{img/foto.jpeg}";
    // The name goes into the document with the extension's capitals kept, as a file system that
    // tells them apart needs.
    QTest::newRow("jpg") << "%1/foto.JPG"
                         << ""
                         << ""
                         << "2.5 1.25"
                         << "[width=2.5cm]{foto.JPG}";
    // 72 points are one inch, so the suggestion is 2.54 cm, and 36 points make 1.27 cm.
    QTest::newRow("pdf at its own size") << "%1/img/plano.pdf"
                                         << ""
                                         << ""
                                         << "2.54 1.27"
                                         << "[width=2.54cm]{img/plano.pdf}";
    // 96 pixels at 96 dpi give 2.54 cm. After 5 is typed, the height suggested is 5 x 48 / 96 =
    // 2.5. The SVG is written without its extension, unlike the other kinds.
    QTest::newRow("svg without its extension") << "%1/img/dibujo.svg"
                                               << "5"
                                               << ""
                                               << "2.54 2.5"
                                               << "[width=5cm]{img/dibujo}";
    // The typed 1 differs from the 2.5 in proportion to the width, so the height has to be written
    // as well.
    QTest::newRow("height typed otherwise") << "%1/img/foto.png"
                                            << "5"
                                            << "1"
                                            << "2.5 2.5"
                                            << "[width=5cm,height=1cm]{img/foto.png}";
    // The picture is not below the document's folder, so no relative name is made and the full
    // path goes in.
    QTest::newRow("outside the folder: absolute") << "%2/fuera/foto.png"
                                                  << ""
                                                  << ""
                                                  << "2.5 1.25"
                                                  << "[width=2.5cm]{%2/fuera/foto.png}";
}

void TestGraphicxWindow::eachKindInserted()
{
    QFETCH(QString, picture);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, suggested);
    QFETCH(QString, included);
    // Goes through pointers so that the fetched strings themselves change. In both, %1 becomes the
    // document's folder and %2 the temporary folder that holds it.
    for (QString *s : {&picture, &included})
        s->replace(QStringLiteral("%1"), folder()).replace(QStringLiteral("%2"), m_dir.path());
    // 100 x 50 pixels; a PDF's 72 x 36 points and an SVG's 96 x 48 pixels are an inch wide.
    if (picture.endsWith(QLatin1String(".pdf")))
        writePicture(picture, 72, 36);
    else if (picture.endsWith(QLatin1String(".svg")))
        writePicture(picture, 96, 48);
    else
        writePicture(picture, 100, 50);
    FormFixture f;
    openDocument(f, folder() + QStringLiteral("/tarea.tex"),
                 article + QStringLiteral("\\usepackage{graphicx}\n") + body);
    f.dialogs.answerOpenFile(picture);
    // An empty cell turns into "keep the suggestion", which is not the same as typing an empty
    // text.
    f.dialogs.answerInputBox(width.isEmpty() ? std::nullopt : std::optional(width));
    f.dialogs.answerInputBox(height.isEmpty() ? std::nullopt : std::optional(height));
    QTest::keyClick(f.form->editor(), Qt::Key_H, Qt::ControlModifier); // the menu's key
    QCOMPARE(defaults(f.dialogs), suggested);
    // Only the first entry of the dialog's filter list is compared: the text up to the first ";;".
    QCOMPARE(f.dialogs.fileFilters.first().section(QStringLiteral(";;"), 0, 0),
             QStringLiteral("All (*.bmp *.wmf *.png *.jpg *.jpeg *.pdf *.svg)"));
    QCOMPARE(withCaret(f.form->editor()),
             article +
                 QStringLiteral("\\usepackage{graphicx}\n\\begin{document}\n"
                                "\\begin{center}\n\\includegraphics") +
                 included + QStringLiteral("\n\\end{center}|\n\\end{document}\n"));
}

void TestGraphicxWindow::viewerShowsEachKind_data()
{
    // A row gives the file on disk, the line that names it, and what the panel should show. An
    // empty third column means a damaged file, for which a note is expected and the size is not
    // looked at.
    QTest::addColumn<QString>("onDisk"); // in the document's folder
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown"); // the file the panel shows, "" for a note
    QTest::addColumn<QSize>("drawn");
    // A PNG or JPEG keeps its own 400 x 300 pixels, unlike the drawings below.
    QTest::newRow("png, no extension") << "img/foto.png"
                                       << "\\includegraphics[width=5cm]{img/foto}"
                                       << "img/foto.png" << QSize(400, 300);
    QTest::newRow("jpeg") << "img/foto.jpg"
                          << "\\includegraphics{img/foto.jpg}"
                          << "img/foto.jpg" << QSize(400, 300);
    // A drawing fills the box it is read for, the screen.
    QTest::newRow("svg, no extension") << "img/dibujo.svg"
                                       << "  \\includegraphics[width=5cm]{img/dibujo}"
                                       << "img/dibujo.svg" << QSize(1024, 768);
    // At 96 dpi, 400 points are 533 pixels and 300 points are 400. To fit 1024 x 768 the height
    // decides: 768 / 400 = 1.92, and 533 x 1.92 gives 1023.
    QTest::newRow("pdf") << "plano.pdf"
                         << "\\includegraphics[width=5cm]{plano.pdf}"
                         << "plano.pdf" << QSize(1023, 768); // 400 x 300 points: 533 x 400 pixels
    // The damaged files exist and are found, also by a name without extension; it is reading them
    // that fails.
    QTest::newRow("damaged png") << "roto.png"
                                 << "\\includegraphics{roto}"
                                 << "" << QSize();
    QTest::newRow("damaged pdf") << "roto.pdf"
                                 << "\\includegraphics{roto.pdf}"
                                 << "" << QSize();
    QTest::newRow("damaged svg") << "roto.svg"
                                 << "\\includegraphics{roto}"
                                 << "" << QSize();
}

void TestGraphicxWindow::viewerShowsEachKind()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(QSize, drawn);
    const QString path = folder() + u'/' + onDisk;
    // The same bytes are written under all three extensions. They start like a PDF but hold no
    // picture of any kind.
    if (shown.isEmpty())
        writeFile(path, "%PDF-1.4 esto no es una gráfica");
    else
        writePicture(path, 400, 300);
    FormFixture f;
    openDocument(f, folder() + QStringLiteral("/tarea.tex"),
                 QStringLiteral("Texto.\n") + line + QStringLiteral("|\nfin"));
    Editor *editor = f.form->editor();
    // The folded lines of a narrow window would make End and Down move by screen rows; without
    // wrapping they move by the document's lines.
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The caret is already at the end of the line. The key press stands for the user arriving
    // there, after which the panel has to be showing.
    QTest::keyClick(editor, Qt::Key_End);
    QWidget *panel = f.widget("picturePanel");
    QVERIFY(panel->isVisible());
    // The full path with the extension found on disk, even if the line left it out, and also when
    // the file cannot be read.
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(), path);
    if (shown.isEmpty()) {
        QCOMPARE(f.controller<GraphicsController>().panel().noteText(),
                 QStringLiteral("No se pudo leer la gráfica «%1».").arg(path));
    } else {
        QCOMPARE(f.controller<GraphicsController>().panel().noteText(), QString());
        // The label's pixmap is the picture as it was read, larger than the panel, so its size is
        // checked apart from the panel's.
        const QImage image = f.widget<QLabel>("pictureView")->pixmap().toImage();
        QCOMPARE(image.size(), drawn);
        QVERIFY(isRed(image.pixelColor(image.rect().center())));
        // In the picture's proportion in the panel 200 pixels wide.
        QCOMPARE(panel->width(), 200);
        // 200 x 300 / 400 = 150; a PDF drawn at 1023 x 768 rounds to the same height.
        QCOMPARE(panel->height(), 150);
    }
    // Off the line, the panel goes.
    QTest::keyClick(editor, Qt::Key_Down);
    // "fin" is the last line, so the caret is on it whether or not this second key moves it.
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(!panel->isVisible());
}

void TestGraphicxWindow::viewerMissingIncludedPicture()
{
    // Both a PNG and a PDF: a name without extension takes the PNG, tried first.
    writePicture(folder() + QStringLiteral("/doble.png"), 40, 30);
    writePicture(folder() + QStringLiteral("/doble.pdf"), 40, 30);
    FormFixture f;
    openDocument(f, folder() + QStringLiteral("/tarea.tex"),
                 QStringLiteral("\\includegraphics{nada}\n\\includegraphics{doble}|"));
    Editor *editor = f.form->editor();
    // Steps back over the closing brace, which leaves the caret inside the name on the second
    // line.
    QTest::keyClick(editor, Qt::Key_Left);
    QCOMPARE(f.controller<GraphicsController>().panel().viewedName(),
             folder() + QStringLiteral("/doble.png"));
    // A missing file is said in the status bar, never in a box that takes the keys.
    QVERIFY(f.widget("picturePanel")->isVisible());
    // Moves to the first line, whose picture does not exist, so the panel opened for the PNG must
    // be hidden again.
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_End);
    QVERIFY(!f.widget("picturePanel")->isVisible());
    QCOMPARE(f.form->workspace().noteText(), QStringLiteral("No encontré la gráfica «nada»."));
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome alone
    // Typing on inside the name: each name not there yet is only a note.
    QTest::keyClick(editor, Qt::Key_Left);
    // Typed just before the closing brace, which turns "nada" into "nadax". The Left after it
    // stays within the name, so the new one is looked up.
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Left);
    QCOMPARE(f.form->workspace().noteText(), QStringLiteral("No encontré la gráfica «nadax»."));
    QCOMPARE(f.dialogs.messages.size(), 1);
}

void TestGraphicxWindow::selectedIncludedPicture()
{
    writePicture(folder() + QStringLiteral("/img/dibujo.svg"), 200, 100);
    FormFixture f;
    // The ⟨ ⟩ mark the ends of the selection. There is text on both sides of it, so the command
    // has to go by what is selected.
    openDocument(f, folder() + QStringLiteral("/tarea.tex"),
                 QStringLiteral("ver ⟨\\includegraphics[width=5cm]{img/dibujo}⟩ aquí"));
    f.form->action(QStringLiteral("Grficaseleccionadasiesbmp1"))->trigger();
    QVERIFY(f.widget("picturePanel")->isVisible());
    QCOMPARE(f.controller<GraphicsController>().panel().noteText(), QString());
    // A 200 x 100 drawing is limited by the width of the 1024 x 768 box: 1024 x 100 / 200 = 512.
    QCOMPARE(f.widget<QLabel>("pictureView")->pixmap().size(), QSize(1024, 512));
}

// The libraries mapped into this process now, as the system lists them.
QByteArray mappedLibraries()
{
    // Where the system has no such file the result is empty, which the test below takes as its
    // reason to skip.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

void TestGraphicxWindow::popplerLoadedAtTheFirstPdf()
{
    if (mappedLibraries().isEmpty())
        QSKIP("this system lists no mapped libraries");
    FormFixture f;
    // Writing this PDF goes through Qt's own writer, so it does not bring Poppler in before the
    // check.
    writePicture(folder() + QStringLiteral("/plano.pdf"), 100, 100);
    openDocument(f, folder() + QStringLiteral("/tarea.tex"),
                 QStringLiteral("\\includegraphics{otra}\nx|"));
    // Started, a document open and a line without a PDF examined: Poppler is not loaded.
    QTest::keyClick(f.form->editor(), Qt::Key_Left);
    QVERIFY(!mappedLibraries().contains("libpoppler"));
    // The name has no extension, and plano.pdf is the only file that fits it, so looking at this
    // line has to read a PDF.
    setWithCaret(f.form->editor(), QStringLiteral("\\includegraphics{plano}|"));
    QTest::keyClick(f.form->editor(), Qt::Key_Left);
    // An empty note shows that the PDF was really read; only then does the library found next mean
    // anything.
    QCOMPARE(f.controller<GraphicsController>().panel().noteText(), QString());
    QVERIFY(mappedLibraries().contains("libpoppler"));
}

void TestGraphicxWindow::clipboardPictureAsPng()
{
    FormFixture f;
    // graphicx is already loaded in a list with another package, so the offer to add it does not
    // come up and no answer is queued for it.
    openDocument(f, folder() + QStringLiteral("/tarea.tex"),
                 article + QStringLiteral("\\usepackage{amsmath,graphicx}\n") + body);
    writePicture(folder() + QStringLiteral("/figura1.png"), 10, 10); // taken: the next one
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    f.dialogs.answerInputBox(std::nullopt); // the name suggested
    f.dialogs.answerInputBox(std::nullopt);
    f.dialogs.answerInputBox(std::nullopt);
    // Asks three things in turn, the file's name, the width and the height, and each suggestion is
    // kept.
    f.form->action(fromClipboard)->trigger();

    const QString saved = folder() + QStringLiteral("/figura2.png");
    QCOMPARE(f.dialogs.inputs.first().caption,
             QStringLiteral("Nombre para el archivo de esta gráfica"));
    // figura1.png exists, so the next free number is suggested, as a full path in the document's
    // folder. The size follows from 100 x 50 pixels.
    QCOMPARE(defaults(f.dialogs), saved + QStringLiteral(" 2.5 1.25"));
    QFile out(saved);
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The first bytes of a PNG file show the real format, which the extension alone would not. P
    // is no hexadecimal digit, so the \x89 escape ends before it.
    QCOMPARE(out.read(4), QByteArray("\x89PNG"));
    QCOMPARE(QImage(saved).size(), QSize(100, 50));
    // Nothing half-written is left beside it (the document's backup copy, written aside on
    // its own thread, is waited for).
    f.form->waitForBackups();
    // Hidden files must be asked for, since names that start with a dot are otherwise left out and
    // the list would be empty in any case.
    QCOMPARE(QDir(folder()).entryList({QStringLiteral(".*zembra*")}, QDir::Files | QDir::Hidden),
             QStringList());
    QVERIFY(f.form->editor()->toPlainText().contains(
        QStringLiteral("\\includegraphics[width=2.5cm]{figura2.png}")));
    // The one match is in the original package list; "\includegraphics" does not contain
    // "graphicx".
    QCOMPARE(f.form->editor()->toPlainText().count(QStringLiteral("graphicx")), 1);
    // The picture stays on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(100, 50));

    // A name typed without extension gets ".png"; one that exists is asked about.
    f.dialogs.answerInputBox(QStringLiteral("figura2"));
    // Refuses the replacement, so the insertion ends here and the document keeps its single
    // picture.
    f.dialogs.answerMessageDlg(false);
    f.form->action(fromClipboard)->trigger();
    QCOMPARE(f.dialogs.questions.last(),
             QStringLiteral("«%1» ya existe. ¿Desea reemplazarlo?").arg(saved));
    QCOMPARE(f.form->editor()->toPlainText().count(QStringLiteral("\\includegraphics")), 1);
}

void TestGraphicxWindow::clipboardNamesTheDocumentFirst()
{
    {
        // The inner block closes this window before the second one is made.
        FormFixture f;
        // The text goes straight into the new window's editor, with no file opened, so the
        // document has no name yet.
        setWithCaret(f.form->editor(), article + QStringLiteral("\\usepackage{graphicx}\n") + body);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(picture);
        const QString document = folder() + QStringLiteral("/nuevo.tex");
        // No helper has written here yet, so the folder for the document has to be made by hand.
        QVERIFY(QDir().mkpath(folder()));
        // This question comes before the three about the picture: its suggested name and the
        // relative name in the code both start from the document's folder.
        f.dialogs.answerSaveFile(document); // "Salvar" asks for the unnamed document's name
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerInputBox(std::nullopt);
        f.form->action(fromClipboard)->trigger();
        QCOMPARE(f.dialogs.fileTitles, QStringList{QStringLiteral("Salvar como")});
        QCOMPARE(f.form->workspace().currentFileName(), document);
        QVERIFY(QFileInfo::exists(document));
        QVERIFY(QFileInfo::exists(folder() + QStringLiteral("/figura1.png")));
        QVERIFY(f.form->editor()->toPlainText().contains(QStringLiteral("{figura1.png}")));
    }

    // Naming refused: nothing is saved or inserted.
    FormFixture g;
    // The blue picture is still on the clipboard, because init() runs between tests and not in the
    // middle of one.
    setWithCaret(g.form->editor(), article + QStringLiteral("\\usepackage{graphicx}\n") + body);
    g.dialogs.answerSaveFile(std::nullopt);
    g.form->action(fromClipboard)->trigger();
    QCOMPARE(g.form->editor()->toPlainText().count(QStringLiteral("\\includegraphics")), 0);
    // The command stops at the refused name, before it asks what to call the picture.
    QVERIFY(g.dialogs.inputs.isEmpty());
}

void TestGraphicxWindow::clipboardOffersThePackage_data()
{
    QTest::addColumn<bool>("yes");
    // With a yes, the package line and the picture both go in; with a no, nothing changes.
    QTest::newRow("added") << true;
    QTest::newRow("declined") << false;
}

void TestGraphicxWindow::clipboardOffersThePackage()
{
    QFETCH(bool, yes);
    FormFixture f;
    const QString before = article + body;
    openDocument(f, folder() + QStringLiteral("/tarea.tex"), before);
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    // Answers the offer of the package, which comes before the questions on name and size.
    f.dialogs.answerMessageDlg(yes);
    if (yes) {
        // A relative name in a folder that does not exist yet and without extension: it is taken
        // from the document's folder, img is created and ".png" is added.
        f.dialogs.answerInputBox(QStringLiteral("img/captura"));
        f.dialogs.answerInputBox(std::nullopt);
        f.dialogs.answerInputBox(std::nullopt);
    }
    f.form->action(fromClipboard)->trigger();
    QCOMPARE(f.dialogs.questions,
             QStringList{QStringLiteral(
                 "El documento no carga el paquete graphicx, que necesitan las gráficas PNG. "
                 "¿Desea añadir \\usepackage{graphicx} antes de \\begin{document} y guardar la "
                 "gráfica como PNG?")});
    // After a no, the document is as it was and not even the file's name has been asked.
    if (!yes) {
        QCOMPARE(withCaret(f.form->editor()), before);
        QVERIFY(f.dialogs.inputs.isEmpty());
        return;
    }
    // code is written for 5cm, but here the suggested width was kept, so the text is changed to
    // 2.5cm after the name has gone in.
    QCOMPARE(withCaret(f.form->editor()),
             article + QStringLiteral("\\usepackage{graphicx}\n\\begin{document}\n") +
                 code.arg(QStringLiteral("img/captura.png"))
                     .replace(QStringLiteral("5cm"), QStringLiteral("2.5cm")) +
                 QStringLiteral("|\n\\end{document}\n"));
    QCOMPARE(QImage(folder() + QStringLiteral("/img/captura.png")).size(), QSize(100, 50));
    // One undo must take away the package line together with the picture.
    f.controller<EditController>().undo();
    QCOMPARE(withCaret(f.form->editor()), before);
}

void TestGraphicxWindow::insertedPngIsCompiled()
{
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        QSKIP("pdflatex is not installed");
    const QString picture = folder() + QStringLiteral("/img/foto.png");
    writePicture(picture, 100, 50);
    FormFixture f;
    const QString document = folder() + QStringLiteral("/tarea.tex");
    // Has no graphicx line, so the compile can succeed only if the insertion adds one.
    openDocument(f, document,
                 article + QStringLiteral("\\begin{document}\nUna foto:\n|\n\\end{document}\n"));
    f.dialogs.answerOpenFile(picture);
    f.dialogs.answerInputBox(QStringLiteral("3"));
    f.dialogs.answerInputBox(std::nullopt);
    f.form->action(fromFile)->trigger();
    // pdflatex reads the file on disk, not the editor, so the inserted code has to be saved first.
    QVERIFY(f.controller<DocumentsController>().save());

    QProcess tex;
    // Lets TeX find img/foto.png by its relative name, and puts the log and the PDF beside the
    // document.
    tex.setWorkingDirectory(folder());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), f.home.path()); // TeX's caches in the test's home
    // TeX breaks the lines of its log at 79 characters by default, which could cut the picture's
    // name in two.
    env.insert(QStringLiteral("max_print_line"), QStringLiteral("10000"));
    tex.setProcessEnvironment(env);
    // nonstopmode keeps TeX from waiting for an answer at an error, and halt-on-error makes the
    // first error end the run with a non-zero exit code.
    tex.start(pdflatex, {QStringLiteral("-interaction=nonstopmode"),
                         QStringLiteral("-halt-on-error"), QStringLiteral("tarea.tex")});
    QVERIFY(tex.waitForFinished(120000));
    QFile log(folder() + QStringLiteral("/tarea.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Read before the exit code is checked, so that a failed compile can show the end of the log.
    QByteArray logText = log.readAll();
    QVERIFY2(tex.exitCode() == 0, logText.right(2000).constData());
    QVERIFY(QFileInfo(folder() + QStringLiteral("/tarea.pdf")).size() > 0);
    // Joins any lines that are still broken, so the pattern below can match across them.
    logText.replace('\n', QByteArray());
    // pdfTeX names each picture it puts on the page; a PNG it copies as it is gets a remark.
    static const QRegularExpression shipped(
        QStringLiteral(R"(<\./img/foto\.png( \(PNG copy\))?>)"));
    // Accepts "<./img/foto.png>" with or without " (PNG copy)" before the closing sign. A document
    // that compiled but left the picture out would fail here.
    QVERIFY2(shipped.match(QString::fromUtf8(logText)).hasMatch(), logText.right(2000).constData());
}

// Supplies main() with the application object that widgets and the clipboard need before a test
// starts.
QTEST_MAIN(TestGraphicxWindow)
#include "tst_graphicxwindow.moc"
