#pragma once
// One main window on its own data folder, with scripted dialogs, a fixed clock
// (21/12/2000 10:15:30) and a 1024 x 768 screen. The welcome message is expected here;
// answers and messages of the rest of the start-up can be scripted on dialogs through the
// prepare callback, which runs before the window is built.

#include "app/ui/editor.h"
#include "completion/ui/completioncontroller.h"
#include "graphics/ui/graphicscontroller.h"
#include "multifile/ui/multifilecontroller.h"
#include "search/ui/searchcontroller.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/testwindow.h"
#include "tables/ui/tablecontroller.h"

#include <QTest>
#include <functional>
#include <memory>

// The message every start of the window shows first.
inline const QString welcomeMessage = QStringLiteral(
    "Bienvenido a Zembra, el editor de LaTeX para quien escribe matemáticas: apuntes, "
    "prácticas y exámenes.\n\nEscriba \\ para ver la lista de comandos; la columna de la "
    "izquierda inserta símbolos. La ayuda está en el menú \"Ayuda\".");

// A feature's controller in a window (each is a child object of the window).
template <class T> T &controllerOf(const QObject &window)
{
    T *c = window.findChild<T *>();
    if (!c)
        qFatal("no controller of that type in the window");
    return *c;
}

// The panels a window makes only when they are first opened (the table generator, search
// and replace, the picture viewer, the file browser, the command-list editor), made now, hidden, as
// their first opening makes them, so that their controls can be found by name.
inline void makeLaterPanels(const QObject &window)
{
    controllerOf<TableController>(window).panel();
    controllerOf<SearchController>(window).panel();
    controllerOf<GraphicsController>(window).panel();
    controllerOf<MultiFileController>(window).fileBrowser();
    controllerOf<completion::CompletionController>(window).commandListPanel();
}

// A shown window on the home the test has set, as when the program is started again there.
// It expects its welcome message in dialogs.
inline std::unique_ptr<TestWindow> startWindow(ScriptedDialogs &dialogs)
{
    dialogs.expectMessage(welcomeMessage);
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.screen = QSize(1024, 768);
    auto w = std::make_unique<TestWindow>(setup);
    w->show();
    return w;
}

struct FormFixture
{
    explicit FormFixture(bool show = true, const std::function<void(FormFixture &)> &prepare = {})
    {
        setup.dialogs = &dialogs;
        setup.screen = QSize(1024, 768);
        setup.now = [this] { return clock; };
        dialogs.expectMessage(welcomeMessage);
        if (prepare)
            prepare(*this);
        // The welcome and the checks on what is left unused live in dialogs.
        if (setup.dialogs != &dialogs)
            qFatal("FormFixture: script f.dialogs rather than replacing them");
        form = std::make_unique<TestWindow>(setup);
        if (show) {
            form->show();
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form.get()))
                qWarning("window did not become active");
            form->editor()->setFocus();
        }
    }
    template <class T> T &controller() const { return controllerOf<T>(*form); }
    // A widget of the window by its object name, the panels made when first opened
    // included (they are made for it); null when there is none.
    template <class W = QWidget> W *widget(const char *name) const
    {
        if (W *w = form->findChild<W *>(QString::fromLatin1(name)))
            return w;
        makeLaterPanels(*form);
        return form->findChild<W *>(QString::fromLatin1(name));
    }
    TestHome home;
    ScriptedDialogs dialogs;
    MainWindowSetup setup;
    QDateTime clock{QDate(2000, 12, 21), QTime(10, 15, 30)};
    std::unique_ptr<TestWindow> form;
};
