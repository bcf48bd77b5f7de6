// The options model: its defaults, what it reads from vista.ini and what it writes there.

#include "app/options.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>
#include <utility>

using app::Option;
using app::Options;
// Tests the options model alone, without a window, by giving it small INI files in a temporary
// home and checking three things: the values it holds, the signals it sends and what ends up on
// disk. Most tests load a path first, because that path is also where later changes are written.
// Persistence is checked by reading the file with a second model or with QSettings. The option
// type is registered with Qt here so that it can be a column of a test table.
Q_DECLARE_METATYPE(app::Option)

namespace {

using Change = std::pair<Option, bool>;

// Every change a model announces, in order.
struct ChangeLog
{
    // The lambda keeps a pointer to this log, so the log must not be copied or moved while the
    // model can still send signals. It records only what happens after it is attached: before
    // load() to see what loading changes, after it to leave that out.
    explicit ChangeLog(Options &options)
    {
        QObject::connect(&options, &Options::changed, &options, [this](Option o, bool on) {
            changes.append({o, on});
        });
    }
    QList<Change> changes;
};

// Replaces what the file held; the file is flushed and closed when f goes out of scope, so it can
// be read as soon as this returns. A failed QVERIFY leaves only this helper, while the calling
// test carries on with the failure recorded.
void writeIni(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row. The tests share no members, and those that touch the disk make their own TestHome, so
// their order does not matter.
class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void loadTakesTheKeysTheFileHolds();
    void missingFileKeepsTheDefaults();
    void aWrittenValueIsReadBackByANewModel();
    void everyOptionIsWrittenButNoDefault();
    void changedOncePerRealChange();
    void aFailedWriteReturnsFalse();
    void zoomIsBoundedAndKept();
    void windowPlaceIsKept();
    void badValuesFallBackAlone_data();
    void badValuesFallBackAlone();
    void unreadableFileGivesTheDefaults();
    void aDamagedFileIsSetAsideAtTheFirstWrite();
};

void TestOptions::defaults_data()
{
    // The column names must match those in QFETCH exactly, because they are looked up as text at
    // run time.
    QTest::addColumn<Option>("option");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("key");
    // Defaults and keys are written out here and not asked of the model, so a changed key fails a
    // row. Files already saved use these keys, and a renamed one would make the stored choice
    // unreadable. The odd capitals of single keys matter for the same reason.
    QTest::newRow("Barrar # 1") << Option::Toolbar1 << true << u"Ver/Barra1"_qs;
    QTest::newRow("Barra # 2") << Option::Toolbar2 << true << u"Ver/Barra2"_qs;
    QTest::newRow("Barra # 3") << Option::Toolbar3 << false << u"Ver/Barra3"_qs;
    QTest::newRow("Cerrar llaves")
        << Option::AutoCloseBrackets << true << u"Opciones/CerrarLlaves"_qs;
    QTest::newRow("Colocar ^{} y _{}")
        << Option::AutoScripts << false << u"Opciones/ColocarIndices"_qs;
    QTest::newRow("WordWrap") << Option::WordWrap << true << u"Opciones/WordWrap"_qs;
    QTest::newRow("Backslash activo")
        << Option::ActiveBackslash << true << u"Opciones/BackslashActivo"_qs;
    QTest::newRow("viene item") << Option::BulletItems << false << u"Opciones/VieneItem"_qs;
    QTest::newRow("Convertir acentos al pegar")
        << Option::PasteConversion << true << u"Opciones/convertirAcentosAlPegar"_qs;
    QTest::newRow("Revisar la ortografía")
        << Option::Spelling << true << u"Opciones/RevisarOrtografia"_qs;
    QTest::newRow("Letra de ancho fijo")
        << Option::FixedFont << false << u"Opciones/LetraDeAnchoFijo"_qs;
    QTest::newRow("Números de línea") << Option::LineNumbers << true << u"Ver/NumerosDeLinea"_qs;
    QTest::newRow("Resaltar la sintaxis")
        << Option::Highlight << true << u"Ver/ResaltarSintaxis"_qs;
}

void TestOptions::defaults()
{
    QFETCH(Option, option);
    QFETCH(bool, on);
    QFETCH(QString, key);
    // No file has been loaded, so the model has no path and no option counts as stored, whatever
    // its default is.
    const Options options;
    QCOMPARE(options.value(option), on);
    QCOMPARE(Options::defaultValue(option), on);
    QCOMPARE(Options::key(option), key);
    QVERIFY(!options.stored(option));
    QVERIFY(options.path().isEmpty());
}

void TestOptions::loadTakesTheKeysTheFileHolds()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    // Three options away from their defaults, one at its default and a key of no option.
    writeIni(path, "[Opciones]\nconvertirAcentosAlPegar=false\nLetraDeAnchoFijo=false\n"
                   "otraCosa=true\nWordWrap=false\n[Ver]\nNumerosDeLinea=false\n");
    Options options;
    ChangeLog log(options);
    const QList<Change> &changes = log.changes;
    options.load(path);
    QCOMPARE(options.path(), path);
    // The changes do not come in the order of the file, where the paste option stands before
    // WordWrap. The fixed-width font is missing from the list because the file gives it the value
    // it already had, and the unknown key causes no signal.
    QCOMPARE(changes, (QList<Change>{{Option::WordWrap, false},
                                     {Option::PasteConversion, false},
                                     {Option::LineNumbers, false}}));
    QVERIFY(!options.value(Option::PasteConversion));
    QVERIFY(!options.value(Option::LineNumbers));
    QVERIFY(!options.value(Option::FixedFont));
    QVERIFY(options.value(Option::Highlight));
    QVERIFY(options.value(Option::Spelling));
    QVERIFY(!options.value(Option::WordWrap));
    QVERIFY(options.stored(Option::PasteConversion));
    QVERIFY(options.stored(Option::LineNumbers));
    QVERIFY(options.stored(Option::FixedFont)); // held, though at its default
    QVERIFY(!options.stored(Option::Highlight));
    QVERIFY(!options.stored(Option::Spelling));
    QVERIFY(options.stored(Option::WordWrap));
}

