// Markup commands of the toolbars and the menus: each handler reads the selection, calls
// the text transformation and applies it as one undo step. Insertions that stand for the
// old "Ins" route leave the clipboard alone; the others leave their result on it.

#include "app/platform/dates.h"
#include "app/platform/textfile.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "markup/markup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextCursor>
#include <QToolButton>
#include <memory>

namespace {

using ui::EventWatcher;

void watchRightPress(QWidget *w, std::function<void(Qt::MouseButton)> pressed)
{
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    w->installEventFilter(new EventWatcher(
        QEvent::MouseButtonPress,
        [pressed = std::move(pressed)](QEvent *e) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(e)->button();
            if (button != Qt::RightButton)
                return false;
            pressed(button);
            return true;
        },
        w));
}

} // namespace

void MainWindow::setupMarkupActions()
{
    // The commands of the entries and buttons are wired in the window's table; here are
    // the right presses, the buttons that carry an argument and the two lists.
    watchRightPress(inlineMathButton, [this](Qt::MouseButton b) { SpeedButton15MouseDown(b); });
    const std::pair<QToolButton *, markup::Alignment> aligners[] = {
        {alignLeftButton, markup::Alignment::Left},
        {centerButton, markup::Alignment::Center},
        {alignRightButton, markup::Alignment::Right}};
    for (const auto &[b, kind] : aligners)
        connect(b, &QToolButton::clicked, this, [this, kind] { JustificarClick(kind); });
    for (int i = 0; i < int(quickButtons.size()); ++i) {
        const int number = i + 5;
        connect(quickButtons[i], &QToolButton::clicked, this,
                [this, number] { Button5Click(number); });
        watchRightPress(quickButtons[i],
                        [this, number](Qt::MouseButton b) { Button5MouseDown(number, b); });
    }

    // activated: an entry chosen by the user (mouse or keys), not a change made in code.
    connect(sizeBox, &QComboBox::activated, this, &MainWindow::ComboBox1Click);
    connect(typeStyleBox, &QComboBox::activated, this, &MainWindow::TipoClick);
    auto onDoubleClick = [](QComboBox *box, std::function<void()> handler) {
        box->installEventFilter(new EventWatcher(
            QEvent::MouseButtonDblClick,
            [handler](QEvent *) {
                handler();
                return true;
            },
            box));
        // On a closed list the first press opens its pop-up, so the second press of a
        // double-click lands in the pop-up: the two presses still make the double-click.
        auto firstPress = std::make_shared<QElapsedTimer>();
        box->installEventFilter(new EventWatcher(
            QEvent::MouseButtonPress,
            [firstPress](QEvent *) {
                firstPress->start();
                return false;
            },
            box));
        // The window system may send that second press as a double-click of its own.
        for (const QEvent::Type second : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            box->view()->viewport()->installEventFilter(new EventWatcher(
                second,
                [box, firstPress, handler](QEvent *) {
                    if (!firstPress->isValid() ||
                        firstPress->elapsed() > QApplication::doubleClickInterval())
                        return false;
                    firstPress->invalidate();
                    box->hidePopup();
                    handler();
                    return true;
                },
                box));
        }
    };
    onDoubleClick(sizeBox, [this] { tamClick(); });
    onDoubleClick(typeStyleBox, [this] { TipoClick(); });
}

// ---------------------------------------------------------------------------------------
// Inline markup

void MainWindow::SpeedButton13Click()
{
    // Each stamp reads the clock anew.
    const QString start = platform::LongTimeToStr(now().time());
    const QString end = platform::LongTimeToStr(now().time());
    applyEdit(markup::displayMath(selectedText(), start, end));
    editor->setFocus();
}

void MainWindow::SpeedButton15Click()
{
    const QString s = selectedText();
    if (s.isEmpty()) {
        InsClick(QStringLiteral("\\mate{}"));
        return;
    }
    const app::Edit e = markup::wrapInArgument(s, QStringLiteral("\\mate"));
    applyEdit(e);
    setScratchClipboard(e.text);
}

void MainWindow::SpeedButton15MouseDown(Qt::MouseButton pressed)
{
    if (pressed == Qt::RightButton)
        InsClick(QStringLiteral("\\newcommand{\\mate}[1]{$\\displaystyle #1 $}"));
}

void MainWindow::textoClick()
{
    const QString s = selectedText();
    if (s.isEmpty()) {
        InsClick(QStringLiteral("\\mbox{}"));
        return;
    }
    const app::Edit e = markup::wrapInArgument(s, QStringLiteral("\\mbox"));
    applyEdit(e);
    setScratchClipboard(e.text);
}

void MainWindow::Button3Click()
{
    applyEdit(markup::braces(selectedText()));
    editor->setFocus();
}

void MainWindow::l1Click()
{
    InsClick(markup::delimiters(selectedText(), markup::Delimiter::Parenthesis).text);
}

void MainWindow::l2Click()
{
    InsClick(markup::delimiters(selectedText(), markup::Delimiter::Bracket).text);
}

void MainWindow::l3Click()
{
    InsClick(markup::delimiters(selectedText(), markup::Delimiter::Brace).text);
}

void MainWindow::Entrecomillar1Click()
{
    if (const auto e = markup::quotes(selectedText()))
        InsClick(e->text);
}

void MainWindow::Saltodepgina1Click()
{
    InsClick(QStringLiteral("\\newpage "));
}

// ---------------------------------------------------------------------------------------
// Alignment, lists and header files

void MainWindow::JustificarClick(markup::Alignment kind)
{
    const QString s = selectedText();
    if (s.isEmpty())
        return;
    Justificar = int(kind);
    const QString begin = platform::LongTimeToStr(now().time());
    const QString end = platform::LongTimeToStr(now().time());
    const auto e = markup::align(s, markup::Alignment(Justificar), begin, end);
    applyEdit(*e);
    setScratchClipboard(e->text);
    editor->setFocus();
}

