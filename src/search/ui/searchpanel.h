#pragma once
// The search and replace panel ("Panel6"): the text to find, its replacement, "Buscar Próx.",
// "Reemplazar", "Todas", "Salir", the exchange mode and the search's two options, and the
// hidden mode box of the selection-only mode. It reaches the editor only through its Host.
// Dragged with the left button it moves over the window, and dropped outside the window it
// floats in a window of its own; another button released on it moves it by the release point.

#include "search/search.h"

#include <QFrame>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class SearchPanel : public QFrame
{
    Q_OBJECT
public:
    struct Host
    {
        // The window's search routine with the ask flag 1: the search text, and the options
        // of the panel's search.
        std::function<void(const QString &text, search::Options)> find;
        // The insertion command, when the editor has a selection; the editor gets the focus.
        std::function<void(const QString &text)> replaceSelection;
        // "Todas": a to b from the caret on, or the exchange of a and b.
        std::function<void(const QString &a, const QString &b, bool exchange, search::Options)>
            replaceAll;
        // The mode box changed state.
        std::function<void(bool on)> selectionOnly;
    };
    explicit SearchPanel(Host host, QWidget *parent = nullptr);

    // ---- the search routine's state, kept for the whole run ----
    QString searchText;  // also the proposal of the next input box
    int askFlag = 0;     // 0: the routine asks for the text first; 1: it does not
    int runningFlag = 0; // 1 while "Todas" runs; a search that finds nothing clears it

    search::Options options() const;
    bool exchanging() const; // "Intercambiar" ticked

    // ---- handlers, by the names of the panel's controls ----
    void open(const QString &selection); // the selection, when any, becomes the text to find
    void Button10Click();                // "Buscar Próx."
    void Button11Click();                // "Reemplazar"
    void todasClick();
    void cbClick();
    void Button13Click(); // "Salir"

    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton *Button10 = nullptr, *Button11 = nullptr, *todas = nullptr, *Button13 = nullptr;
    QCheckBox *cb = nullptr, *ts = nullptr, *caseBox = nullptr, *regexBox = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void floatAt(const QPoint &globalTopLeft); // becomes a window of its own there
    Host m_host;
    QPoint m_grab; // where the left button took the panel, in its own coordinates
    bool m_dragging = false;
};
