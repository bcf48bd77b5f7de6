// The toolbar's and the symbol column's pictures: the icon theme's names, the theme's picture
// first and the drawn one where the theme lacks it, and drawn pictures that stay visible on a
// light and on a dark palette.

#include "app/ui/icons.h"
#include "app/ui/symbolglyphs.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using icons::Tool;

// Lets Tool travel in a QVariant, which addColumn<Tool> and QFETCH need. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(icons::Tool)

namespace {

// Builds a palette with one background and one ink, set alike in all three colour groups, so a
// picture drawn for a disabled or inactive state meets the same two colours. Roles not set here
// keep the default palette's colours.
QPalette paletteOf(const QColor &window, const QColor &text)
{
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::Base, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Text, text);
    }
    return p;
}

// Greys far enough apart for contrastingPixels(): 30 against 238 on the dark palette and 239
// against 16 on the light one, where a difference of 96 is enough to count.
const QColor darkBack(0x1e, 0x1e, 0x1e), lightText(0xee, 0xee, 0xee);
const QColor lightBack(0xef, 0xef, 0xef), darkText(0x10, 0x10, 0x10);

// Sets the application's palette until destroyed.
struct PaletteScope
{
    // The old palette is read in the initialiser, before the body replaces it. The destructor puts
    // it back even when a failed check returns early from the test.
    explicit PaletteScope(const QPalette &p) : before(QApplication::palette())
    {
        QApplication::setPalette(p);
    }
    ~PaletteScope() { QApplication::setPalette(before); }
    QPalette before;
};

// The icon at size as it shows on a background of the given colour.
QImage shownOn(const QIcon &icon, QSize size, const QColor &background)
{
    // The opaque fill comes first and the icon is blended over it, so transparent parts show the
    // background and soft edges become mixtures of ink and background.
    QImage out(size, QImage::Format_ARGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawPixmap(0, 0, icon.pixmap(size));
    p.end();
    return out;
}

// The pixels whose brightness stands apart from the background's.
int contrastingPixels(const QImage &image, const QColor &background)
{
    // Compares grey levels and ignores hue. On the dark background, grey 30, a pixel counts from
    // level 126 up; on the light one, grey 239, from 143 down.
    const int back = qGray(background.rgb());
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qGray(image.pixel(x, y)) - back) >= 96)
                ++n;
        }
    }
    return n;
}

// The pixels close to colour.
int pixelsNear(const QImage &image, const QColor &colour)
{
    // Adds up the differences of the three channels and allows 48 in total. Near 0xeeeeee, the
    // grey 0xdedede still counts (3 × 16 = 48) but 0xdddddd does not (51), so pale edge pixels are
    // left out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                    qAbs(c.blue() - colour.blue()) <=
                48)
                ++n;
        }
    }
    return n;
}

// Leaves out Tool::App: drawnPicturesStandOut_data() names its rows by theme name, and that tool's
// is empty.
const Tool everyTool[] = {Tool::New,         Tool::Open,       Tool::Save, Tool::SaveAs,
                          Tool::Print,       Tool::PrintSetup, Tool::Undo, Tool::Cut,
                          Tool::Copy,        Tool::Paste,      Tool::Exit, Tool::AlignLeft,
                          Tool::AlignCenter, Tool::AlignRight};

