/*
 * Converts a button to and from its two-line file text, and lists the file names whose positions
 * ButtonModel uses as button numbers.
 */
#include "palette/buttonfiles.h"

namespace palette {

QStringList buttonFileNames()
{
    QStringList names;
    for (int n = 5; n <= 9; ++n)
        names += QStringLiteral("b%1.txt").arg(n);
    for (int n = 1; n <= 5; ++n)
        names += QStringLiteral("m%1.txt").arg(n);
    return names;
}

ButtonText parseButtonFile(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    return {lines.value(0), lines.size() > 1 ? lines[1] : QString()};
}

QString buttonFileText(const ButtonText &button)
{
    return button.caption + u'\n' + button.text + u'\n';
}

QString memorisedText(const QString &selection)
{
    // A selection without '\n' comes back whole; one starting with '\n' gives an empty text.
    return selection.section(u'\n', 0, 0);
}

} // namespace palette
