#include "app/ui/controls.h"

#include <QAbstractButton>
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

void setCaption(QAbstractButton *b, const QString &caption)
{
    // A screen reader says what the button shows. Until the caption changes the button keeps
    // its built-in name, which may say more ("Memoria 1" for "M1").
    if (!caption.isEmpty() && caption != ui::caption(b))
        b->setAccessibleName(caption);
    b->setProperty("caption", caption);
    QString shown = caption;
    b->setText(shown.replace(u'&', QStringLiteral("&&")));
}

QString caption(const QAbstractButton *b)
{
    const QVariant stored = b->property("caption");
    return stored.isValid() ? stored.toString() : b->text();
}

EventWatcher::EventWatcher(QEvent::Type type, std::function<bool(QEvent *)> handle, QObject *parent)
    : QObject(parent), m_type(type), m_handle(std::move(handle))
{
}

bool EventWatcher::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == m_type && m_handle(e))
        return true;
    return QObject::eventFilter(watched, e);
}

} // namespace ui
