#pragma once
// Why a file operation failed, in Spanish whatever the machine's locale: the common system
// reasons come from one table here, the rest from the system's own text. The texts are
// lower case without a final stop, to end a message after ": ".

#include <QString>

class QFileDevice;

namespace platform {

// The reason for the system error number errnum (an errno value).
QString systemReason(int errnum);

// The reason for the operation that just failed on file, for when errno is not at hand: the
// device's error text turned back into its error number where it is one of the table's,
// else that text. When the device gives no reason of its own (a short write leaves none),
// errnum gives it if it is not 0: the errno the failing call left, cleared before the call.
QString fileReason(const QFileDevice &file, int errnum = 0);

} // namespace platform
