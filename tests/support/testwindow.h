#pragma once
// The main window as tests and benchmarks drive it: its public functions, the current
// editor, and the toolbar controls found by their object names, as a user finds them by
// what they are.

#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "app/ui/workspace.h"
#include "completion/ui/completioncontroller.h"
#include "documents/ui/documentscontroller.h"

#include <QComboBox>
#include <QToolButton>

class TestWindow : public MainWindow
{
public:
    // Once the lists a first run copies into the data folder are there, so that a test may
    // change or remove them.
    explicit TestWindow(const MainWindowSetup &setup, QWidget *parent = nullptr)
        : MainWindow(setup, parent)
    {
        for (completion::CompletionController *c :
             findChildren<completion::CompletionController *>())
            c->finishListCopies();
    }

    Editor *editor() const { return &workspace().editor(); }
    QString dataFolder() const { return workspace().dataFolder(); }
    QToolButton *button(const char *name) const { return control<QToolButton>(name); }
    QComboBox *comboBox(const char *name) const { return control<QComboBox>(name); }
    QWidget *widget(const char *name) const { return control<QWidget>(name); }
    // Waits until the backup copies asked for so far are on the disk: a thread of their own
    // writes them into the data folder, which a test may only take away once they are.
    void waitForBackups() const
    {
        for (DocumentsController *d : findChildren<DocumentsController *>())
            d->waitForBackups();
    }
    // The symbol-column button of symbol n, 4 to 26.
    QToolButton *symbolButton(int n) const
    {
        return control<QToolButton>(qPrintable(QStringLiteral("symbolButton%1").arg(n)));
    }

private:
    template <class W> W *control(const char *name) const
    {
        W *w = findChild<W *>(QString::fromLatin1(name));
        if (!w)
            qFatal("the window has no control named %s", name);
        return w;
    }
};
