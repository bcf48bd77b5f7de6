#include "app/ui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

void prepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Zembra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zembra"));
    QApplication::setOrganizationName(QStringLiteral("Zembra"));
    QApplication::setDesktopFileName(QStringLiteral("zembra"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    auto *qtbase = new QTranslator(&app);
    if (qtbase->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);
}

} // namespace ui
