#include "app/ui/statustext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// What a screen reader sees: a label (as a QLabel shows itself) named by the text shown.
class StatusTextAccessible : public QAccessibleWidget
{
public:
    explicit StatusTextAccessible(StatusText *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const StatusText *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *statusTextAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("StatusText") && object && object->isWidgetType())
        return new StatusTextAccessible(static_cast<StatusText *>(object));
    return nullptr;
}

} // namespace

StatusText::StatusText(QWidget *parent) : QWidget(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(statusTextAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    // As a label does when its text changes; nothing is built while no screen reader listens.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QSize StatusText::sizeHint() const
{
    return {200, fontMetrics().height() + 4};
}

void StatusText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
