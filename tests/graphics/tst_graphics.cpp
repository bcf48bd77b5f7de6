// Pictures as TeX code, without a window: the kind of a name, the sizes, the numbers typed
// and written, the code, the clipboard picture's name, the picture a line or a selection
// names, and the batch file's text.

#include "graphics/graphics.h"

#include <QSet>
#include <QTest>

using graphics::Kind;

// QTest looks up the type of a table column through QMetaType, so Kind is declared to it here for
// the tables that have a column of that type.
Q_DECLARE_METATYPE(graphics::Kind)

class TestGraphics : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs each private slot as a test, except one whose name ends in _data: that one fills
    // the table first, and the slot of the same name then runs once for each row.
    void kindOfName_data();
    void kindOfName();
    void suggestedSizes();
    void numbersTypedAndWritten();
    void code_data();
    void code();
    void clipboardPictureNames();
    void pictureNamedOnLine_data();
    void pictureNamedOnLine();
    void pictureNamedInSelection();
    void batchFile();
    void localNames_data();
    void localNames();
    void graphicxSizes();
    void graphicxLoaded_data();
    void graphicxLoaded();
    void beginDocument_data();
    void beginDocument();
    void graphicxPaths_data();
    void graphicxPaths();
    void includeGraphicsCode();
    void figureNames();
    void includedNames_data();
    void includedNames();
    void candidates_data();
    void candidates();
};

// The rows with a folder called bmp or wmf hold the rule that an extension decides before the rest
// of the path does. A plain search for the letters would take "/bmp/plano.wmf" for a bitmap.
void TestGraphics::kindOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("bitmap") << "/f/casa.bmp" << Kind::Bitmap;
    QTest::newRow("upper-case bitmap") << "/F/FOTO.BMP" << Kind::Bitmap;
    QTest::newRow("metafile") << "/f/plano.Wmf" << Kind::Metafile;
    QTest::newRow("metafile in a folder named bmp") << "/bmp/plano.wmf" << Kind::Metafile;
    QTest::newRow("bitmap in a folder named wmf") << "/wmf/casa.bmp" << Kind::Bitmap;
    // With no extension to go by, the letters "bmp" elsewhere in the name are enough: "bmpfoto" is
    // a bitmap. "foto.gif" in the next row has neither and gives None.
    QTest::newRow("letters elsewhere, no extension") << "/f/bmpfoto" << Kind::Bitmap;
    QTest::newRow("neither") << "/f/foto.gif" << Kind::None;
    QTest::newRow("png") << "/f/foto.PNG" << Kind::Png;
    QTest::newRow("jpg") << "/f/foto.jpg" << Kind::Jpeg;
    QTest::newRow("jpeg") << "/f/foto.Jpeg" << Kind::Jpeg;
    QTest::newRow("pdf") << "/f/plano.pdf" << Kind::Pdf;
    QTest::newRow("svg") << "/f/dibujo.svg" << Kind::Svg;
    QTest::newRow("png in a folder named bmp") << "/bmp/foto.png" << Kind::Png;
}

void TestGraphics::kindOfName()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QCOMPARE(graphics::kindOf(name), kind);
}

