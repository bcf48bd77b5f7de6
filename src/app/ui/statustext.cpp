#include "app/ui/statustext.h"

#include <QAccessible>
#include <QPainter>

StatusText::StatusText(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleDescription(text); // a screen reader can read the position
    update();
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
