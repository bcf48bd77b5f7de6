#pragma once
// The markup commands of the toolbars and the menus: each reads the selection, calls the
// text transformation (markup/markup.h) and applies it as one undo step. Insertions that
// stand for the plain insertion command leave the clipboard alone; the others leave their
// result on it. Also the date calendar, the numbered lists and the header files.

#include "markup/markup.h"

#include <QDate>
#include <QObject>

class QCalendarWidget;
class QComboBox;
class QToolButton;
class Workspace;

class MarkupController : public QObject
{
    Q_OBJECT
public:
    // The toolbar controls whose presses carry more than a click: the right press of the
    // inline mathematics button, the three alignments and the two lists.
    struct Controls
    {
        QToolButton *inlineMathButton = nullptr;
        QToolButton *alignLeftButton = nullptr, *centerButton = nullptr,
                    *alignRightButton = nullptr;
        QComboBox *sizeBox = nullptr, *typeStyleBox = nullptr;
    };
    MarkupController(Workspace &workspace, const Controls &controls, QObject *parent);

    // The start-up: the calendar will open on the day the program started.
    void startUp();

    // ---- inline markup ----
    void insertDisplayMath();          // "$$" between two time-stamped comment lines
    void insertInlineMath();           // "$": \mate{...}
    void insertInlineMathDefinition(); // its right press: the definition of \mate
    void wrapInMbox();                 // "T": \mbox{...}
    void wrapInBraces();               // "{}"
    void insertSizedParentheses();     // "(..)"
    void insertSizedBrackets();        // "[..]"
    void insertSizedBraces();          // "{..}"
    void quoteSelection();             // "Entrecomillar"
    void insertPageBreak();            // "Salto de página"

    // ---- alignment, lists and header files ----
    void align(markup::Alignment kind); // nothing without a selection
    // The alignment the last alignment command used; 0 before any.
    int lastAlignment() const { return m_alignment; }
    void insertNumberedList(); // "Viñetas": asks for the number of items
    // The number of the last list inserted; the next one is one more.
    int listNumber() const { return m_listNumber; }
    void insertHeaderFile(); // "Encabezado/Texto": a file's text, whole

    // ---- the date ----
    void showCalendar();
    void insertDate(const QDate &date); // the date in Spanish; the calendar is hidden
    // The date picker, built the first time it is needed: it is costly and seldom used.
    QCalendarWidget *calendar();

    // ---- style declarations and command removal ----
    void wrapInBold();
    void applyChosenSize();      // the entry chosen in sizeBox, when one is
    void applyChosenTypeStyle(); // the entry chosen in typeStyleBox, when one is
    void removeCommand();        // "Quite": the command around the selection

    // ---- comments ----
    void commentSelection();
    void uncommentSelection();

private:
    // A document opened only for reading takes no change: the workspace says why, and the
    // command goes no further, so that the user's clipboard keeps its text and nothing is
    // asked for in vain.
    bool refusesEdits();
    // With a selection the declaration goes around it and stays on the clipboard; without
    // one, `bare` goes in at the caret and the clipboard is left alone.
    void declare(const QString &command, const QString &bare);
    // The whole selection as the command's argument; without one the bare command goes in.
    void wrapInArgument(const QString &command);

    Workspace &m_workspace;
    Controls m_controls;
    QCalendarWidget *m_calendar = nullptr;
    QDate m_startDate;
    int m_alignment = 0;
    int m_listNumber = 0;
};