void TestGraphics::suggestedSizes()
{
    // The lambda turns a Size into a std::pair so that one QCOMPARE checks both measures. Pairs
    // are compared with their own ==, without the tolerance QCOMPARE gives to plain doubles, so
    // the rounding to three decimals must be exact.
    auto size = [](Kind k, int w, int h) {
        const graphics::Size s = graphics::suggestedSize(k, w, h);
        return std::pair(s.width, s.height);
    };
    // A bitmap counts 40 pixels to the centimetre: 100 / 40 = 2.5 and 50 / 40 = 1.25. A metafile
    // counts 50: 100 / 50 = 2 and 50 / 50 = 1.
    QCOMPARE(size(Kind::Bitmap, 100, 50), std::pair(2.5, 1.25));
    QCOMPARE(size(Kind::Metafile, 100, 50), std::pair(2.0, 1.0));
    // For a file of neither kind the pixels play no part: 100 x 50 still gives the square 2 x 2.
    QCOMPARE(size(Kind::None, 100, 50), std::pair(2.0, 2.0));
    // Three decimals, halves to even: 0.0625 is 62.5 thousandths.
    QCOMPARE(size(Kind::Bitmap, 1, 3), std::pair(0.025, 0.075));
    QCOMPARE(graphics::threeDecimals(0.0625), 0.062);
    // 63.5 thousandths lies between 63 and 64 and goes to the even one, 64, so this half rises
    // where the one above falls.
    QCOMPARE(graphics::threeDecimals(0.0635), 0.064);
    QCOMPARE(graphics::threeDecimals(1.2345678), 1.235);
}

// Covers the way in and the way out: readNumber takes what a user types and gives nullopt for what
// is no number, and numberText writes a form TeX can read back.
void TestGraphics::numbersTypedAndWritten()
{
    // A comma counts as the decimal point, and blanks around the number are dropped. An empty text
    // is no number, rather than 0.
    QCOMPARE(graphics::readNumber(QStringLiteral("2,5")), std::optional(2.5));
    QCOMPARE(graphics::readNumber(QStringLiteral(" 2.5 ")), std::optional(2.5));
    QCOMPARE(graphics::readNumber(QStringLiteral("5")), std::optional(5.0));
    QCOMPARE(graphics::readNumber(QStringLiteral("dos")), std::nullopt);
    QCOMPARE(graphics::readNumber(QString()), std::nullopt);
    // With both commas read as points this would be "2.5.1", so it is refused whole instead of
    // being cut to 2.5.
    QCOMPARE(graphics::readNumber(QStringLiteral("2,5,1")), std::nullopt);
    QCOMPARE(graphics::readNumber(QStringLiteral("inf")), std::nullopt);

    // Zeros at the end are left out, and the point goes with them when nothing follows it: 2.0 is
    // written "2".
    QCOMPARE(graphics::numberText(2.5), QStringLiteral("2.5"));
    QCOMPARE(graphics::numberText(2.0), QStringLiteral("2"));
    QCOMPARE(graphics::numberText(1.875), QStringLiteral("1.875"));
    // Fifteen significant digits hide the error of a division; TeX reads no exponent.
    QCOMPARE(graphics::numberText(0.1 + 0.2), QStringLiteral("0.3"));
    // The plain %g form would give 1e-05 here and 1e+16 on the next line; both must come out as
    // digits alone.
    QCOMPARE(graphics::numberText(0.00001), QStringLiteral("0.00001"));
    QCOMPARE(graphics::numberText(1e16), QStringLiteral("10000000000000000"));

    // The height follows a new width; the suggested width again, or 0, leaves it.
    QCOMPARE(graphics::proportionalHeight(1.25, 2.5, 5.0), 2.5);
    // The arguments are the suggested height, the suggested width and the width chosen. In the
    // case above, 1.25 x 5 / 2.5 = 2.5; with the same width the factor is 1. A width of 0 would
    // give a height of 0, so the suggestion stays.
    QCOMPARE(graphics::proportionalHeight(1.25, 2.5, 2.5), 1.25);
    QCOMPARE(graphics::proportionalHeight(1.25, 2.5, 0.0), 1.25);
}

