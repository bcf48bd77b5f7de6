#pragma once
// Small helpers for the window's controls: hints that hold state and show as tooltips.

#include <QString>
#include <QWidget>

class QAbstractButton;

namespace ui {

// A control's hint: kept whole as state; the part before a "|" is its tooltip and its
// accessible description.
void setHint(QWidget *w, const QString &hint);
QString hint(const QWidget *w);

// A user-defined button label, shown as written: an "&" in it is a character, not the mark
// of a keyboard shortcut. A new caption is also the button's accessible name.
void setCaption(QAbstractButton *b, const QString &caption);
QString caption(const QAbstractButton *b);

} // namespace ui
