#pragma once
// Small helpers for the window's controls: hints that hold state and show as tooltips.

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace ui {

// A control's hint, kept whole on the control; the part before a "|" is its tooltip and its
// accessible description.
void setHint(QWidget *w, const QString &hint);
QString hint(const QWidget *w);

// A user-defined button label, shown as written: an "&" in it is a character, not the mark
// of a keyboard shortcut. A new caption is also the button's accessible name.
void setCaption(QAbstractButton *b, const QString &caption);
QString caption(const QAbstractButton *b);

// Hands events of one type on a control to a handler, which a tool button or a combo box
// would otherwise ignore (right presses) or take for something else (a double-click opens
// the list). The handler gives true when it used the event up. Owned by the control.
class EventWatcher : public QObject
{
public:
    EventWatcher(QEvent::Type type, std::function<bool(QEvent *)> handle, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_handle;
};

} // namespace ui