// A theme of one picture, document-new, plain red, in a temporary folder made the only place
// icon themes are looked for while it lives.
struct OnePictureTheme
{
    // The application's four icon theme settings are saved in the initialisers, before the body
    // changes any of them, for the destructor to restore.
    OnePictureTheme()
        : paths(QIcon::themeSearchPaths()), fallbackPaths(QIcon::fallbackSearchPaths()),
          name(QIcon::themeName()), fallbackName(QIcon::fallbackThemeName())
    {
        const QString root = dir.path() + QStringLiteral("/prueba");
        QDir().mkpath(root + QStringLiteral("/16x16/actions"));
        QFile index(root + QStringLiteral("/index.theme"));
        if (!index.open(QIODevice::WriteOnly))
            qFatal("cannot write the theme's index");
        // Declares a single fixed-size folder of 16 pixel pictures, so a 16×16 request gets the
        // red square without scaling.
        index.write("[Icon Theme]\nName=prueba\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
        // Closing flushes the index to disk, so the file is complete before the theme is selected
        // below.
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        if (!red.save(root + QStringLiteral("/16x16/actions/document-new.png")))
            qFatal("cannot write the theme's picture");
        // The theme is selected only once its files exist. The fallback paths are emptied and the
        // fallback theme is this same one, so a name missing here, such as edit-cut, is not filled
        // in from the machine's own themes.
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName(QStringLiteral("prueba"));
        QIcon::setThemeName(QStringLiteral("prueba"));
    }
    // This body runs before the members are destroyed, so Qt has its former search paths back
    // before QTemporaryDir deletes the folder.
    ~OnePictureTheme()
    {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackSearchPaths(fallbackPaths);
        QIcon::setFallbackThemeName(fallbackName);
        QIcon::setThemeName(name);
    }
    QTemporaryDir dir;
    QStringList paths, fallbackPaths;
    QString name, fallbackName;
};

} // namespace

// Qt Test runs the slots in the order declared, and one ending in _data supplies the rows for its
// namesake. Palette, icon theme and outline source are application-wide, so a test that changes
// one must set it back before it returns, failed checks included.
class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    void themeNames_data();
    void themeNames();
    void themePictureFirstDrawnOtherwise();
    void drawnPicturesStandOut_data();
    void drawnPicturesStandOut();
    void inkFollowsThePalette();
    void shippedOutlinesAreTheFontsOwn();
    void shippedOutlinesDrawWhatTheFontDraws_data();
    void shippedOutlinesDrawWhatTheFontDraws();
};

void TestIcons::themeNames_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QString>("name");
    QTest::newRow("Nuevo") << Tool::New << u"document-new"_qs;
    QTest::newRow("Abrir") << Tool::Open << u"document-open"_qs;
    QTest::newRow("Salvar") << Tool::Save << u"document-save"_qs;
    QTest::newRow("Salvar como") << Tool::SaveAs << u"document-save-as"_qs;
    QTest::newRow("Imprimir") << Tool::Print << u"document-print"_qs;
    QTest::newRow("Configurar impresora") << Tool::PrintSetup << u"document-page-setup"_qs;
    QTest::newRow("Deshacer") << Tool::Undo << u"edit-undo"_qs;
    QTest::newRow("Cortar") << Tool::Cut << u"edit-cut"_qs;
    QTest::newRow("Copiar") << Tool::Copy << u"edit-copy"_qs;
    QTest::newRow("Pegar") << Tool::Paste << u"edit-paste"_qs;
    QTest::newRow("Salir") << Tool::Exit << u"application-exit"_qs;
    QTest::newRow("izquierda") << Tool::AlignLeft << u"format-justify-left"_qs;
    QTest::newRow("centro") << Tool::AlignCenter << u"format-justify-center"_qs;
    QTest::newRow("derecha") << Tool::AlignRight << u"format-justify-right"_qs;
    // An empty expected name means that no theme picture is to be looked up for this tool.
    QTest::newRow("el programa, siempre dibujado") << Tool::App << QString();
}

void TestIcons::themeNames()
{
    QFETCH(Tool, tool);
    QFETCH(QString, name);
    QCOMPARE(icons::themeName(tool), name);
    // Every tool has its drawn picture, whatever the theme.
    QVERIFY(!icons::drawn(tool).isNull());
    // A QIcon that is not null can still yield no pixmap, so a real size is requested too.
    QVERIFY(!icons::drawn(tool).pixmap(20, 20).isNull());
}

