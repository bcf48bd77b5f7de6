#pragma once
// The options of the Opciones and Ver menus: one typed model that the menus' check marks
// follow and the commands read. Those marked as kept live in "vista.ini" in the data folder;
// this model is the only writer of that file. Qt Core only.

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <utility>

class QSettings;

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

// The TeX engine a compile drives through latexmk.
enum class TexEngine { PdfLatex, XeLatex, LuaLatex };

class Options : public QObject
{
    Q_OBJECT
public:
    explicit Options(QObject *parent = nullptr);

    // Reads the kept options, the zoom and the window's place from the INI file at path,
    // which later changes are written to; what the file lacks (or a missing file) keeps its
    // default, and so does a value that is not of its kind or out of its range. A file that
    // cannot be read or is damaged gives every default and a loadProblem. Emits changed for
    // each option whose value this changes, zoomChanged when the zoom changes.
    void load(const QString &path);
    // Why the last load took the defaults for the whole file (it could not be read, or is
    // damaged), in one line for the status bar; empty when the file was read or is missing.
    QString loadProblem() const { return m_loadProblem; }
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

    // ---- the zoom: the editors' face as a percentage of its normal size ----
    static constexpr int normalZoom = 100, minZoom = 50, maxZoom = 300, zoomStep = 10;
    int zoom() const { return m_zoom; }
    // Sets the zoom, bounded to minZoom..maxZoom, emits zoomChanged when it changes and
    // writes it to the file; false when it could not be written (it holds until the end).
    bool setZoom(int percent);

    // ---- the window's place: its normal geometry and whether it is maximised ----
    struct WindowPlace
    {
        QRect geometry; // the normal (not maximised) geometry, frame excluded
        bool maximised = false;
        bool operator==(const WindowPlace &) const = default;
    };
    // The place the file held, when it fits on a screen of that size (no larger than it, its
    // top left corner on it); none on the first start or when it does not fit.
    std::optional<WindowPlace> windowPlace(QSize screen) const;
    // Writes the place to the file; false when it could not be written.
    bool setWindowPlace(const WindowPlace &place);

    // ---- compiling: the engine and the longest a run may take, kept ----
    static constexpr int defaultCompileSeconds = 60, minCompileSeconds = 1,
                         maxCompileSeconds = 3600;
    TexEngine texEngine() const { return m_texEngine; }
    // Sets the engine, emits compileChanged when it changes and writes it to the file; false
    // when it could not be written (it holds until the end).
    bool setTexEngine(TexEngine engine);
    int compileSeconds() const { return m_compileSeconds; }
    // Sets the time limit, bounded to minCompileSeconds..maxCompileSeconds, as setTexEngine.
    bool setCompileSeconds(int seconds);

signals:
    void changed(app::Option option, bool on);
    void compileChanged();
    void zoomChanged(int percent);

private:
    void loadTexts(const QSettings &s);
    void loadCompile(const QSettings &s);

    void loadOptions(const QSettings &s);
    void loadView(const QSettings &s);
    // Writes the values to the file at once (written aside and renamed into place); a
    // damaged file is first moved aside to "<file>.dañado", so nothing of it is lost.
    bool write(const QList<std::pair<QString, QVariant>> &values);

    QString m_path;
    QString m_loadProblem;
    bool m_damaged = false;
    int m_zoom = normalZoom;
    std::optional<WindowPlace> m_place;
    bool m_placeStored = false; // vista.ini holds m_place, as read or as last written
    std::array<bool, optionCount> m_values{};
    std::array<bool, optionCount> m_stored{};
    std::array<QString, textSettingCount> m_texts;
    TexEngine m_texEngine = TexEngine::PdfLatex;
    int m_compileSeconds = defaultCompileSeconds;
};

} // namespace app
