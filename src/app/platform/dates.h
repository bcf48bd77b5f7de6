#pragma once
// Date and time texts in the program's Spanish forms, whatever the machine's locale.

#include <QDate>
#include <QString>
#include <QTime>

namespace platform {

QString DateToStr(const QDate &date); // "dd/MM/yyyy"
QString TimeToStr(const QTime &time); // "hh:mm:ss"
// The long time format used by time stamps in the document.
inline QString LongTimeToStr(const QTime &time)
{
    return TimeToStr(time);
}

} // namespace platform
