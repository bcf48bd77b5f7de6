#include "app/ui/controls.h"

#include <QVariant>

namespace ui {

void setHint(QWidget *w, const QString &hint)
{
    w->setProperty("hint", hint);
    const QString shown = hint.section(u'|', 0, 0).trimmed();
    w->setToolTip(shown);
    w->setAccessibleDescription(shown);
}

QString hint(const QWidget *w)
{
    return w->property("hint").toString();
}

} // namespace ui