void TestOptions::missingFileKeepsTheDefaults()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    Options options;
    ChangeLog log(options);
    const QList<Change> &changes = log.changes;
    options.load(path);
    QVERIFY(changes.isEmpty());
    QCOMPARE(options.path(), path);
    // Casting the counter to Option relies on the options being numbered from 0 to optionCount - 1
    // without gaps.
    for (int i = 0; i < app::optionCount; ++i) {
        QCOMPARE(options.value(Option(i)), Options::defaultValue(Option(i)));
        QVERIFY(!options.stored(Option(i)));
    }
    QVERIFY(!QFile::exists(path)); // reading makes no file
    // A later change is written where the file was looked for.
    QVERIFY(options.set(Option::Highlight, false));
    QVERIFY(QFile::exists(path));
}

void TestOptions::aWrittenValueIsReadBackByANewModel()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    {
        // The block ends the first model before the second one reads, so the second can get the
        // values only from the file.
        Options options;
        options.load(path);
        QVERIFY(options.set(Option::Spelling, false));
        QVERIFY(options.set(Option::FixedFont, true));
        QVERIFY(options.stored(Option::Spelling));
    }
    Options again;
    again.load(path);
    QVERIFY(!again.value(Option::Spelling));
    QVERIFY(again.value(Option::FixedFont));
    QVERIFY(again.stored(Option::Spelling));
    QVERIFY(again.stored(Option::FixedFont));
    QVERIFY(!again.stored(Option::PasteConversion));
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(u"Opciones/RevisarOrtografia"_qs),
             QVariant(false));
}

void TestOptions::everyOptionIsWrittenButNoDefault()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    {
        Options options;
        options.load(path);
        // These three and the line numbers below are moved away from their defaults, and just
        // those four keys are expected in the file.
        QVERIFY(options.set(Option::Toolbar1, false));
        QVERIFY(options.set(Option::WordWrap, false));
        QVERIFY(options.set(Option::BulletItems, true));
        QVERIFY(options.stored(Option::WordWrap));
        QVERIFY(options.set(Option::LineNumbers, false));
        // A default set by the program is not the user's choice: it is not written.
        options.setDefault(Option::Highlight, false);
        QVERIFY(!options.value(Option::Highlight));
    }
    QStringList keys = QSettings(path, QSettings::IniFormat).allKeys();
    keys.sort();
    QCOMPARE(keys, (QStringList{u"Opciones/VieneItem"_qs, u"Opciones/WordWrap"_qs, u"Ver/Barra1"_qs,
                                u"Ver/NumerosDeLinea"_qs}));
    Options again;
    again.load(path);
    QVERIFY(!again.value(Option::Toolbar1));
    QVERIFY(!again.value(Option::WordWrap));
    QVERIFY(again.value(Option::BulletItems));
    // The lowered default belonged to the first model alone. A new model starts from the built-in
    // default again, because nothing about this option was written.
    QVERIFY(again.value(Option::Highlight));
    QVERIFY(!again.value(Option::LineNumbers));
}