// Each row gives both halves of the result. Centred, the command holds both measures and the space
// is empty; not centred, the space reserves the picture's height with \vspace and the \special
// draws into it.
void TestGraphics::code_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("code");
    const QString path = QStringLiteral("C:\\Fotos\\casa.bmp");
    QTest::newRow("bitmap centred") << Kind::Bitmap << true << ""
                                    << "\\centerbmp{2.5cm}{1.875cm}{C:/Fotos/casa.bmp}";
    QTest::newRow("bitmap not centred")
        << Kind::Bitmap << false << "\\par\\bigskip\\vspace{1.875cm}"
        << "\\special{bmp:C:/Fotos/casa.bmp x=2.5cm y=1.875cm}";
    QTest::newRow("metafile centred") << Kind::Metafile << true << ""
                                      << "\\centerwmf{2.5cm}{1.875cm}{C:/Fotos/casa.bmp}";
    QTest::newRow("metafile not centred")
        << Kind::Metafile << false << "\\par\\bigskip\\vspace{1.875cm}"
        << "\\special{wmf:C:/Fotos/casa.bmp x=2.5cm y=1.875cm}";
    // Without a kind there is no command to wrap the name in, so the code is the bare path, though
    // the space is still reserved.
    QTest::newRow("neither kind: the path itself")
        << Kind::None << false << "\\par\\bigskip\\vspace{1.875cm}"
        << "C:/Fotos/casa.bmp";
}

void TestGraphics::code()
{
    QFETCH(Kind, kind);
    QFETCH(bool, centred);
    QFETCH(QString, space);
    QFETCH(QString, code);
    // The path goes in with backslashes and must come out with slashes, because in TeX a backslash
    // starts a command: "\Fotos" would be read as one.
    const graphics::Code c =
        graphics::pictureCode(kind, 2.5, 1.875, QStringLiteral("C:\\Fotos\\casa.bmp"), centred);
    QCOMPARE(c.space, space);
    QCOMPARE(c.code, code);
    // These three do not depend on the row. The first two commands load the macros for \centerbmp
    // and \centerwmf; a kind without such macros gives an empty string, which means there is
    // nothing to add.
    QCOMPARE(graphics::setupCommand(Kind::Bitmap), QStringLiteral("\\input{setbmp}"));
    QCOMPARE(graphics::setupCommand(Kind::Metafile), QStringLiteral("\\input{setwmf}"));
    QCOMPARE(graphics::setupCommand(Kind::None), QString());
}

void TestGraphics::clipboardPictureNames()
{
    // A fixed moment makes the name predictable: day 21, month 12, year 2000, then 10, 15 and 30
    // give 21122000101530.
    const QDateTime at(QDate(2000, 12, 21), QTime(10, 15, 30));
    QCOMPARE(graphics::clipboardPictureSuggestion(QStringLiteral("/home/ana/tesis/cap1.tex"), at),
             QStringLiteral("/home/ana/tesis/21122000101530.bmp"));
    // An unnamed document has no folder, so the suggestion is the file name alone, with no slash
    // before it.
    QCOMPARE(graphics::clipboardPictureSuggestion(QStringLiteral("Sin nombre 01"), at),
             QStringLiteral("21122000101530.bmp"));
    QCOMPARE(graphics::clipboardPictureName(QStringLiteral("foto")), QStringLiteral("foto.bmp"));
    // The test for ".bmp" respects case, so "foto.BMP" gets a second extension.
    QCOMPARE(graphics::clipboardPictureName(QStringLiteral("foto.BMP")),
             QStringLiteral("foto.BMP.bmp"));
    // ".bmp" counts wherever it stands in the name, not just at its end, so nothing is added here.
    QCOMPARE(graphics::clipboardPictureName(QStringLiteral("a.bmp.old")),
             QStringLiteral("a.bmp.old"));
}

