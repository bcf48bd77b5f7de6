// The options model: its defaults, what it reads from vista.ini and what it writes there.

#include "app/options.h"
#include "support/testenv.h"

#include <QFile>
#include <QSettings>
#include <QTest>
#include <utility>

using app::Option;
using app::Options;
Q_DECLARE_METATYPE(app::Option)

namespace {

using Change = std::pair<Option, bool>;

// Every change a model announces, in order.
struct ChangeLog
{
    explicit ChangeLog(Options &options)
    {
        QObject::connect(&options, &Options::changed, &options, [this](Option o, bool on) {
            changes.append({o, on});
        });
    }
    QList<Change> changes;
};

void writeIni(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void loadTakesTheKeysTheFileHolds();
    void missingFileKeepsTheDefaults();
    void aWrittenValueIsReadBackByANewModel();
    void onlyKeptOptionsAreWritten();
    void changedOncePerRealChange();
    void aFailedWriteReturnsFalse();
};

void TestOptions::defaults_data()
{
    QTest::addColumn<Option>("option");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("key"); // empty: not kept between runs
    QTest::newRow("Barrar # 1") << Option::Toolbar1 << true << QString();
    QTest::newRow("Barra # 2") << Option::Toolbar2 << true << QString();
    QTest::newRow("Barra # 3") << Option::Toolbar3 << false << QString();
    QTest::newRow("Cerrar llaves") << Option::AutoCloseBrackets << true << QString();
    QTest::newRow("Colocar ^{} y _{}") << Option::AutoScripts << false << QString();
    QTest::newRow("WordWrap") << Option::WordWrap << true << QString();
    QTest::newRow("Backslash activo") << Option::ActiveBackslash << true << QString();
    QTest::newRow("viene item") << Option::BulletItems << false << QString();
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
    // Two kept options away from their defaults, one at its default, a key of no option, and
    // a name that looks like an option that is not kept.
    writeIni(path, "[Opciones]\nconvertirAcentosAlPegar=false\nLetraDeAnchoFijo=false\n"
                   "otraCosa=true\nWordWrap=false\n[Ver]\nNumerosDeLinea=false\n");
    Options options;
    ChangeLog log(options);
    const QList<Change> &changes = log.changes;
    options.load(path);
    QCOMPARE(options.path(), path);
    QCOMPARE(changes,
             (QList<Change>{{Option::PasteConversion, false}, {Option::LineNumbers, false}}));
    QVERIFY(!options.value(Option::PasteConversion));
    QVERIFY(!options.value(Option::LineNumbers));
    QVERIFY(!options.value(Option::FixedFont));
    QVERIFY(options.value(Option::Highlight));
    QVERIFY(options.value(Option::Spelling));
    QVERIFY(options.value(Option::WordWrap)); // not kept: the file cannot change it
    QVERIFY(options.stored(Option::PasteConversion));
    QVERIFY(options.stored(Option::LineNumbers));
    QVERIFY(options.stored(Option::FixedFont)); // held, though at its default
    QVERIFY(!options.stored(Option::Highlight));
    QVERIFY(!options.stored(Option::Spelling));
    QVERIFY(!options.stored(Option::WordWrap));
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

void TestOptions::onlyKeptOptionsAreWritten()
{
    TestHome home;
    const QString path = home.path() + u"/vista.ini"_qs;
    {
        Options options;
        options.load(path);
        // Options that are not kept change for this run and never reach the file.
        QVERIFY(options.set(Option::Toolbar1, false));
        QVERIFY(options.set(Option::WordWrap, false));
        QVERIFY(options.set(Option::BulletItems, true));
        QVERIFY(!options.value(Option::WordWrap));
        QVERIFY(!options.stored(Option::WordWrap));
        QVERIFY(!QFile::exists(path));
        QVERIFY(options.set(Option::LineNumbers, false));
        // A default set by the program is not the user's choice: it is not written.
        options.setDefault(Option::Highlight, false);
        QVERIFY(!options.value(Option::Highlight));
    }
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys(),
             QStringList{u"Ver/NumerosDeLinea"_qs});
    Options again;
    again.load(path);
    QVERIFY(again.value(Option::Toolbar1));
    QVERIFY(again.value(Option::WordWrap));
    QVERIFY(!again.value(Option::BulletItems));
    QVERIFY(again.value(Option::Highlight));
    QVERIFY(!again.value(Option::LineNumbers));
}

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
    QVERIFY(!options.set(Option::PasteConversion, false));
    // The value holds until the program ends.
    QVERIFY(!options.value(Option::PasteConversion));
    QVERIFY(!options.stored(Option::PasteConversion));
    QCOMPARE(changes, (QList<Change>{{Option::PasteConversion, false}}));
    // An option that is not kept needs no file.
    QVERIFY(options.set(Option::WordWrap, false));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
