#pragma once
// The options of the Opciones and Ver menus: one typed model that the menus' check marks
// follow and the commands read. Those marked as kept live in "vista.ini" in the data folder;
// this model is the only writer of that file. Qt Core only.

#include <QObject>
#include <QString>
#include <array>

class QSettings;

namespace app {

enum class Option {
    Toolbar1,          // "Barrar # 1"
    Toolbar2,          // "Barra # 2"
    Toolbar3,          // "Barra # 3": the open-documents bar
    AutoCloseBrackets, // "Cerrar llaves automáticamente"
    AutoScripts,       // "Colocar ^{} y _{} automáticamente" (hidden)
    WordWrap,          // "WordWrap"
    ActiveBackslash,   // "Backslash activo"
    BulletItems,       // "Escribir \"viene item\" en las viñetas"
    PasteConversion,   // "Convertir acentos al pegar"
    Spelling,          // "Revisar la ortografía"
    FixedFont,         // "Letra de ancho fijo"
    LineNumbers,       // "Números de línea"
    Highlight,         // "Resaltar la sintaxis"
};
inline constexpr int optionCount = int(Option::Highlight) + 1;

// Kept settings that are text rather than a check mark.
enum class TextSetting {
    OpenFolder,   // the folder the open dialog last opened a file from
    SaveAsFolder, // the folder "Salve como" last wrote a file to
};
inline constexpr int textSettingCount = int(TextSetting::SaveAsFolder) + 1;

class Options : public QObject
{
    Q_OBJECT
public:
    explicit Options(QObject *parent = nullptr);

    // Reads the kept options from the INI file at path, which later changes are written to;
    // those the file lacks (or a missing file) keep their defaults. Emits changed for each
    // option whose value this changes.
    void load(const QString &path);
    QString path() const { return m_path; }

    bool value(Option o) const { return m_values[int(o)]; }
    // Whether the file read by load held the option (false for options never kept).
    bool stored(Option o) const { return m_stored[int(o)]; }
    // Sets the option, emits changed when its value changes, and writes a kept option to the
    // file (written aside and renamed into place). False when it could not be written: the
    // value then holds until the program ends.
    bool set(Option o, bool on);
    // Sets the option without writing the file, as a default the user never chose.
    void setDefault(Option o, bool on);

    // The option's key in the INI file; empty for options that are not kept between runs.
    static QString key(Option o);
    static bool defaultValue(Option o);

    // ---- kept text settings ----
    // The setting's value: the one load read, or the one last set; empty when neither.
    QString text(TextSetting t) const { return m_texts[int(t)]; }
    // Sets the setting and writes it to the file (written aside and renamed into place).
    // False when it could not be written: the value then holds until the program ends.
    bool setText(TextSetting t, const QString &value);
    static QString key(TextSetting t);

signals:
    void changed(app::Option option, bool on);

private:
    void loadTexts(const QSettings &s);

    QString m_path;
    std::array<bool, optionCount> m_values{};
    std::array<bool, optionCount> m_stored{};
    std::array<QString, textSettingCount> m_texts;
};

} // namespace app
