#pragma once
// Small helpers for the window's controls: hints that hold state and show as tooltips.

#include <QString>
#include <QWidget>

namespace ui {

// A control's hint: kept whole as state; the part before a "|" is its tooltip and its
// accessible description.
void setHint(QWidget *w, const QString &hint);
QString hint(const QWidget *w);

} // namespace ui
