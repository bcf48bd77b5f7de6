/*
 * Keeps the program's settings in memory and mirrors them in an INI file through QSettings. load
 * first clears what the last file gave, then checks the raw bytes for damage and only then hands
 * the file to four loaders, one for each group of settings. The setters that save change the value
 * in memory first and then pass just their own keys to write, so after a failed write they return
 * false while the new value stays in force. load must come before them for anything to reach the
 * disk, because it sets the path.
 */
#include "app/options.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>

namespace app {

namespace {

struct OptionInfo
{
    const char *key; // empty: not kept between runs
    bool byDefault;
};

// Indexed by the number of the Option, so the rows must stand in the order of the enum; a row out
// of place would give an option another one's key and default.
constexpr std::array<OptionInfo, optionCount> infos{{
    {"Ver/Barra1", true},                       // Toolbar1
    {"Ver/Barra2", true},                       // Toolbar2
    {"Ver/Barra3", false},                      // Toolbar3
    {"Opciones/CerrarLlaves", true},            // AutoCloseBrackets
    {"Opciones/ColocarIndices", false},         // AutoScripts
    {"Opciones/WordWrap", true},                // WordWrap
    {"Opciones/BackslashActivo", true},         // ActiveBackslash
    {"Opciones/VieneItem", false},              // BulletItems
    {"Opciones/convertirAcentosAlPegar", true}, // PasteConversion
    {"Opciones/RevisarOrtografia", true},       // Spelling
    {"Opciones/LetraDeAnchoFijo", false},       // FixedFont
    {"Ver/NumerosDeLinea", true},               // LineNumbers
    {"Ver/ResaltarSintaxis", true},             // Highlight
}};

const QString zoomKey = QStringLiteral("Ver/Zoom");
const QString xKey = QStringLiteral("Ventana/x"), yKey = QStringLiteral("Ventana/y"),
              widthKey = QStringLiteral("Ventana/ancho"),
              heightKey = QStringLiteral("Ventana/alto"),
              maximisedKey = QStringLiteral("Ventana/maximizada");

// A yes or no as the file holds it ("true", "false", "1", "0"); none for anything else.
std::optional<bool> boolean(const QSettings &s, const QString &key)
{
    // Without this test a missing key would look like an empty value; here both end as none, and
    // the caller keeps its default.
    if (!s.contains(key))
        return std::nullopt;
    const QString v = s.value(key).toString().trimmed().toLower();
    if (v == u"true" || v == u"1")
        return true;
    if (v == u"false" || v == u"0")
        return false;
    return std::nullopt;
}

std::optional<int> integer(const QSettings &s, const QString &key)
{
    if (!s.contains(key))
        return std::nullopt;
    bool ok = false;
    // The whole text must be a number: "120" gives 120, while "120%" or an empty value gives none.
    const int v = s.value(key).toString().trimmed().toInt(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// Whether the text cannot be an INI file: not UTF-8, a NUL byte, or a line that is neither
// empty, a comment, a [section] nor a key=value. QSettings reports some of these only when
// it writes, and then refuses to write.
bool damagedIni(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return true;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also takes off the carriage return of a file with Windows line ends, which
        // would otherwise hide the closing bracket of a section.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        // "[Ver" and a bare "Zoom" count as damage; "[Ver]" and "Zoom=120" pass.
        if (line.startsWith(u'[') ? !line.endsWith(u']') : !line.contains(u'='))
            return true;
    }
    return false;
}

} // namespace

Options::Options(QObject *parent) : QObject(parent)
{
    for (int i = 0; i < optionCount; ++i)
        m_values[i] = infos[i].byDefault;
}

QString Options::key(Option o)
{
    return QString::fromLatin1(infos[int(o)].key);
}

bool Options::defaultValue(Option o)
{
    return infos[int(o)].byDefault;
}

void Options::load(const QString &path)
{
    m_path = path;
    m_loadProblem.clear();
    m_damaged = false;
    m_stored.fill(false);
    m_texts.fill(QString());
    m_place.reset();
    m_placeStored = false;
    // Done before the early returns below, which never reach loadCompile. A file that names
    // another engine can therefore cause two compileChanged signals in one load: one for this
    // reset and one for the value read.
    if (m_texEngine != TexEngine::PdfLatex || m_compileSeconds != defaultCompileSeconds) {
        m_texEngine = TexEngine::PdfLatex;
        m_compileSeconds = defaultCompileSeconds;
        emit compileChanged();
    }
    // A missing file is no problem to report: the path is already kept, so the first write creates
    // the file.
    if (!QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadProblem = QStringLiteral("No se pudo leer «vista.ini»: se usan las opciones de "
                                       "inicio.");
        return;
    }
    const bool damaged = damagedIni(file.readAll());
    file.close();
    const QSettings s(path, QSettings::IniFormat);
    if (damaged || s.status() != QSettings::NoError) {
        // Remembered so that the next write moves the damaged file aside instead of writing over
        // it.
        m_damaged = true;
        m_loadProblem = QStringLiteral("«vista.ini» está dañado: se usan las opciones de inicio.");
        return;
    }
    loadOptions(s);
    loadView(s);
    loadTexts(s);
    loadCompile(s);
}

void Options::loadOptions(const QSettings &s)
{
    for (int i = 0; i < optionCount; ++i) {
        const QString k = key(Option(i));
        if (k.isEmpty())
            continue;
        // A value that is no yes or no keeps the default, as if the file lacked it.
        const std::optional<bool> on = boolean(s, k);
        if (!on)
            continue;
        // Set even when the value equals the default, and before the signal, so a slot on changed
        // already sees the option as stored. setDefault is used because set would write the file
        // while it is being read.
        m_stored[i] = true;
        setDefault(Option(i), *on);
    }
}

void Options::loadView(const QSettings &s)
{
    const std::optional<int> zoom = integer(s, zoomKey);
    // A zoom out of range falls back to normal instead of to the nearest bound: 400 in the file
    // gives 100, while setZoom(400) gives 300.
    const int z = zoom && *zoom >= minZoom && *zoom <= maxZoom ? *zoom : normalZoom;
    if (z != m_zoom) {
        m_zoom = z;
        emit zoomChanged(z);
    }
    const std::optional<int> x = integer(s, xKey), y = integer(s, yKey), w = integer(s, widthKey),
                             h = integer(s, heightKey);
    const std::optional<bool> maximised = boolean(s, maximisedKey);
    // The place is taken whole or not at all; x and y may be negative here, and windowPlace judges
    // them against the screen.
    if (x && y && w && h && maximised && *w > 0 && *h > 0) {
        m_place = WindowPlace{QRect(*x, *y, *w, *h), *maximised};
        m_placeStored = true;
    }
}

bool Options::write(const QList<std::pair<QString, QVariant>> &values)
{
    // With no path the settings live in memory only, which counts as success.
    if (m_path.isEmpty())
        return true;
    if (m_damaged) {
        const QString aside = m_path + QStringLiteral(".dañado");
        // QFile::rename does not replace an existing file, so an earlier one set aside has to go
        // first.
        QFile::remove(aside);
        if (!QFile::rename(m_path, aside) && QFile::exists(m_path))
            return false;
        // Cleared once the damaged file is out of the way, or the next write would move the new
        // file aside too.
        m_damaged = false;
    }
    QSettings s(m_path, QSettings::IniFormat); // written aside and renamed into place
    for (const auto &[key, value] : values)
        s.setValue(key, value);
    // Writes now instead of in the destructor, so that status can tell whether it worked.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool Options::setZoom(int percent)
{
    const int z = std::clamp(percent, int(minZoom), int(maxZoom));
    if (z == m_zoom)
        return true;
    m_zoom = z;
    emit zoomChanged(z);
    return write({{zoomKey, z}});
}

std::optional<Options::WindowPlace> Options::windowPlace(QSize screen) const
{
    if (!m_place)
        return std::nullopt;
    const QRect g = m_place->geometry;
    // On a 1920 by 1080 screen a corner at (1919, 1079) is accepted and one at (1920, 0) is not.
    // Only the size and the corner count, so a window may reach past the right or bottom edge.
    if (g.width() > screen.width() || g.height() > screen.height() ||
        !QRect(QPoint(0, 0), screen).contains(g.topLeft()))
        return std::nullopt;
    return m_place;
}

bool Options::setWindowPlace(const WindowPlace &place)
{
    // A window left where vista.ini already puts it writes nothing: most exits are such.
    const bool kept = m_place == place && m_placeStored;
    m_place = place;
    if (kept)
        return true;
    const QRect g = place.geometry;
    const bool written = write({{xKey, g.x()},
                                {yKey, g.y()},
                                {widthKey, g.width()},
                                {heightKey, g.height()},
                                {maximisedKey, place.maximised}});
    // write also returns true when there is no path, hence the second test. After a failed write
    // this is false, so setting the same place again tries once more.
    m_placeStored = written && !m_path.isEmpty();
    return written;
}

void Options::setDefault(Option o, bool on)
{
    // An unchanged value emits nothing, so a slot that sets the same value again does not start a
    // loop.
    if (m_values[int(o)] == on)
        return;
    m_values[int(o)] = on;
    emit changed(o, on);
}

bool Options::set(Option o, bool on)
{
    setDefault(o, on);
    const QString k = key(o);
    if (k.isEmpty() || m_path.isEmpty())
        return true;
    // Written even when the value did not change, so a choice equal to the default is still
    // recorded in the file.
    if (!write({{k, on}}))
        return false;
    m_stored[int(o)] = true;
    return true;
}

// ---------------------------------------------------------------------------------------
// Kept text settings

namespace {

// In the order of TextSetting, whose number is the index.
constexpr std::array<const char *, textSettingCount> textKeys{{
    "Carpetas/Abrir",     // OpenFolder
    "Carpetas/SalveComo", // SaveAsFolder
}};

} // namespace

QString Options::key(TextSetting t)
{
    return QString::fromLatin1(textKeys[int(t)]);
}

void Options::loadTexts(const QSettings &s)
{
    for (int i = 0; i < textSettingCount; ++i) {
        // A value of another type (a list, a number from a hand-edited file) is no text.
        const QVariant v = s.value(key(TextSetting(i)));
        // A missing key gives an invalid QVariant, which also ends as an empty text.
        m_texts[i] = v.typeId() == QMetaType::QString ? v.toString() : QString();
    }
}

bool Options::setText(TextSetting t, const QString &value)
{
    if (m_texts[int(t)] == value)
        return true;
    m_texts[int(t)] = value;
    return write({{key(t), value}});
}

// ---------------------------------------------------------------------------------------
// Compiling

namespace {

const QString engineKey = QStringLiteral("Compilar/Motor");
const QString compileSecondsKey = QStringLiteral("Compilar/LimiteSegundos");
// Read and written by the number of the TexEngine, so the order must be that of the enum.
constexpr std::array<const char *, 3> engineNames{{"pdflatex", "xelatex", "lualatex"}};

} // namespace

void Options::loadCompile(const QSettings &s)
{
    // Stays in force when the name is missing or unknown; case and outer spaces do not matter, so
    // "XeLaTeX" is found as "xelatex".
    TexEngine engine = TexEngine::PdfLatex;
    const QString name = s.value(engineKey).toString().trimmed().toLower();
    for (int i = 0; i < int(engineNames.size()); ++i) {
        if (name == QLatin1String(engineNames[i]))
            engine = TexEngine(i);
    }
    const std::optional<int> seconds = integer(s, compileSecondsKey);
    const int limit = seconds && *seconds >= minCompileSeconds && *seconds <= maxCompileSeconds
                          ? *seconds
                          : int(defaultCompileSeconds);
    // Both values are compared and set before the single signal, so a listener never sees a new
    // engine with an old limit.
    if (engine == m_texEngine && limit == m_compileSeconds)
        return;
    m_texEngine = engine;
    m_compileSeconds = limit;
    emit compileChanged();
}

bool Options::setTexEngine(TexEngine engine)
{
    if (engine == m_texEngine)
        return true;
    m_texEngine = engine;
    emit compileChanged();
    return write({{engineKey, QString::fromLatin1(engineNames[int(engine)])}});
}

bool Options::setCompileSeconds(int seconds)
{
    // Bounds the limit, so 0 becomes 1 and 5000 becomes 3600; loadCompile gives 60 for either.
    const int limit = std::clamp(seconds, int(minCompileSeconds), int(maxCompileSeconds));
    if (limit == m_compileSeconds)
        return true;
    m_compileSeconds = limit;
    emit compileChanged();
    return write({{compileSecondsKey, limit}});
}

} // namespace app
