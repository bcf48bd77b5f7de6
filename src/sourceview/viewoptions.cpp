/*
 * Loads and saves the source view's options as an INI file, and the personal word list as plain
 * text. Both work on the path they are given and keep no state between calls. A file that is not
 * there yields the defaults or an empty list, so a first run needs no set-up.
 */
#include "sourceview/viewoptions.h"

#include "app/platform/textfile.h"

#include <QFile>
#include <QSettings>

namespace sourceview {

namespace {
const QString lineNumbersKey = QStringLiteral("Ver/NumerosDeLinea");
const QString highlightKey = QStringLiteral("Ver/ResaltarSintaxis");
const QString spellingKey = QStringLiteral("Opciones/RevisarOrtografia");
const QString fixedFontKey = QStringLiteral("Opciones/LetraDeAnchoFijo");
} // namespace

ViewOptions readViewOptions(const QString &path)
{
    ViewOptions o;
    if (!QFile::exists(path))
        return o;
    // Each value is read with the field's present value as fallback, so the defaults stand only in
    // the struct.
    const QSettings s(path, QSettings::IniFormat);
    o.lineNumbers = s.value(lineNumbersKey, o.lineNumbers).toBool();
    o.highlight = s.value(highlightKey, o.highlight).toBool();
    // The key's presence is what tells "never chosen" from a stored false.
    if (s.contains(spellingKey))
        o.spelling = s.value(spellingKey).toBool();
    o.fixedFont = s.value(fixedFontKey, o.fixedFont).toBool();
    return o;
}

bool writeViewOptions(const QString &path, const ViewOptions &options)
{
    QSettings s(path, QSettings::IniFormat);
    s.setValue(lineNumbersKey, options.lineNumbers);
    s.setValue(highlightKey, options.highlight);
    // An unset choice removes the key, so that the next reading finds it unset again.
    if (options.spelling)
        s.setValue(spellingKey, *options.spelling);
    else
        s.remove(spellingKey);
    s.setValue(fixedFontKey, options.fixedFont);
    // Writes now, so that the status below tells how the writing went.
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList readWordList(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString w = line.trimmed();
        if (!w.isEmpty())
            words.append(w);
    }
    return words;
}

QString appendToWordList(const QString &path, const QString &word)
{
    QStringList words = readWordList(path);
    words.append(word);
    return platform::writeBytesAtomically(path, (words.join(u'\n') + u'\n').toUtf8());
}

} // namespace sourceview