// The rows fix where a name starts and where it ends. It starts at a slash, or at a drive letter
// before one, that opens a path; it ends with the first .bmp or .wmf after that. An empty result
// means that the line names no picture.
void TestGraphics::pictureNamedOnLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("centred bitmap") << "\\centerbmp{2.5cm}{1.875cm}{/home/ana/casa.bmp}"
                                    << "/home/ana/casa.bmp";
    QTest::newRow("special, text after the name ignored")
        << "\\par\\bigskip\\vspace{1cm}\\special{wmf:/f/plano.wmf x=2cm y=1cm}"
        << "/f/plano.wmf";
    // The extension is matched in any case, but the name is returned as written, since case
    // matters on many file systems.
    QTest::newRow("drive letter, case kept") << "\\special{bmp:C:/Fotos/Casa.BMP x=2cm y=1cm}"
                                             << "C:/Fotos/Casa.BMP";
    // A blank does not end a name; the extension does. This is also why " x=2cm" after the name in
    // a \special is left out.
    QTest::newRow("blank in the name") << "\\centerbmp{2cm}{1cm}{/mis fotos/a b.bmp}"
                                       << "/mis fotos/a b.bmp";
    QTest::newRow("at the start of the line") << "/f/a.bmp y más"
                                              << "/f/a.bmp";
    QTest::newRow("first extension ends it") << "{/f/a.wmf.bmp}"
                                             << "/f/a.wmf";
    QTest::newRow("after a blank") << "ver /f/a.bmp"
                                   << "/f/a.bmp";
    // The "p" before the colon belongs to a longer word, so it is not taken for a drive letter,
    // and the name begins at the first slash.
    QTest::newRow("web address: no drive letter") << "http://x.org/a.bmp"
                                                  << "//x.org/a.bmp";
    // The slash in a/b follows a letter, so it opens no path, and "casa.bmp" has no slash of its
    // own.
    QTest::newRow("a fraction is no path") << "$a/b$ y casa.bmp"
                                           << "";
    QTest::newRow("no extension: nothing") << "\\input{/f/cap1} 1/2"
                                           << "";
    // The search for an extension runs forward from where the path starts, so the ".bmp" before it
    // cannot end it.
    QTest::newRow("extension before the path only") << "a.bmp {/f/texto}"
                                                    << "";
    QTest::newRow("plain line") << "Sea $f$ continua."
                                << "";
    // The ".2" of the folder is passed over: a dot ends nothing unless bmp or wmf follows it.
    QTest::newRow("mixed case, a dot before it") << "{/f/v1.2/a.Wmf}"
                                                 << "/f/v1.2/a.Wmf";
    QTest::newRow("cut short at the end") << "{/f/a.bm"
                                          << "";
}

void TestGraphics::pictureNamedOnLine()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QCOMPARE(graphics::pictureNameOnLine(line), name);
}

// A selection may be a whole command or just a path. In the second case the backslashes become
// slashes and the line break selected along with the name is dropped.
void TestGraphics::pictureNamedInSelection()
{
    QCOMPARE(graphics::pictureNameInSelection(QStringLiteral("\\centerbmp{2cm}{1cm}{c:/f/a.bmp}")),
             QStringLiteral("c:/f/a.bmp"));
    QCOMPARE(graphics::pictureNameInSelection(QStringLiteral("c:\\f\\a.bmp\n")),
             QStringLiteral("c:/f/a.bmp"));
}

void TestGraphics::batchFile()
{
    // In a batch file a lone % introduces a parameter or a variable, so the one in the name is
    // doubled. The quotes keep "mi 5%%.bmp" together as one argument in spite of its blank.
    QCOMPARE(graphics::paintBatch(QStringLiteral("/datos/Zembra"), QStringLiteral("/f/mi 5%.bmp")),
             QStringLiteral("\"/datos/Zembra/mspaint.exe\" \"/f/mi 5%%.bmp\"\n"
                            "REM Debe copiar mspaint.exe en el directorio de Zembra\n"));
}

