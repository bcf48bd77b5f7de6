#pragma once
// The search and replace panel: the text to find, its replacement, "Buscar Próx.",
// "Reemplazar", "Todas", "Salir", the exchange mode and the search's two options, and the
// hidden box that shows the selection-only mode. It tells what the user asks for through its
// signals and shows the state its controller gives it; it reaches the editor not at all.
// Dragged with the left button it moves over the window, and dropped outside the window it
// floats in a window of its own; another button released on it moves it by the release point.

#include "search/search.h"

#include <QFrame>

class QCheckBox;
class QLineEdit;
class QPushButton;

class SearchPanel : public QFrame
{
    Q_OBJECT
public:
    explicit SearchPanel(QWidget *parent = nullptr);

    // Shows the panel with the keyboard in the text to find; a selection, when any, becomes
    // that text.
    void open(const QString &selection);

    // ---- the state it shows ----
    void showOptions(const search::Options &options);
    // While exchanging, "Buscar Próx." and "Reemplazar" are hidden.
    void showExchanging(bool on);
    void showSelectionOnly(bool on);

signals:
    // "Buscar Próx." (or Enter in the replacement): the text to find.
    void findNextRequested(const QString &text);
    // "Reemplazar": the replacement for the editor's selection.
    void replaceRequested(const QString &replacement);
    // "Todas": a to b from the caret on, or their exchange.
    void replaceAllRequested(const QString &a, const QString &b);
    // The user switched an option or the exchange mode.
    void optionsChanged(const search::Options &options);
    void exchangingToggled(bool on);
    // The mode box was switched by the user.
    void selectionOnlyToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void requestFindNext();
    void requestReplaceAll();
    void floatAt(const QPoint &globalTopLeft); // becomes a window of its own there

    QLineEdit *m_findField = nullptr, *m_replaceField = nullptr;
    QPushButton *m_findNextButton = nullptr, *m_replaceButton = nullptr,
                *m_replaceAllButton = nullptr, *m_closeButton = nullptr;
    QCheckBox *m_exchangeBox = nullptr, *m_caseSensitiveBox = nullptr,
              *m_regularExpressionBox = nullptr, *m_selectionOnlyBox = nullptr;
    search::Options m_options; // as shown, so a switched box gives the whole of them
    QPoint m_grab;             // where the left button took the panel, in its own coordinates
    bool m_dragging = false;
};