// Follows two options through repeated calls. Only calls that change the effective value are
// announced: one that repeats it still returns true but sends nothing, whether it comes from set
// or setDefault.
void TestOptions::changedOncePerRealChange()
{
    TestHome home;
    Options options;
    options.load(home.path() + u"/vista.ini"_qs);
    ChangeLog log(options);
    const QList<Change> &changes = log.changes;
    QVERIFY(options.set(Option::Spelling, true)); // already on
    QVERIFY(changes.isEmpty());
    QVERIFY(options.set(Option::Spelling, false));
    QVERIFY(options.set(Option::Spelling, false));
    options.setDefault(Option::Spelling, false);
    QCOMPARE(changes, (QList<Change>{{Option::Spelling, false}}));
    // Toolbar3 starts off and has no stored value, so a new default changes what value() returns
    // and is announced. The second call and the later set(true) find it already on, which leaves
    // one entry for three calls.
    options.setDefault(Option::Toolbar3, true);
    options.setDefault(Option::Toolbar3, true);
    QVERIFY(options.set(Option::Toolbar3, true));
    QVERIFY(options.set(Option::Spelling, true));
    QCOMPARE(changes,
             (QList<Change>{
                 {Option::Spelling, false}, {Option::Toolbar3, true}, {Option::Spelling, true}}));
    // Reading back what the file holds changes nothing more.
    options.load(options.path());
    QCOMPARE(changes.size(), 3);
}

void TestOptions::aFailedWriteReturnsFalse()
{
    TestHome home;
    // A file stands where the folder of vista.ini would be: nothing can be written there.
    const QString blocker = home.path() + u"/datos"_qs;
    writeIni(blocker, "no es una carpeta");
    const QString path = blocker + u"/vista.ini"_qs;
    Options options;
    options.load(path);
    ChangeLog log(options);
    const QList<Change> &changes = log.changes;
    // The return value tells whether the change was saved, not whether it was applied: the option
    // is off from now on and the signal is sent, but it does not count as stored.
    QVERIFY(!options.set(Option::PasteConversion, false));
    // The value holds until the program ends.
    QVERIFY(!options.value(Option::PasteConversion));
    QVERIFY(!options.stored(Option::PasteConversion));
    QCOMPARE(changes, (QList<Change>{{Option::PasteConversion, false}}));
    // Every option is kept: none can be written there.
    QVERIFY(!options.set(Option::WordWrap, false));
    QVERIFY(!options.value(Option::WordWrap));
    QVERIFY(!QFile::exists(path));
}

void TestOptions::zoomIsBoundedAndKept()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    {
        Options options;
        options.load(path);
        // The file does not exist yet, so the zoom is the normal one.
        QCOMPARE(options.zoom(), Options::normalZoom);
        QList<int> zooms;
        QObject::connect(&options, &Options::zoomChanged, &options,
                         [&zooms](int z) { zooms.append(z); });
        QVERIFY(options.setZoom(130));
        QVERIFY(options.setZoom(130)); // no change, no signal
        // A value out of range is brought to the nearest bound and still returns true. Starting
        // from 130, the calls give the minimum, the maximum, no signal for the maximum again, and
        // then 170.
        QVERIFY(options.setZoom(-40));
        QCOMPARE(options.zoom(), Options::minZoom);
        QVERIFY(options.setZoom(100000));
        QCOMPARE(options.zoom(), Options::maxZoom);
        QVERIFY(options.setZoom(Options::maxZoom));
        QVERIFY(options.setZoom(170));
        QCOMPARE(zooms, (QList<int>{130, Options::minZoom, Options::maxZoom, 170}));
    }
    Options again;
    QList<int> zooms;
    // Connected before load, so the zoom read from the file is seen as a change from the normal
    // value and announced once.
    QObject::connect(&again, &Options::zoomChanged, &again, [&zooms](int z) { zooms.append(z); });
    again.load(path);
    QCOMPARE(again.zoom(), 170);
    QCOMPARE(zooms, QList<int>{170});
}