// This main makes no application object, as the functions under test need neither an event loop
// nor a screen. It needs just the class declared above, so the test bodies may go on after it.
QTEST_APPLESS_MAIN(TestGraphics)
void TestGraphics::localNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("casedFrom");
    // casedFrom is the index where the picture's own part of the path begins. "/home/Ana/" has 10
    // characters, so the index is 10 and the capital of "Ana" lies before it, in the part that is
    // not the picture's to change.
    QTest::newRow("drive letter: under home") << "C:/Fotos/Casa.BMP"
                                              << "/home/Ana/Fotos/Casa.BMP" << 10;
    QTest::newRow("lower-case drive") << "d:/a.wmf"
                                      << "/home/Ana/a.wmf" << 10;
    // A name that is not a drive letter, colon and slash at its very start comes back unchanged,
    // with index 0.
    QTest::newRow("a path of this system") << "/tmp/C:/a.bmp"
                                           << "/tmp/C:/a.bmp" << 0;
    QTest::newRow("no slash after the colon") << "C:a.bmp"
                                              << "C:a.bmp" << 0;
    QTest::newRow("two letters") << "CD:/a.bmp"
                                 << "CD:/a.bmp" << 0;
}

void TestGraphics::localNames()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(int, casedFrom);
    // The home folder may come with or without its closing slash; both must give the same path and
    // the same index, with no doubled slash.
    for (const QString &home : {QStringLiteral("/home/Ana"), QStringLiteral("/home/Ana/")}) {
        const graphics::LocalName local = graphics::localPictureName(name, home);
        QCOMPARE(local.path, path);
        // The table holds an int, and QCOMPARE wants the same type on both sides, hence the
        // conversion.
        QCOMPARE(local.casedFrom, qsizetype(casedFrom));
    }
}

void TestGraphics::graphicxSizes()
{
    auto size = [](Kind k, int w, int h) {
        const graphics::Size s = graphics::suggestedSize(k, w, h);
        return std::pair(s.width, s.height);
    };
    // PNG and JPEG as bitmaps; PDF and SVG at their own size, 96 pixels an inch.
    QCOMPARE(size(Kind::Png, 100, 50), std::pair(2.5, 1.25));
    QCOMPARE(size(Kind::Jpeg, 100, 50), std::pair(2.5, 1.25));
    QCOMPARE(size(Kind::Svg, 96, 48), std::pair(2.54, 1.27));
    // 794 x 2.54 / 96 = 21.0079 and 1123 x 2.54 / 96 = 29.7127, which round to three decimals as
    // shown.
    QCOMPARE(size(Kind::Pdf, 794, 1123), std::pair(21.008, 29.713)); // A4 at 96 dpi
    // PNG needs no \input line of its own; whether graphicx is loaded is a separate question,
    // answered by loadsGraphicx.
    QVERIFY(graphics::setupCommand(Kind::Png).isEmpty());
    // The two loops together put the seven kinds used in this file on one side or the other.
    for (Kind k : {Kind::Png, Kind::Jpeg, Kind::Pdf, Kind::Svg})
        QVERIFY(graphics::isGraphicxKind(k));
    for (Kind k : {Kind::None, Kind::Bitmap, Kind::Metafile})
        QVERIFY(!graphics::isGraphicxKind(k));
}

// The rows ask for a reading of the text rather than a search for one fixed string: options,
// blanks, lists and line breaks may stand between the command and the package's name.
void TestGraphics::graphicxLoaded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loads");
    QTest::newRow("plain") << "\\documentclass{article}\n\\usepackage{graphicx}\n" << true;
    QTest::newRow("options") << "\\usepackage[draft]{graphicx}" << true;
    QTest::newRow("blanks") << "\\usepackage [final] { graphicx }" << true;
    QTest::newRow("in a list") << "\\usepackage{amsmath,graphicx}" << true;
    QTest::newRow("in a list with blanks") << "\\usepackage{amsmath, graphicx ,xcolor}" << true;
    QTest::newRow("over two lines") << "\\usepackage{amsmath,\n  graphicx}" << true;
    QTest::newRow("RequirePackage") << "\\RequirePackage{graphicx}" << true;
    QTest::newRow("absent") << "\\usepackage{amsmath}\n\\begin{document}" << false;
    // The name must match whole: "graphics" is too short and "graphicxbox" too long, though each
    // shares its beginning with graphicx.
    QTest::newRow("graphics is another package") << "\\usepackage{graphics}" << false;
    QTest::newRow("a longer name") << "\\usepackage{graphicxbox}" << false;
    QTest::newRow("commented") << "% \\usepackage{graphicx}\n" << false;
    QTest::newRow("after an escaped percent") << "50\\% \\usepackage{graphicx}" << true;
    // The first % is escaped and prints as a percent sign; the second is not, so it starts a
    // comment that hides the command. The row above has just the escaped one.
    QTest::newRow("commented after an escaped percent") << "50\\%% \\usepackage{graphicx}" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGraphics::graphicxLoaded()
{
    QFETCH(QString, text);
    QFETCH(bool, loads);
    QCOMPARE(graphics::loadsGraphicx(text), loads);
}

