#include "app/ui/application.h"

#include "app/platform/processend.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

void prepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Zembra"));
    // On X11 and Wayland Qt adds " — " and the display name to every window title that does
    // not already end with it. The program builds its captions whole ("Zembra: tesis.tex",
    // a dialog's own caption), so the display name is empty and nothing is appended.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setOrganizationName(QStringLiteral("Zembra"));
    QApplication::setDesktopFileName(QStringLiteral("zembra"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    auto *qtbase = new QTranslator(&app);
    if (qtbase->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);
}

void endProcessWithLastWindow(QApplication &app)
{
    // Before the loop's end deletes what was handed to deleteLater() (the editors of the
    // documents closed by the exit steps).
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app,
                     [] { platform::markProcessEnding(); });
}

QStringList commandLineFiles()
{
    QStringList files = QCoreApplication::arguments();
    if (!files.isEmpty())
        files.removeFirst();
    for (QString &file : files)
        file = QFileInfo(file).absoluteFilePath();
    return files;
}

} // namespace ui
