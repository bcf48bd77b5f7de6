// Pictures as TeX code, without a window: the kind of a name, the sizes, the numbers typed
// and written, the code, the clipboard picture's name, the picture a line or a selection
// names, and the batch file's text.

#include "graphics/graphics.h"

#include <QTest>

using graphics::Kind;

Q_DECLARE_METATYPE(graphics::Kind)

class TestGraphics : public QObject
{
    Q_OBJECT
private slots:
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
};

void TestGraphics::kindOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("bitmap") << "/f/casa.bmp" << Kind::Bitmap;
    QTest::newRow("upper-case bitmap") << "/F/FOTO.BMP" << Kind::Bitmap;
    QTest::newRow("metafile") << "/f/plano.Wmf" << Kind::Metafile;
    QTest::newRow("metafile in a folder named bmp") << "/bmp/plano.wmf" << Kind::Metafile;
    QTest::newRow("bitmap in a folder named wmf") << "/wmf/casa.bmp" << Kind::Bitmap;
    QTest::newRow("letters elsewhere, no extension") << "/f/bmpfoto" << Kind::Bitmap;
    QTest::newRow("neither") << "/f/foto.png" << Kind::None;
}

void TestGraphics::kindOfName()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QCOMPARE(graphics::kindOf(name), kind);
}

void TestGraphics::suggestedSizes()
{
    auto size = [](Kind k, int w, int h) {
        const graphics::Size s = graphics::suggestedSize(k, w, h);
        return std::pair(s.width, s.height);
    };
    QCOMPARE(size(Kind::Bitmap, 100, 50), std::pair(2.5, 1.25));
    QCOMPARE(size(Kind::Metafile, 100, 50), std::pair(2.0, 1.0));
    QCOMPARE(size(Kind::None, 100, 50), std::pair(2.0, 2.0));
    // Three decimals, halves to even: 0.0625 is 62.5 thousandths.
    QCOMPARE(size(Kind::Bitmap, 1, 3), std::pair(0.025, 0.075));
    QCOMPARE(graphics::threeDecimals(0.0625), 0.062);
    QCOMPARE(graphics::threeDecimals(0.0635), 0.064);
    QCOMPARE(graphics::threeDecimals(1.2345678), 1.235);
}

void TestGraphics::numbersTypedAndWritten()
{
    QCOMPARE(graphics::readNumber(QStringLiteral("2,5")), std::optional(2.5));
    QCOMPARE(graphics::readNumber(QStringLiteral(" 2.5 ")), std::optional(2.5));
    QCOMPARE(graphics::readNumber(QStringLiteral("5")), std::optional(5.0));
    QCOMPARE(graphics::readNumber(QStringLiteral("dos")), std::nullopt);
    QCOMPARE(graphics::readNumber(QString()), std::nullopt);
    QCOMPARE(graphics::readNumber(QStringLiteral("2,5,1")), std::nullopt);
    QCOMPARE(graphics::readNumber(QStringLiteral("inf")), std::nullopt);

    QCOMPARE(graphics::numberText(2.5), QStringLiteral("2.5"));
    QCOMPARE(graphics::numberText(2.0), QStringLiteral("2"));
    QCOMPARE(graphics::numberText(1.875), QStringLiteral("1.875"));
    // Fifteen significant digits hide the error of a division; TeX reads no exponent.
    QCOMPARE(graphics::numberText(0.1 + 0.2), QStringLiteral("0.3"));
    QCOMPARE(graphics::numberText(0.00001), QStringLiteral("0.00001"));
    QCOMPARE(graphics::numberText(1e16), QStringLiteral("10000000000000000"));

    // The height follows a new width; the suggested width again, or 0, leaves it.
    QCOMPARE(graphics::proportionalHeight(1.25, 2.5, 5.0), 2.5);
    QCOMPARE(graphics::proportionalHeight(1.25, 2.5, 2.5), 1.25);
    QCOMPARE(graphics::proportionalHeight(1.25, 2.5, 0.0), 1.25);
}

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
    const graphics::Code c =
        graphics::pictureCode(kind, 2.5, 1.875, QStringLiteral("C:\\Fotos\\casa.bmp"), centred);
    QCOMPARE(c.space, space);
    QCOMPARE(c.code, code);
    QCOMPARE(graphics::setupCommand(Kind::Bitmap), QStringLiteral("\\input{setbmp}"));
    QCOMPARE(graphics::setupCommand(Kind::Metafile), QStringLiteral("\\input{setwmf}"));
    QCOMPARE(graphics::setupCommand(Kind::None), QString());
}