void TestGraphics::beginDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    // "\documentclass{article}" has 23 characters and the line break is the 24th, so the command
    // begins at index 24.
    QTest::newRow("document") << "\\documentclass{article}\n\\begin{document}\nx" << 24;
    // The commented line has 17 characters and a line break, so the first command that counts is
    // at 18. The result is an index into the whole text, not into its line.
    QTest::newRow("after a commented one") << "%\\begin{document}\n\\begin{document}" << 18;
    // -1 stands for a text without the command, such as a chapter that a main document reads in.
    QTest::newRow("a part") << "\\section{Uno}\nTexto." << -1;
    QTest::newRow("another environment") << "\\begin{center}\\end{center}" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestGraphics::beginDocument()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QCOMPARE(graphics::beginDocumentAt(text), qsizetype(at));
}

void TestGraphics::graphicxPaths_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("beside") << "/d/tesis/foto.png"
                            << "/d/tesis"
                            << "foto.png";
    QTest::newRow("below") << "/d/tesis/img/foto.jpg"
                           << "/d/tesis"
                           << "img/foto.jpg";
    QTest::newRow("spaces and accents") << "/d/Mis cosas/Año 2º/img/ñu.png"
                                        << "/d/Mis cosas/Año 2º"
                                        << "img/ñu.png";
    QTest::newRow("folder with a trailing slash") << "/d/tesis/img/a.pdf"
                                                  << "/d/tesis/"
                                                  << "img/a.pdf";
    QTest::newRow("above: absolute") << "/d/foto.png"
                                     << "/d/tesis"
                                     << "/d/foto.png";
    // "/d/tesis" is a prefix of "/d/tesis2" as text but not as a folder, so the comparison must
    // include the slash after the name.
    QTest::newRow("a sibling sharing the prefix") << "/d/tesis2/foto.png"
                                                  << "/d/tesis"
                                                  << "/d/tesis2/foto.png";
    // Without a document folder there is nothing to be relative to, so the path stays absolute.
    QTest::newRow("no document folder") << "/d/tesis/foto.png"
                                        << ""
                                        << "/d/tesis/foto.png";
    // graphicx cannot read SVG itself. A name without extension lets LaTeX look for a file of that
    // name in a format it does read, such as a PDF.
    QTest::newRow("svg without its extension") << "/d/tesis/img/dibujo.svg"
                                               << "/d/tesis"
                                               << "img/dibujo";
    QTest::newRow("absolute svg without its extension") << "/otra/dibujo.SVG"
                                                        << "/d/tesis"
                                                        << "/otra/dibujo";
    // The path is cleaned before it is compared with the folder: "./" goes away and "img/../img"
    // becomes "img".
    QTest::newRow("dots cleaned") << "/d/tesis/./img/../img/foto.png"
                                  << "/d/tesis"
                                  << "img/foto.png";
}

void TestGraphics::graphicxPaths()
{
    QFETCH(QString, picture);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QCOMPARE(graphics::graphicxPath(picture, folder), name);
}

