#pragma once
// One main window on its own data folder, with scripted dialogs, a fixed clock
// (21/12/2000 10:15:30) and a 1024 x 768 screen. Answers for the start-up dialogs can be
// scripted through the prepare callback, which runs before the window is built.

#include "app/ui/editor.h"
#include "app/ui/mainform.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>
#include <functional>
#include <memory>

struct FormFixture
{
    explicit FormFixture(bool show = true, const std::function<void(FormFixture &)> &prepare = {})
    {
        setup.dialogs = &dialogs;
        setup.screen = QSize(1024, 768);
        setup.now = [this] { return clock; };
        if (prepare)
            prepare(*this);
        form = std::make_unique<TMainForm>(setup);
        if (show) {
            form->show();
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form.get()))
                qWarning("window did not become active");
            form->editor->setFocus();
        }
    }
    TestHome home;
    ScriptedDialogs dialogs;
    MainFormSetup setup;
    QDateTime clock{QDate(2000, 12, 21), QTime(10, 15, 30)};
    std::unique_ptr<TMainForm> form;
};
