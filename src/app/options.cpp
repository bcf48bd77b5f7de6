#include "app/options.h"

#include <QFile>
#include <QSettings>

namespace app {

namespace {

struct OptionInfo
{
    const char *key; // empty: not kept between runs
    bool byDefault;
};

constexpr std::array<OptionInfo, optionCount> infos{{
    {"", true},                                 // Toolbar1
    {"", true},                                 // Toolbar2
    {"", false},                                // Toolbar3
    {"", true},                                 // AutoCloseBrackets
    {"", false},                                // AutoScripts
    {"", true},                                 // WordWrap
    {"", true},                                 // ActiveBackslash
    {"", false},                                // BulletItems
    {"Opciones/convertirAcentosAlPegar", true}, // PasteConversion
    {"Opciones/RevisarOrtografia", true},       // Spelling
    {"Opciones/LetraDeAnchoFijo", false},       // FixedFont
    {"Ver/NumerosDeLinea", true},               // LineNumbers
    {"Ver/ResaltarSintaxis", true},             // Highlight
}};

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
    m_stored.fill(false);
    m_texts.fill(QString());
    if (!QFile::exists(path))
        return;
    const QSettings s(path, QSettings::IniFormat);
    loadTexts(s);
    for (int i = 0; i < optionCount; ++i) {
        const QString k = key(Option(i));
        if (k.isEmpty() || !s.contains(k))
            continue;
        m_stored[i] = true;
        setDefault(Option(i), s.value(k).toBool());
    }
}

void Options::setDefault(Option o, bool on)
{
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
    QSettings s(m_path, QSettings::IniFormat); // written aside and renamed into place
    s.setValue(k, on);
    s.sync();
    if (s.status() != QSettings::NoError)
        return false;
    m_stored[int(o)] = true;
    return true;
}

// ---------------------------------------------------------------------------------------
// Kept text settings

namespace {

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
        m_texts[i] = v.typeId() == QMetaType::QString ? v.toString() : QString();
    }
}

bool Options::setText(TextSetting t, const QString &value)
{
    if (m_texts[int(t)] == value)
        return true;
    m_texts[int(t)] = value;
    if (m_path.isEmpty())
        return true;
    QSettings s(m_path, QSettings::IniFormat); // written aside and renamed into place
    s.setValue(key(t), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace app
