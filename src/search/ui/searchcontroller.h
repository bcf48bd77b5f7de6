#pragma once
// Search and replace, and the selection-only mode: the menu's search, the panel's
// "Buscar Próx.", "Reemplazar" and "Todas", the panel's options, and the mode that keeps only
// the selected stretch in the editor while the rest of the document waits in a remainder file
// of the backup folder. It owns the panel and the mode's hidden toggle on the toolbar.

#include "search/search.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QToolButton;
class QWidget;
class SearchPanel;
class Workspace;

class SearchController : public QObject
{
    Q_OBJECT
public:
    // backupFolder: the window's own backup folder, where the remainder file goes.
    // toolbar: where the mode's (hidden) toggle stands. parent: the window.
    SearchController(Workspace &workspace, std::function<QString()> backupFolder, QWidget *toolbar,
                     QObject *parent);

    // Where the start-up layout puts the panel.
    void startUp(const QRect &panelGeometry);
    // The panel, made hidden the first time it is asked for ("Buscar y reemplazar" opens it).
    SearchPanel *panel();

    // ---- search and replace ----
    // "Buscar": asks for the text (the selection proposed) and finds its next occurrence,
    // literally and case-sensitively.
    void find();
    // "Buscar y reemplazar": opens the panel, the selection as the text to find.
    void openPanel();
    // "Buscar Próx.": the next occurrence of text, with the panel's options, without asking.
    void findNext(const QString &text);
    // "Reemplazar": the selection, when there is one, gives way to text as an insertion.
    void replaceSelection(const QString &text);
    // "Todas": every a from the caret on becomes b, or a and b are exchanged in the whole text.
    void replaceAll(const QString &a, const QString &b);
    // The panel's options and its exchange mode.
    search::Options searchOptions() const { return m_options; }
    void setSearchOptions(const search::Options &options);
    bool exchanging() const { return m_exchanging; }
    void setExchanging(bool on);
    // The search routine's state: the text last looked for (the next input box's proposal),
    // whether the next search asks for its text, whether "Todas" is running.
    QString searchText() const { return m_searchText; }
    bool asksForText() const { return !m_textGiven; }
    bool replacingAll() const { return m_replacingAll; }

    // ---- the selection-only mode ----
    bool selectionOnly() const { return m_selectionOnly; }
    // Where the stretch began in the whole text, and the stretch while it is put back.
    qsizetype stretchStart() const { return m_stretchStart; }
    QString stretch() const { return m_stretch; }
    // The remainder file: tempo01.txt in the backup folder.
    QString remainderPath() const;
    // "Trabajar solo con texto seleccionado": enters the mode; needs a selection.
    void enterSelectionOnly();
    // "Trabajar con todo el texto": leaves the mode if it is on.
    void workWithWholeText();
    // The toolbar toggle: enters the mode (asks for a selection first), or leaves it with the
    // caret where the stretch began.
    void toggleSelectionOnly();
    // Leaves the mode, if it is on, before a command that needs the whole document; false
    // when the rest of the document could not be read back (the user has been told). The
    // workspace's service.
    bool leaveSelectionOnly();
    // The toggle offers to leave ("G") rather than to enter ("S").
    bool toggleOffersToLeave() const { return m_toggleLeaves; }

private:
    void find(const search::Options &options);
    // Turns the mode on or off; false when it could not (told; the mode then off).
    bool switchSelectionOnly(bool on);
    void setSelectionOnlyState(bool on);
    void showToggle(bool offersToLeave);

    Workspace &m_workspace;
    std::function<QString()> m_backupFolder;
    SearchPanel *m_panel = nullptr; // made when first opened
    QRect m_panelGeometry;
    QToolButton *m_toggle;

    search::Options m_options;   // the panel's: case-sensitive, literal at first
    bool m_exchanging = false;   // "Intercambiar"
    QString m_searchText;        // also the proposal of the next input box
    bool m_textGiven = false;    // the next search runs with m_searchText without asking
    bool m_replacingAll = false; // while "Todas" runs; a search that finds nothing clears it

    bool m_selectionOnly = false;
    bool m_toggleLeaves = false;  // the toggle shows "G"
    qsizetype m_toggleStart = 0;  // the stretch start (an offset in the file's text), where
                                  // the toggle leaves the caret
    qsizetype m_stretchStart = 0; // the stretch start, where the stretch goes back
    QString m_stretch;            // the stretch while it is put back
};