void TestIcons::themePictureFirstDrawnOtherwise()
{
    // Declared before the window fixture, so the theme is in force while the buttons get their
    // icons and is destroyed after the window.
    OnePictureTheme theme;
    const QIcon themed = icons::tool(Tool::New);
    // An icon taken from the theme carries its theme name while a drawn one has none, which tells
    // the two sources apart here and for the buttons below.
    QCOMPARE(themed.name(), u"document-new"_qs);
    QCOMPARE(themed.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The theme lacks edit-cut: the drawn scissors stand in.
    const QIcon cut = icons::tool(Tool::Cut);
    QVERIFY(!cut.isNull());
    QCOMPARE(cut.name(), QString());
    // QIcon has no equality operator, so the rendered images are compared.
    QCOMPARE(cut.pixmap(20, 20).toImage(), icons::drawn(Tool::Cut).pixmap(20, 20).toImage());
    // The window's buttons show these pictures.
    FormFixture f;
    TestWindow &w = *f.form;
    QCOMPARE(w.button("newButton")->icon().name(), u"document-new"_qs);
    QCOMPARE(w.button("cutButton")->icon().pixmap(20, 20).toImage(),
             icons::drawn(Tool::Cut).pixmap(20, 20).toImage());
    QCOMPARE(w.button("alignLeftButton")->icon().pixmap(20, 20).toImage(),
             icons::drawn(Tool::AlignLeft).pixmap(20, 20).toImage());
}

void TestIcons::drawnPicturesStandOut_data()
{
    QTest::addColumn<int>("symbol"); // 0: the tool's picture
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QSize>("size");
    for (Tool t : everyTool)
        QTest::addRow("%s", qPrintable(icons::themeName(t))) << 0 << t << QSize(20, 20);
    // Sizes are doubled from the base ones: symbols 4 to 9 are drawn at 46×36, symbol 10 at 46×40
    // and 11 to 26 at 20×20. Tool::New only fills the column, as a symbol other than 0 takes
    // precedence.
    for (int n = 4; n <= 26; ++n) {
        const QSize size = n <= 10 ? QSize(23, n == 10 ? 20 : 18) : QSize(10, 10);
        QTest::addRow("symbolButton%d", n) << n << Tool::New << size * 2;
    }
}

void TestIcons::drawnPicturesStandOut()
{
    QFETCH(int, symbol);
    QFETCH(Tool, tool);
    QFETCH(QSize, size);
    struct Look
    {
        const char *name;
        QColor back, text;
    };
    for (const Look &look :
         {Look{"dark", darkBack, lightText}, Look{"light", lightBack, darkText}}) {
        // Set before the icon is made and rendered, and undone at the end of each pass, so the
        // second look does not build on the first.
        PaletteScope scope(paletteOf(look.back, look.text));
        const QIcon icon = symbol ? icons::symbol(symbol, size) : icons::drawn(tool);
        const QImage shown = shownOn(icon, size, look.back);
        const int n = contrastingPixels(shown, look.back);
        // The failure message gives the count and the palette, since both looks share one data
        // row.
        if (n < 4)
            QFAIL(qPrintable(QStringLiteral("%1 pixels stand out on the %2 palette")
                                 .arg(n)
                                 .arg(QLatin1String(look.name))));
        // The ink is the palette's: outlines and symbols in its text colour.
        if (symbol || tool == Tool::AlignLeft || tool == Tool::AlignRight)
            QVERIFY2(pixelsNear(shown, look.text) >= 4, look.name);
    }
}

void TestIcons::inkFollowsThePalette()
{
    // One icon object, as a button holds it, drawn again when the palette changes; shown on
    // a mid grey where either ink stands apart from the background.
    const QColor grey(0x80, 0x80, 0x80);
    // Both icons are made before either palette is set, so ink fixed at creation could not pass
    // both halves of the test.
    const QIcon sigma = icons::symbol(10, QSize(46, 40));
    const QIcon align = icons::drawn(Tool::AlignCenter);
    {
        PaletteScope light(paletteOf(lightBack, darkText));
        QVERIFY(pixelsNear(shownOn(sigma, {46, 40}, grey), darkText) >= 4);
        // Zero is a fair demand because the grey itself matches neither ink: 0x80 is 330 away from
        // the light one and 336 from the dark one, against a tolerance of 48.
        QCOMPARE(pixelsNear(shownOn(sigma, {46, 40}, grey), lightText), 0);
        QVERIFY(pixelsNear(shownOn(align, {20, 20}, grey), darkText) >= 4);
    }
    // Starts only after the light scope has closed. The same icon objects are rendered again, so a
    // picture kept from the light palette would fail here.
    PaletteScope dark(paletteOf(darkBack, lightText));
    QVERIFY(pixelsNear(shownOn(sigma, {46, 40}, grey), lightText) >= 4);
    QCOMPARE(pixelsNear(shownOn(sigma, {46, 40}, grey), darkText), 0);
    QVERIFY(pixelsNear(shownOn(align, {20, 20}, grey), lightText) >= 4);
    QCOMPARE(pixelsNear(shownOn(align, {20, 20}, grey), darkText), 0);
}

void TestIcons::shippedOutlinesAreTheFontsOwn()
{
    // Read when the program was built from the fonts of this machine: the same outlines, every
    // one of them there, none empty.
    const QHash<QString, QPainterPath> &shipped = icons::shippedGlyphOutlines();
    const QStringList texts = icons::symbolGlyphTexts();
    // With equal sizes and each text found below, the table holds no extra entry, provided the
    // texts are distinct.
    QCOMPARE(shipped.size(), texts.size());
    for (const QString &text : texts) {
        QVERIFY2(shipped.contains(text), qPrintable(text));
        QVERIFY2(!shipped.value(text).isEmpty(), qPrintable(text));
        QVERIFY2(shipped.value(text) == icons::fontGlyphOutline(text), qPrintable(text));
    }
}

void TestIcons::shippedOutlinesDrawWhatTheFontDraws_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<QSize>("size");
    // The symbols drawn from characters, at the column's sizes, at 1x and 2x.
    for (int n = 8; n <= 26; ++n) {
        // Symbol 10, for example, gives the rows symbolButton10@1x at 23×20 and symbolButton10@2x
        // at 46×40.
        const QSize size = n <= 10 ? QSize(23, n == 10 ? 20 : 18) : QSize(10, 10);
        for (int scale : {1, 2})
            QTest::addRow("symbolButton%d@%dx", n, scale) << n << size * scale;
    }
}

void TestIcons::shippedOutlinesDrawWhatTheFontDraws()
{
    QFETCH(int, symbol);
    QFETCH(QSize, size);
    // Makes a new icon under the chosen outlines and renders it before switching back, since an
    // icon may draw only when its pixmap is requested. No check stands between the two switches,
    // so an early return cannot leave the font's outlines on for later tests.
    const auto picture = [&](bool shipped) {
        icons::useShippedGlyphOutlines(shipped);
        const QImage image = icons::symbol(symbol, size).pixmap(size).toImage();
        icons::useShippedGlyphOutlines(true);
        return image;
    };
    const QImage fromFont = picture(false);
    const QImage shippedPicture = picture(true);
    // Checked before the loops, which read pixels by the requested size and would run outside a
    // smaller image.
    QCOMPARE(shippedPicture.size(), size);
    // Each comparison adds 1 for a pixel more than half opaque.
    int inked = 0; // the symbol is there, not an empty picture on both sides
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            inked += qAlpha(shippedPicture.pixel(x, y)) > 128;
    }
    QVERIFY(inked >= 4);
    QCOMPARE(shippedPicture, fromFont);
}

// Supplies main() with the application object that palettes, pixmaps and the window need. The moc
// include follows because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