void TestOptions::windowPlaceIsKept()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    const Options::WindowPlace place{QRect(40, 30, 700, 500), true};
    {
        Options options;
        options.load(path);
        QVERIFY(!options.windowPlace(QSize(1024, 768))); // the first start keeps none
        QVERIFY(options.setWindowPlace(place));
    }
    Options again;
    again.load(path);
    // The place is checked against the screen passed in: 40 + 700 = 740 fits in 1024 and 30 + 500
    // = 530 in 768. On the 640 x 480 screen below, a width of 700 does not fit and no place is
    // returned.
    QCOMPARE(again.windowPlace(QSize(1024, 768)), std::optional(place));
    // A smaller screen than the one the place was kept on cannot hold it.
    QVERIFY(!again.windowPlace(QSize(640, 480)));
    // A place that does not fit the screen is no damage: the file was read well, so no problem is
    // reported.
    QVERIFY(again.loadProblem().isEmpty());

    // An exit that leaves the window where the file puts it writes nothing (the file is
    // always written aside and renamed, so a write would give it another inode).
    const auto inode = [&] {
        struct stat st
        {
        };
        // encodeName gives the path in the bytes the file system uses. An inode of 0 stands for a
        // failed call, and the check below rules it out, or two failures would compare as an
        // unchanged file.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    QVERIFY(before != 0);
    QVERIFY(again.setWindowPlace(place));
    QCOMPARE(inode(), before);
    const Options::WindowPlace moved{QRect(50, 30, 700, 500), false};
    QVERIFY(again.setWindowPlace(moved));
    // The new file is written while the old one still exists, so the two cannot have the same
    // inode number.
    QVERIFY(inode() != before);
    Options third;
    third.load(path);
    QCOMPARE(third.windowPlace(QSize(1024, 768)), std::optional(moved));
}

void TestOptions::badValuesFallBackAlone_data()
{
    // What the file holds; whether it is taken as damaged (every default and a problem);
    // then what the model holds after reading it on a 1024 x 768 screen.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("place"); // null: no place kept
    const QByteArray good = "[Opciones]\nWordWrap=false\n[Ver]\nZoom=130\n";
    // Width and height are left out on purpose. The rows below append them, and since [Ventana] is
    // the last section opened, the added lines belong to it.
    const QByteArray window = "[Ventana]\nx=10\ny=20\nmaximizada=false\n";
    const QRect kept(10, 20, 800, 600);

    QTest::newRow("all good") << good + window + "ancho=800\nalto=600\n"
                              << false << false << 130 << kept;
    // An empty file is not a damaged one: it simply sets nothing.
    QTest::newRow("empty file") << QByteArray() << false << true << 100 << QRect();
    QTest::newRow("older version")
        << QByteArray("[Opciones]\nconvertirAcentosAlPegar=true\n[Ver]\nNumerosDeLinea=true\n")
        << false << true << 100 << QRect();
    QTest::newRow("unknown option") << good + "[Opciones]\nOpcionNueva=true\n"
                                    << false << false << 130 << QRect();
    // Only the spoiled value falls back: WordWrap returns to true while the zoom from the same
    // file stays 130.
    QTest::newRow("non-boolean option")
        << QByteArray("[Opciones]\nWordWrap=quizas\n[Ver]\nZoom=130\n") << false << true << 130
        << QRect();
    QTest::newRow("numeric boolean")
        << QByteArray("[Opciones]\nWordWrap=0\n") << false << false << 100 << QRect();
    // A zoom out of range in the file gives the normal 100, unlike setZoom, which moves such a
    // value to the nearest bound.
    QTest::newRow("negative zoom") << QByteArray("[Opciones]\nWordWrap=false\n[Ver]\nZoom=-20\n")
                                   << false << false << 100 << QRect();
    QTest::newRow("zoom too large")
        << QByteArray("[Ver]\nZoom=5000\n") << false << true << 100 << QRect();
    QTest::newRow("zoom not a number")
        << QByteArray("[Ver]\nZoom=grande\n") << false << true << 100 << QRect();
    QTest::newRow("window larger than the screen") << good + window + "ancho=3000\nalto=600\n"
                                                   << false << false << 130 << QRect();
    QTest::newRow("window off the screen")
        << good + "[Ventana]\nx=5000\ny=20\nmaximizada=false\nancho=800\nalto=600\n"
        << false << false << 130 << QRect();
    QTest::newRow("window of negative size") << good + window + "ancho=-800\nalto=600\n"
                                             << false << false << 130 << QRect();
    // The height is missing, and a place is taken whole or not at all. One bad or absent part, as
    // in the rows around this one, drops the place and leaves the options as read.
    QTest::newRow("window half told") << good + window + "ancho=800\n"
                                      << false << false << 130 << QRect();
    QTest::newRow("maximised not boolean")
        << good + "[Ventana]\nx=10\ny=20\nmaximizada=tal vez\nancho=800\nalto=600\n"
        << false << false << 130 << QRect();
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    QTest::newRow("binary garbage")
        << QByteArray("\x01\x02\xff\xfe\0zz", 7) << true << true << 100 << QRect();
    QTest::newRow("section never closed")
        << QByteArray("[Opciones\nWordWrap=false\n") << true << true << 100 << QRect();
    QTest::newRow("line that is no setting") << good + "esto no es una opción\n"
                                             << true << true << 100 << QRect();
    // The byte E9 followed by "t" is no valid UTF-8 sequence, and that alone makes the whole file
    // count as damaged.
    QTest::newRow("not UTF-8") << good + "clave=\xe9t\xe9\n" << true << true << 100 << QRect();
    // Cutting 12 bytes removes the zoom line, 9 with its line end, and 3 more, so the text ends in
    // "[Ve". WordWrap=false is still intact in it, yet true is expected: a damaged file is not
    // used in part.
    QTest::newRow("half written") << good.left(good.size() - 12) << true << true << 100 << QRect();
}

