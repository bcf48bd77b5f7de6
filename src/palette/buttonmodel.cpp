#include "palette/buttonmodel.h"

#include "app/platform/textfile.h"

#include <QDir>
#include <QFile>

namespace palette {

QString ButtonModel::memoryInstruction()
{
    return QStringLiteral("Marque el texto y dé click (der) aquí para memorizar, luego dé click "
                          "(izq) para pegar");
}

ButtonModel::ButtonModel(QObject *parent)
    : QObject(parent), m_buttons{{{QStringLiteral("%"), QStringLiteral("\\%")},
                                  {QStringLiteral("ñ"), QStringLiteral("\\~n")},
                                  {QStringLiteral("í"), QStringLiteral("\\'{\\i}")},
                                  {QStringLiteral("¿?"), QStringLiteral("?`?")},
                                  {QStringLiteral("\""), QStringLiteral("``''")},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {QStringLiteral("M"), {}}}}
{
    for (int i = 0; i < memoryCount; ++i)
        m_buttons[memory(i)] = {QStringLiteral("M%1").arg(i + 1), memoryInstruction()};
}

void ButtonModel::setButton(int n, const ButtonText &b)
{
    if (m_buttons[n] == b)
        return;
    m_buttons[n] = b;
    emit changed(n);
}

void ButtonModel::setText(int n, const QString &text)
{
    setButton(n, {m_buttons[n].caption, text});
}

QStringList ButtonModel::read(const QString &folder)
{
    const QStringList names = buttonFileNames();
    QStringList failures;
    for (int n = 0; n < names.size(); ++n) {
        const QString path = folder + u'/' + names[n];
        if (!QFile::exists(path))
            continue; // the button keeps what it has
        const platform::ReadResult file = platform::readTextFile(path);
        if (!file.ok) {
            failures += QStringLiteral("«%1»: %2").arg(path, file.error);
            continue;
        }
        setButton(n, parseButtonFile(file.text));
    }
    return failures;
}

QStringList ButtonModel::write(const QString &folder) const
{
    const QStringList names = buttonFileNames();
    QStringList failures;
    QDir().mkpath(folder); // removed while the program ran: the buttons still go home
    for (int n = 0; n < names.size(); ++n) {
        const QString path = folder + u'/' + names[n];
        const QString error =
            platform::writeTextFile(path, buttonFileText(m_buttons[n]), platform::dataFileFormat);
        if (!error.isEmpty())
            failures += QStringLiteral("«%1»: %2").arg(path, error);
    }
    return failures;
}

} // namespace palette