void TestGraphics::includeGraphicsCode()
{
    // Without a height just the width is written, and LaTeX then keeps the picture's proportion.
    // With both, as below, the picture takes exactly those measures.
    QCOMPARE(graphics::includeGraphicsCode(5, std::nullopt, QStringLiteral("img/foto.png")),
             QStringLiteral("\\begin{center}\n\\includegraphics[width=5cm]{img/foto.png}\n"
                            "\\end{center}"));
    QCOMPARE(graphics::includeGraphicsCode(2.5, 1.75, QStringLiteral("a")),
             QStringLiteral("\\begin{center}\n\\includegraphics[width=2.5cm,height=1.75cm]{a}\n"
                            "\\end{center}"));
}

void TestGraphics::figureNames()
{
    QSet<QString> taken;
    // The lambda holds the set by reference, so names added to it later count in the second call
    // without touching any file.
    auto exists = [&taken](const QString &p) { return taken.contains(p); };
    QCOMPARE(graphics::nextFigureName(QStringLiteral("/d/t"), exists),
             QStringLiteral("/d/t/figura1.png"));
    taken << QStringLiteral("/d/t/figura1.png") << QStringLiteral("/d/t/figura2.png")
          << QStringLiteral("/d/t/figura4.png");
    // The first free number wins, not the one after the highest: 1, 2 and 4 are taken, so 3 is
    // given. The folder's closing slash must not be doubled, or no name would match those in the
    // set.
    QCOMPARE(graphics::nextFigureName(QStringLiteral("/d/t/"), exists),
             QStringLiteral("/d/t/figura3.png"));
}

void TestGraphics::includedNames_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "\\includegraphics{img/foto}"
                           << "img/foto";
    QTest::newRow("options") << "  \\includegraphics[width=5cm]{img/foto.png} % pie"
                             << "img/foto.png";
    // The star and both bracketed options are skipped before the name is read.
    QTest::newRow("starred, two options") << "\\includegraphics*[0,0][5,5]{a.pdf}"
                                          << "a.pdf";
    QTest::newRow("spaces in the name") << "\\includegraphics{Año 2/ñu}"
                                        << "Año 2/ñu";
    // While the name is still being typed there is no closing brace, and half a name must not be
    // looked up.
    QTest::newRow("not closed yet") << "\\includegraphics[width=5cm]{img/fo"
                                    << "";
    QTest::newRow("commented") << "% \\includegraphics{img/foto}"
                               << "";
    QTest::newRow("another command") << "\\input{img/foto}"
                                     << "";
}

void TestGraphics::includedNames()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QCOMPARE(graphics::includedPictureName(line), name);
}

void TestGraphics::candidates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    // The order is part of the result, as QCOMPARE compares the lists item by item: png, jpg,
    // jpeg, pdf, svg.
    QTest::newRow("no extension") << "img/foto"
                                  << QStringList{"img/foto.png", "img/foto.jpg", "img/foto.jpeg",
                                                 "img/foto.pdf", "img/foto.svg"};
    // A known extension, in any case, settles the name, and no other file is tried.
    QTest::newRow("known extension") << "img/foto.JPG" << QStringList{"img/foto.JPG"};
    QTest::newRow("a dot in a folder is no extension")
        << "v1.2/foto"
        << QStringList{"v1.2/foto.png", "v1.2/foto.jpg", "v1.2/foto.jpeg", "v1.2/foto.pdf",
                       "v1.2/foto.svg"};
    // ".final" is no picture extension and may belong to the name itself, so the name is tried
    // first as it stands and then with each extension added.
    QTest::newRow("another extension")
        << "foto.final" << QStringList{"foto.final",      "foto.final.png", "foto.final.jpg",
                                       "foto.final.jpeg", "foto.final.pdf", "foto.final.svg"};
}

void TestGraphics::candidates()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QCOMPARE(graphics::graphicxCandidates(name), files);
}

#include "tst_graphics.moc"