void TestOptions::badValuesFallBackAlone()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, damaged);
    QFETCH(bool, wordWrap);
    QFETCH(int, zoom);
    QFETCH(QRect, place);
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    writeIni(path, text);
    Options options;
    options.load(path);
    QCOMPARE(!options.loadProblem().isEmpty(), damaged);
    if (damaged)
        QCOMPARE(options.loadProblem(),
                 u"«vista.ini» está dañado: se usan las opciones de inicio."_qs);
    QCOMPARE(options.value(Option::WordWrap), wordWrap);
    QCOMPARE(options.zoom(), zoom);
    // The place is asked for on the same 1024 x 768 screen the table assumes; another size would
    // change which rows fit.
    const std::optional<Options::WindowPlace> kept = options.windowPlace(QSize(1024, 768));
    QCOMPARE(kept.has_value(), !place.isNull());
    if (kept)
        QCOMPARE(kept->geometry, place);
    // Whatever else the file held, the options it did not spoil are read.
    for (int i = 0; i < app::optionCount; ++i) {
        // WordWrap has its own column. The other options are either absent from the rows or given
        // at their default, so they must all hold the default.
        if (Option(i) != Option::WordWrap)
            QCOMPARE(options.value(Option(i)), Options::defaultValue(Option(i)));
    }
}

void TestOptions::unreadableFileGivesTheDefaults()
{
    TestHome home;
    // A folder stands where the file should be: it can be neither read nor written.
    const QString path = home.path() + u"/vista.ini"_qs;
    QVERIFY(QDir().mkpath(path));
    Options options;
    ChangeLog log(options);
    options.load(path);
    QCOMPARE(options.loadProblem(),
             u"No se pudo leer «vista.ini»: se usan las opciones de inicio."_qs);
    // The defaults were in force already, so falling back to them is no change and sends no
    // signal.
    QVERIFY(log.changes.isEmpty());
    QCOMPARE(options.zoom(), Options::normalZoom);
    // False because the folder in the way prevents the write, though the new zoom is in force, as
    // with the options in aFailedWriteReturnsFalse.
    QVERIFY(!options.setZoom(150)); // it holds until the end
    QCOMPARE(options.zoom(), 150);
    // A later load of a good file clears the problem.
    const QString good = home.path() + u"/otra.ini"_qs;
    writeIni(good, "[Ver]\nZoom=120\n");
    options.load(good);
    QVERIFY(options.loadProblem().isEmpty());
    QCOMPARE(options.zoom(), 120);
}

void TestOptions::aDamagedFileIsSetAsideAtTheFirstWrite()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    const QByteArray damaged("[Opciones\nWordWrap=false\nbasura\n");
    writeIni(path, damaged);
    Options options;
    options.load(path);
    QVERIFY(!options.loadProblem().isEmpty());
    // The text contains WordWrap=false, but under a header that is not closed, so the file counts
    // as damaged and the default is used.
    QVERIFY(options.value(Option::WordWrap));
    // This write has to come before the checks below: it is the step after which the old content
    // is found under the new name. The copy is compared byte for byte, so nothing the user had is
    // lost.
    QVERIFY(options.set(Option::Highlight, false));
    // What the damaged file held is kept beside the new one, which holds the change alone.
    QFile aside(path + u".dañado"_qs);
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), damaged);
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys(),
             QStringList{u"Ver/ResaltarSintaxis"_qs});
    Options again;
    again.load(path);
    QVERIFY(again.loadProblem().isEmpty());
    // The replacement is a good file, so the next start reports no problem and reads the one
    // change back.
    QVERIFY(!again.value(Option::Highlight));
}

// The model uses no widgets, and QRect and QSize belong to Qt Core, so a core application is
// enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
