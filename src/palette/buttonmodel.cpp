#include "palette/buttonmodel.h"

#include "app/platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <vector>

namespace palette {

namespace {

// Whether the file at path is a plain file holding exactly these bytes.
bool holds(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() != bytes.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

} // namespace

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
    QDir().mkpath(folder); // removed while the program ran: the buttons still go home
    // A file that already holds its button's bytes stays as it is. The others are written at
    // the same time, each aside, forced to the disk and renamed over its file: the disk takes
    // their syncs together instead of one after another (the window waits for them at exit).
    std::vector<std::future<QString>> writes;
    writes.reserve(size_t(names.size()));
    for (int n = 0; n < names.size(); ++n) {
        const QString path = folder + u'/' + names[n];
        QByteArray bytes =
            platform::encodeText(buttonFileText(m_buttons[n]), platform::dataFileFormat);
        if (holds(path, bytes)) {
            std::promise<QString> done;
            done.set_value(QString());
            writes.push_back(done.get_future());
            continue;
        }
        writes.push_back(std::async(std::launch::async, [path, bytes = std::move(bytes)] {
            return platform::writeBytesAtomically(path, bytes);
        }));
    }
    QStringList failures;
    for (int n = 0; n < names.size(); ++n) {
        const QString error = writes[size_t(n)].get();
        if (!error.isEmpty())
            failures += QStringLiteral("«%1»: %2").arg(folder + u'/' + names[n], error);
    }
    return failures;
}

} // namespace palette