void TestGraphics::clipboardPictureNames()
{
    const QDateTime at(QDate(2000, 12, 21), QTime(10, 15, 30));
    QCOMPARE(graphics::clipboardPictureSuggestion(QStringLiteral("/home/ana/tesis/cap1.tex"), at),
             QStringLiteral("/home/ana/tesis/21122000101530.bmp"));
    QCOMPARE(graphics::clipboardPictureSuggestion(QStringLiteral("Sin nombre 01"), at),
             QStringLiteral("21122000101530.bmp"));
    QCOMPARE(graphics::clipboardPictureName(QStringLiteral("foto")), QStringLiteral("foto.bmp"));
    QCOMPARE(graphics::clipboardPictureName(QStringLiteral("foto.BMP")),
             QStringLiteral("foto.BMP.bmp"));
    QCOMPARE(graphics::clipboardPictureName(QStringLiteral("a.bmp.old")),
             QStringLiteral("a.bmp.old"));
}

void TestGraphics::pictureNamedOnLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("centred bitmap") << "\\centerbmp{2.5cm}{1.875cm}{/home/ana/casa.bmp}"
                                    << "/home/ana/casa.bmp";
    QTest::newRow("special, text after the name ignored")
        << "\\par\\bigskip\\vspace{1cm}\\special{wmf:/f/plano.wmf x=2cm y=1cm}"
        << "/f/plano.wmf";
    QTest::newRow("drive letter, case kept") << "\\special{bmp:C:/Fotos/Casa.BMP x=2cm y=1cm}"
                                             << "C:/Fotos/Casa.BMP";
    QTest::newRow("blank in the name") << "\\centerbmp{2cm}{1cm}{/mis fotos/a b.bmp}"
                                       << "/mis fotos/a b.bmp";
    QTest::newRow("at the start of the line") << "/f/a.bmp y más"
                                              << "/f/a.bmp";
    QTest::newRow("first extension ends it") << "{/f/a.wmf.bmp}"
                                             << "/f/a.wmf";
    QTest::newRow("after a blank") << "ver /f/a.bmp"
                                   << "/f/a.bmp";
    QTest::newRow("web address: no drive letter") << "http://x.org/a.bmp"
                                                  << "//x.org/a.bmp";
    QTest::newRow("a fraction is no path") << "$a/b$ y casa.bmp"
                                           << "";
    QTest::newRow("no extension: nothing") << "\\input{/f/cap1} 1/2"
                                           << "";
    QTest::newRow("extension before the path only") << "a.bmp {/f/texto}"
                                                    << "";
    QTest::newRow("plain line") << "Sea $f$ continua."
                                << "";
}

void TestGraphics::pictureNamedOnLine()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QCOMPARE(graphics::pictureNameOnLine(line), name);
}

void TestGraphics::pictureNamedInSelection()
{
    QCOMPARE(graphics::pictureNameInSelection(QStringLiteral("\\centerbmp{2cm}{1cm}{c:/f/a.bmp}")),
             QStringLiteral("c:/f/a.bmp"));
    QCOMPARE(graphics::pictureNameInSelection(QStringLiteral("c:\\f\\a.bmp\n")),
             QStringLiteral("c:/f/a.bmp"));
}

void TestGraphics::batchFile()
{
    QCOMPARE(graphics::paintBatch(QStringLiteral("/datos/Zembra"), QStringLiteral("/f/mi 5%.bmp")),
             QStringLiteral("\"/datos/Zembra/mspaint.exe\" \"/f/mi 5%%.bmp\"\n"
                            "REM Debe copiar mspaint.exe en el directorio de Zembra\n"));
}

QTEST_APPLESS_MAIN(TestGraphics)
void TestGraphics::localNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("casedFrom");
    QTest::newRow("drive letter: under home") << "C:/Fotos/Casa.BMP"
                                              << "/home/Ana/Fotos/Casa.BMP" << 10;
    QTest::newRow("lower-case drive") << "d:/a.wmf"
                                      << "/home/Ana/a.wmf" << 10;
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
    for (const QString &home : {QStringLiteral("/home/Ana"), QStringLiteral("/home/Ana/")}) {
        const graphics::LocalName local = graphics::localPictureName(name, home);
        QCOMPARE(local.path, path);
        QCOMPARE(local.casedFrom, qsizetype(casedFrom));
    }
}

#include "tst_graphics.moc"
