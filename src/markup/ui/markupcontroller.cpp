#include "markup/ui/markupcontroller.h"

#include "app/dialogs.h"
#include "app/options.h"
#include "app/platform/dates.h"
#include "app/platform/textfile.h"
#include "app/shell.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextCursor>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using ui::EventWatcher;

// A right press on w runs `pressed` and goes no further: no context menu, no click.
void watchRightPress(QWidget *w, std::function<void()> pressed)
{
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    w->installEventFilter(new EventWatcher(
        QEvent::MouseButtonPress,
        [pressed = std::move(pressed)](QEvent *e) {
            if (static_cast<QMouseEvent *>(e)->button() != Qt::RightButton)
                return false;
            pressed();
            return true;
        },
        w));
}

// A double-click on a list runs handler, whether the list is open or closed.
void watchDoubleClick(QComboBox *box, std::function<void()> handler)
{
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
}

} // namespace

MarkupController::MarkupController(Workspace &workspace, const Controls &controls, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_controls(controls)
{
    watchRightPress(controls.inlineMathButton, [this] { insertInlineMathDefinition(); });
    const std::pair<QToolButton *, markup::Alignment> aligners[] = {
        {controls.alignLeftButton, markup::Alignment::Left},
        {controls.centerButton, markup::Alignment::Center},
        {controls.alignRightButton, markup::Alignment::Right}};
    for (const auto &[b, kind] : aligners)
        connect(b, &QToolButton::clicked, this, [this, kind] { align(kind); });

    // activated: an entry chosen by the user (mouse or keys), not a change made in code.
    connect(controls.sizeBox, &QComboBox::activated, this, &MarkupController::applyChosenSize);
    connect(controls.typeStyleBox, &QComboBox::activated, this,
            &MarkupController::applyChosenTypeStyle);
    watchDoubleClick(controls.sizeBox, [this] { applyChosenSize(); });
    watchDoubleClick(controls.typeStyleBox, [this] { applyChosenTypeStyle(); });
}

void MarkupController::startUp()
{
    m_startDate = m_workspace.now().date();
}

bool MarkupController::refusesEdits()
{
    if (!m_workspace.editor().isReadOnly())
        return false;
    m_workspace.applyEdit({}); // refused, with the note that says why
    return true;
}

// ---------------------------------------------------------------------------------------
// Inline markup

void MarkupController::insertDisplayMath()
{
    // Each stamp reads the clock anew.
    const QString start = platform::LongTimeToStr(m_workspace.now().time());
    const QString end = platform::LongTimeToStr(m_workspace.now().time());
    m_workspace.applyEdit(markup::displayMath(m_workspace.selectedText(), start, end));
    m_workspace.editor().setFocus();
}

void MarkupController::wrapInArgument(const QString &command)
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty()) {
        m_workspace.insertText(command + QStringLiteral("{}"));
        return;
    }
    if (refusesEdits())
        return;
    const app::Edit e = markup::wrapInArgument(s, command);
    m_workspace.applyEdit(e);
    m_workspace.setScratchClipboard(e.text);
}

void MarkupController::insertInlineMath()
{
    wrapInArgument(QStringLiteral("\\mate"));
}

void MarkupController::insertInlineMathDefinition()
{
    m_workspace.insertText(QStringLiteral("\\newcommand{\\mate}[1]{$\\displaystyle #1 $}"));
}

void MarkupController::wrapInMbox()
{
    wrapInArgument(QStringLiteral("\\mbox"));
}

void MarkupController::wrapInBraces()
{
    m_workspace.applyEdit(markup::braces(m_workspace.selectedText()));
    m_workspace.editor().setFocus();
}

void MarkupController::insertSizedParentheses()
{
    m_workspace.insertText(
        markup::delimiters(m_workspace.selectedText(), markup::Delimiter::Parenthesis).text);
}

void MarkupController::insertSizedBrackets()
{
    m_workspace.insertText(
        markup::delimiters(m_workspace.selectedText(), markup::Delimiter::Bracket).text);
}

void MarkupController::insertSizedBraces()
{
    m_workspace.insertText(
        markup::delimiters(m_workspace.selectedText(), markup::Delimiter::Brace).text);
}

void MarkupController::quoteSelection()
{
    if (const auto e = markup::quotes(m_workspace.selectedText()))
        m_workspace.insertText(e->text);
}

void MarkupController::insertPageBreak()
{
    m_workspace.insertText(QStringLiteral("\\newpage "));
}

// ---------------------------------------------------------------------------------------
// Alignment, lists and header files

void MarkupController::align(markup::Alignment kind)
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty() || refusesEdits())
        return;
    m_alignment = int(kind);
    const QString begin = platform::LongTimeToStr(m_workspace.now().time());
    const QString end = platform::LongTimeToStr(m_workspace.now().time());
    const auto e = markup::align(s, kind, begin, end);
    m_workspace.applyEdit(*e);
    m_workspace.setScratchClipboard(e->text);
    m_workspace.editor().setFocus();
}

