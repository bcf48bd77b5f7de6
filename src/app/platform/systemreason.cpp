#include "app/platform/systemreason.h"

#include <QBuffer>
#include <QFileDevice>
#include <cerrno>

namespace platform {

namespace {

struct Reason
{
    int errnum;
    const char *text; // UTF-8
};

const Reason reasons[] = {
    {ENOENT, "no existe el archivo o la carpeta"},
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "se ha superado la cuota de disco"},
    {EFBIG, "el archivo pasa del tamaño que el sistema permite"},
    {ENOTDIR, "no es una carpeta"},
    {EISDIR, "es una carpeta, no un archivo"},
    {EEXIST, "el archivo ya existe"},
};

} // namespace

QString systemReason(int errnum)
{
    for (const Reason &r : reasons) {
        if (r.errnum == errnum)
            return QString::fromUtf8(r.text);
    }
    // Qt's text: strerror's, except for the few Qt translates itself.
    return qt_error_string(errnum);
}

QString fileReason(const QFileDevice &file, int errnum)
{
    const QString said = file.errorString();
    // Qt words a system error as qt_error_string() does for its number, in the locale and
    // translation of this very process, so the same call recognises it.
    for (const Reason &r : reasons) {
        if (said == qt_error_string(r.errnum))
            return QString::fromUtf8(r.text);
    }
    // A device that has no reason of its own still shows the default text of every device.
    const bool saidNothing =
        file.error() == QFileDevice::NoError || said.isEmpty() || said == QBuffer().errorString();
    if (saidNothing && errnum != 0)
        return systemReason(errnum);
    return said;
}

} // namespace platform
