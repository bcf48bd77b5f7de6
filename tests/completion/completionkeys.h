#pragma once
// Typing into whatever control has the focus, as a user's keyboard would: each key goes
// to the focused control, so a key after "\" lands in the pop-up only if it took the focus.

#include "completion/ui/commandpopup.h"
#include "support/formfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace keys {

// One key, with the text it types (which the layout decides).
inline void press(Qt::Key key, const QString &text = {},
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "no control has the focus");
    QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

// ASCII characters, one key each.
inline void type(const QString &chars)
{
    for (const QChar c : chars) {
        const char ascii = c.toLatin1();
        press(QTest::asciiToKey(ascii), QString(c));
    }
}

inline void enter()
{
    press(Qt::Key_Return, QStringLiteral("\r"));
}

} // namespace keys

// The prepare step of a FormFixture that starts with cmd.txt holding these bytes.
inline std::function<void(FormFixture &)> personalList(const QByteArray &bytes)
{
    return [bytes](FormFixture &f) {
        QDir().mkpath(f.home.dataFolder());
        QFile file(f.home.dataFolder() + QStringLiteral("/cmd.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
}

// The window's completion pop-up, found by its object name.
inline completion::CommandPopup &commandPopupOf(const QWidget &window)
{
    auto *popup = window.findChild<completion::CommandPopup *>(QStringLiteral("commandPopup"));
    if (!popup)
        qFatal("no completion pop-up in the window");
    return *popup;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no se pudo leer>");
}