void MarkupController::insertNumberedList()
{
    if (refusesEdits())
        return;
    Dialogs &dialogs = m_workspace.dialogs();
    const QString answer =
        dialogs.InputBox(QStringLiteral("Introduciendo viñetas"),
                         QStringLiteral("Número de viñetas"), QStringLiteral("2"));
    int items = 0;
    if (const std::optional<int> n = markup::parseItemCount(answer); !n) {
        dialogs.ShowMessage(QStringLiteral("Error al ingresar el número"));
    } else if (*n > markup::maxListItems) {
        dialogs.ShowMessage(
            QStringLiteral("Son demasiadas viñetas: el máximo es %1.").arg(markup::maxListItems));
    } else {
        items = *n;
    }
    ++m_listNumber;
    const app::Edit e = markup::numberedList(m_listNumber, items,
                                             m_workspace.options().value(app::Option::BulletItems));
    m_workspace.applyEdit(e);
    m_workspace.setScratchClipboard(e.text);
    m_workspace.editor().setFocus();
}

void MarkupController::insertHeaderFile()
{
    if (refusesEdits())
        return;
    Dialogs &dialogs = m_workspace.dialogs();
    const std::optional<QString> path =
        dialogs.openFile(QStringLiteral("Buscando encabezados/texto"), m_workspace.dataFolder(),
                         QStringLiteral("Archivos TeX (*.Tex);;Archivos Texto (*.txt)"));
    if (!path)
        return;
    const platform::ReadResult file = platform::readTextFile(*path);
    if (!file.ok) {
        dialogs.ShowMessage(
            QStringLiteral("No se pudo leer el archivo «%1»: %2.").arg(*path, file.error));
        return;
    }
    m_workspace.pasteText(file.text);
    m_workspace.editor().setFocus();
}

// ---------------------------------------------------------------------------------------
// The date

QCalendarWidget *MarkupController::calendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(m_workspace.panelArea());
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        m_calendar->setAccessibleName(QStringLiteral("Calendario"));
        // Its designed 201 x 161 pixels hold a month with week numbers only in a small face
        // and with one letter for each day's name.
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        QFont small = m_calendar->font();
        small.setPixelSize(11);
        m_calendar->setFont(small);
        m_calendar->setSelectedDate(m_startDate);
        const QSize screen = m_workspace.screenSize();
        m_calendar->setGeometry(app::startupLayout(screen.width(), screen.height()).calendar);
        m_calendar->hide();
        connect(m_calendar, &QCalendarWidget::activated, this, &MarkupController::insertDate);
    }
    return m_calendar;
}

void MarkupController::showCalendar()
{
    calendar()->show();
    calendar()->raise();
    calendar()->setFocus();
}

void MarkupController::insertDate(const QDate &date)
{
    m_workspace.insertText(markup::spanishDate(date));
    calendar()->hide();
}

// ---------------------------------------------------------------------------------------
// Style declarations and command removal

void MarkupController::declare(const QString &command, const QString &bare)
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty()) {
        m_workspace.insertText(bare);
        return;
    }
    if (refusesEdits())
        return;
    const app::Edit e = markup::wrapDeclaration(s, command);
    m_workspace.applyEdit(e);
    m_workspace.setScratchClipboard(e.text);
    m_workspace.editor().setFocus();
}

void MarkupController::wrapInBold()
{
    declare(QStringLiteral("\\bf"), QStringLiteral("\\bf "));
}

void MarkupController::applyChosenSize()
{
    const QComboBox *box = m_controls.sizeBox;
    if (box->currentIndex() < 0)
        return; // nothing chosen yet
    declare(box->currentText(), box->currentText());
}

void MarkupController::applyChosenTypeStyle()
{
    const QComboBox *box = m_controls.typeStyleBox;
    if (box->currentIndex() < 0)
        return;
    const QString command = markup::styleCommand(box->currentText());
    declare(command, command + u' ');
}

void MarkupController::removeCommand()
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty() || refusesEdits())
        return;
    Editor &editor = m_workspace.editor();
    const app::Edit e = markup::removeCommand(s);
    if (e.text == s) {
        // Nothing to remove: no empty undo step, but the caret and the clipboard end as
        // after any removal.
        QTextCursor c = editor.textCursor();
        c.setPosition(c.selectionEnd());
        editor.setTextCursor(c);
    } else {
        m_workspace.applyEdit(e);
    }
    if (!e.text.isEmpty()) // «{\bf}» leaves nothing
        m_workspace.setScratchClipboard(e.text);
    editor.setFocus();
}

// ---------------------------------------------------------------------------------------
// Comments

void MarkupController::commentSelection()
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty()) {
        m_workspace.insertText(QStringLiteral("%"));
        return;
    }
    if (refusesEdits())
        return;
    const app::Edit e = markup::comment(s);
    m_workspace.applyEdit(e);
    m_workspace.setScratchClipboard(e.text);
    m_workspace.editor().setFocus();
}

void MarkupController::uncommentSelection()
{
    const QString s = m_workspace.selectedText();
    if (s.isEmpty() || refusesEdits())
        return;
    const app::Edit e = markup::uncomment(s);
    m_workspace.applyEdit(e);
    // An uncommented text that comes out empty leaves nothing to put on the clipboard.
    if (!e.text.isEmpty())
        m_workspace.setScratchClipboard(e.text);
    m_workspace.editor().setFocus();
}
