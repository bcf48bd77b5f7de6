/*
 * Turns dates and times into text by fixed patterns; an invalid one gives an empty string.
 */
#include "app/platform/dates.h"

namespace platform {

QString DateToStr(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TimeToStr(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace platform