void MainWindow::Vietas1Click()
{
    const QString answer =
        dialogs().InputBox(QStringLiteral("Introduciendo viñetas"),
                           QStringLiteral("Número de viñetas"), QStringLiteral("2"));
    int items = 0;
    if (const std::optional<int> n = markup::parseItemCount(answer); !n) {
        dialogs().ShowMessage(QStringLiteral("Error al ingresar el número"));
    } else if (*n > markup::maxListItems) {
        dialogs().ShowMessage(
            QStringLiteral("Son demasiadas viñetas: el máximo es %1.").arg(markup::maxListItems));
    } else {
        items = *n;
    }
    const int number = bulletsButton->property("tag").toInt() + 1;
    bulletsButton->setProperty("tag", number);
    const app::Edit e = markup::numberedList(
        number, items, action(QStringLiteral("Escribirvieneitemenlasvietas1"))->isChecked());
    applyEdit(e);
    setScratchClipboard(e.text);
    editor->setFocus();
}

void MainWindow::EncabezadoTexto1Click()
{
    const std::optional<QString> path =
        dialogs().openFile(QStringLiteral("Buscando encabezados/texto"), DataFolder,
                           QStringLiteral("Archivos TeX (*.Tex);;Archivos Texto (*.txt)"));
    if (!path)
        return;
    const platform::ReadResult file = platform::readTextFile(*path);
    if (!file.ok) {
        dialogs().ShowMessage(
            QStringLiteral("No se pudo leer el archivo «%1»: %2.").arg(*path, file.error));
        return;
    }
    PasteViaClipboard(file.text);
    editor->setFocus();
}

// ---------------------------------------------------------------------------------------
// Date and quick characters

void MainWindow::Fecha1Click()
{
    calendar()->show();
    calendar()->raise();
    calendar()->setFocus();
}

void MainWindow::calDblClick(const QDate &date)
{
    InsClick(markup::spanishDate(date));
    calendar()->hide();
}

void MainWindow::Button5Click(int button)
{
    const QString hint = ui::hint(quickButtons[button - 5]);
    // "¿?" and the quotes leave the caret inside what they insert, for the user to type.
    int backUp = 0;
    if (button == 8 && hint.contains(u'?'))
        backUp = 1;
    else if (button == 9 && hint.contains(QStringLiteral("``")))
        backUp = 2;
    applyEdit(markup::quickInsert(selectedText(), hint, backUp));
    editor->setFocus();
}

void MainWindow::Button5MouseDown(int button, Qt::MouseButton pressed)
{
    if (pressed != Qt::RightButton)
        return;
    QToolButton *b = quickButtons[button - 5];
    ui::setHint(b, dialogs().InputBox(QStringLiteral("Introduzca el síbolo"),
                                      QStringLiteral("Símbolo"), ui::hint(b)));
    ui::setCaption(b, dialogs().InputBox(QStringLiteral("Etiqueta del botón"),
                                         QStringLiteral("Símbolo"), ui::caption(b)));
}

// ---------------------------------------------------------------------------------------
// Helpers of the window's own, allowed its members.
struct MarkupGlue
{
    // With a selection the result stays on the clipboard; without one, `bare` goes in at the
    // caret and the clipboard is left alone.
    static void declare(MainWindow &w, const QString &command, const QString &bare)
    {
        const QString s = w.selectedText();
        if (s.isEmpty()) {
            w.InsClick(bare);
            return;
        }
        const app::Edit e = markup::wrapDeclaration(s, command);
        w.applyEdit(e);
        w.setScratchClipboard(e.text);
        w.editor->setFocus();
    }
};

void MainWindow::Button1Click()
{
    MarkupGlue::declare(*this, QStringLiteral("\\bf"), QStringLiteral("\\bf "));
}

void MainWindow::ComboBox1Click()
{
    if (sizeBox->currentIndex() < 0)
        return; // nothing chosen yet
    MarkupGlue::declare(*this, sizeBox->currentText(), sizeBox->currentText());
}

void MainWindow::tamClick()
{
    ComboBox1Click();
}

void MainWindow::TipoClick()
{
    if (typeStyleBox->currentIndex() < 0)
        return;
    const QString command = markup::styleCommand(typeStyleBox->currentText());
    MarkupGlue::declare(*this, command, command + u' ');
}

void MainWindow::quiteClick()
{
    const QString s = selectedText();
    if (s.isEmpty())
        return;
    const app::Edit e = markup::removeCommand(s);
    if (e.text == s) {
        // Nothing to remove: no empty undo step, but the caret and the clipboard end as
        // after any removal.
        QTextCursor c = editor->textCursor();
        c.setPosition(c.selectionEnd());
        editor->setTextCursor(c);
    } else {
        applyEdit(e);
    }
    if (!e.text.isEmpty()) // «{\bf}» leaves nothing
        setScratchClipboard(e.text);
    editor->setFocus();
}

// ---------------------------------------------------------------------------------------
// Comments

void MainWindow::Comentario1Click()
{
    const QString s = selectedText();
    if (s.isEmpty()) {
        InsClick(QStringLiteral("%"));
        return;
    }
    const app::Edit e = markup::comment(s);
    applyEdit(e);
    setScratchClipboard(e.text);
    editor->setFocus();
}

void MainWindow::Quitarcomentario1Click()
{
    const QString s = selectedText();
    if (s.isEmpty())
        return;
    const app::Edit e = markup::uncomment(s);
    applyEdit(e);
    // An uncommented text that comes out empty leaves nothing to put on the clipboard.
    if (!e.text.isEmpty())
        setScratchClipboard(e.text);
    editor->setFocus();
}
