#include "preview/ui/pdfengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

namespace preview {

namespace {

// Where the module may lie: beside the program (a build folder), the library folder beside
// the program's folder, the library folder it is installed to, and the folder it was built
// in (tests and benchmarks run from sub-folders).
QStringList moduleCandidates()
{
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList folders{app, app + QStringLiteral("/../lib/zembra"),
                              app + QStringLiteral("/../" ZEMBRA_LIBDIR "/zembra"),
                              QStringLiteral(ZEMBRA_INSTALL_MODULE_DIR),
                              QStringLiteral(ZEMBRA_BUILD_MODULE_DIR)};
    QStringList files;
    for (const QString &f : folders)
        files << QDir::cleanPath(f + QStringLiteral("/zembra_poppler.so"));
    files.removeDuplicates();
    return files;
}

} // namespace

PdfEngine *pdfEngine(QString *why)
{
    static QMutex mutex;
    static PdfEngine *engine = nullptr;
    static QString problem;
    QMutexLocker lock(&mutex);
    if (!engine && problem.isEmpty()) {
        for (const QString &file : moduleCandidates()) {
            if (!QFileInfo::exists(file))
                continue;
            QLibrary library(file);
            auto factory =
                reinterpret_cast<ZembraPdfEngineFactory>(library.resolve("zembraPdfEngine"));
            if (factory) {
                engine = factory(); // the module stays loaded until the program ends
                break;
            }
            problem = library.errorString();
        }
        if (!engine)
            problem = QStringLiteral("No se encontró el módulo de PDF «zembra_poppler.so»%1.")
                          .arg(problem.isEmpty() ? QString() : QStringLiteral(": ") + problem);
    }
    if (!engine && why)
        *why = problem;
    return engine;
}

} // namespace preview
