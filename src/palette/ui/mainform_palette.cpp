// The memory buttons and the button files.

#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "palette/buttonfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QToolButton>

// Each memory button gets two routes: a click goes to mClick() and a press goes to mMouseDown().
// The filter answers false, so the press still reaches the button and a left press can end in a
// click. The index is captured by value, because i is gone when the handlers run.
void MainWindow::setupPaletteActions()
{
    for (int i = 0; i < int(memoryButtons.size()); ++i) {
        QToolButton *b = memoryButtons[i];
        connect(b, &QToolButton::clicked, this, [this, i] { mClick(i); });
        // A tool button reports no presses but left ones: every press is watched here.
        b->installEventFilter(new ui::EventWatcher(
            QEvent::MouseButtonPress,
            [this, i](QEvent *e) {
                mMouseDown(i, static_cast<QMouseEvent *>(e)->button());
                return false;
            },
            b));
    }
}

// ---------------------------------------------------------------------------------------
// Memory buttons

QString MainWindow::memoryText(int button) const
{
    // The hidden memory has no toolbar button to carry its text, so it is told apart before
    // memoryButtons is indexed.
    return button == hiddenMemory ? m.hint : ui::hint(memoryButtons[button]);
}

// Must keep the same split as memoryText(), or mClick() would insert something other than what
// mMouseDown() stored.
void MainWindow::setMemoryText(int button, const QString &hint)
{
    if (button == hiddenMemory)
        m.hint = hint;
    else
        ui::setHint(memoryButtons[button], hint);
}

void MainWindow::mMouseDown(int button, Qt::MouseButton pressed)
{
    if (pressed != Qt::RightButton)
        return;
    // The selection is read before anything changes: with nothing selected, a right press leaves
    // both the clipboard and the button's text as they were.
    const QString selection = selectedText();
    if (selection.isEmpty())
        return;
    // The selection is copied as the user's own clipboard text; the button keeps its
    // first line.
    editor->copy();
    // Follows copy(), so that the clipboard already holds the selection when it runs.
    captureClipboard();
    setMemoryText(button, palette::memorisedText(selection));
}

void MainWindow::mClick(int button)
{
    PasteViaClipboard(memoryText(button));
    if (editor->isEnabled() && editor->isVisible())
        editor->setFocus();
    mclipClick();
}

// ---------------------------------------------------------------------------------------
// Button files: the quick-character buttons Button5..Button9, then M1..M5

void MainWindow::CargbotonClick()
{
    // The position in this list decides the button: 0 to 4 are quick-character buttons, later ones
    // memory buttons shifted by five, so i = 7 is memoryButtons[2]. SalBotonClick() uses the same
    // rule, which keeps each file with its button.
    const QStringList names = palette::buttonFileNames();
    QStringList failures;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = DataFolder + u'/' + names[i];
        if (!QFile::exists(path))
            continue; // the button keeps what it has
        const platform::ReadResult file = platform::readTextFile(path);
        if (!file.ok) {
            // Both values go in with one arg() call: a path that itself contains "%2" is then not
            // taken for a place to fill.
            failures += QStringLiteral("«%1»: %2").arg(path, file.error);
            continue;
        }
        const palette::ButtonText read = palette::parseButtonFile(file.text);
        QToolButton *b = i < 5 ? quickButtons[i] : memoryButtons[i - 5];
        ui::setCaption(b, read.caption);
        ui::setHint(b, read.hint);
    }
    // Told once after the loop, so several unreadable files give one message and the readable ones
    // are already loaded.
    if (!failures.isEmpty())
        dialogs().ShowMessage(
            QStringLiteral("No se pudieron leer estos archivos de botones; esos botones "
                           "conservan sus valores de inicio:\n") +
            failures.join(u'\n'));
}

void MainWindow::SalBotonClick()
{
    const QStringList names = palette::buttonFileNames();
    QStringList failures;
    QDir().mkpath(DataFolder); // removed while the program ran: the buttons still go home
    for (int i = 0; i < names.size(); ++i) {
        const QToolButton *b = i < 5 ? quickButtons[i] : memoryButtons[i - 5];
        const QString path = DataFolder + u'/' + names[i];
        // An empty string means the file was written; other results are the reason shown to the
        // user. The loop goes on after a failure, so one bad file does not keep the other buttons
        // from being saved.
        const QString error = platform::writeTextFile(
            path, palette::buttonFileText({ui::caption(b), ui::hint(b)}), platform::dataFileFormat);
        if (!error.isEmpty())
            failures += QStringLiteral("«%1»: %2").arg(path, error);
    }
    if (!failures.isEmpty())
        dialogs().ShowMessage(
            QStringLiteral("No se pudieron guardar estos archivos de botones; los cambios de "
                           "esos botones se pierden:\n") +
            failures.join(u'\n'));
}
