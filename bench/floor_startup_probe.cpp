// The floor a start-up is measured against: a bare main window with the same Qt modules
// and application set-up, a menu bar of twenty entries, two toolbars of twelve actions and
// a plain-text editor, loading the file named on the command line if there is one.

#include "probeready.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The same names, locale and Spanish standard buttons as the program.
    QApplication::setApplicationName(QStringLiteral("Floor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Floor"));
    QApplication::setOrganizationName(QStringLiteral("Floor"));
    QApplication::setDesktopFileName(QStringLiteral("floor"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto *qtbase = new QTranslator(&app);
    if (qtbase->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    auto *editor = new QPlainTextEdit(&window);
    window.setCentralWidget(editor);

    const struct
    {
        const char *title;
        std::initializer_list<const char *> entries;
    } menus[] = {
        {"&Archivo",
         {"&Nuevo", "&Abrir...", "&Guardar", "Guardar &como...", "&Imprimir", "&Salir"}},
        {"&Editar", {"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Seleccionar &todo"}},
        {"&Insertar", {"&Fecha", "&Tabla", "&Imagen", "&Comando"}},
        {"&Ver", {"Barra &1", "Barra &2"}},
        {"Ay&uda", {"&Contenido", "&Acerca de"}},
    };
    for (const auto &m : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(m.title));
        for (const char *entry : m.entries)
            menu->addAction(QString::fromUtf8(entry));
    }

    // The first toolbar carries the style's pictures, the second plain captions.
    QToolBar *files = window.addToolBar(QStringLiteral("Archivos"));
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileIcon,      QStyle::SP_DirOpenIcon,      QStyle::SP_DialogSaveButton,
        QStyle::SP_DriveFDIcon,   QStyle::SP_ComputerIcon,     QStyle::SP_ArrowBack,
        QStyle::SP_ArrowForward,  QStyle::SP_TrashIcon,        QStyle::SP_FileDialogNewFolder,
        QStyle::SP_BrowserReload, QStyle::SP_DialogHelpButton, QStyle::SP_DialogCloseButton};
    int n = 0;
    for (const QStyle::StandardPixmap p : pictures)
        files->addAction(window.style()->standardIcon(p), QStringLiteral("Acción %1").arg(++n));
    QToolBar *marks = window.addToolBar(QStringLiteral("Marcas"));
    for (const char *caption :
         {"$$", "$", "T", "(..)", "[..]", "{..}", "{}", "Viñeta", "\\", "N", "Izq", "Der"})
        marks->addAction(QString::fromUtf8(caption));

    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            editor->setPlainText(QString::fromUtf8(file.readAll()));
    }
    editor->setFocus();

    // Without a window manager nobody maximises the window: it takes the screen itself.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    reportReadyWhenIdle(&window);
    return app.exec();
}
