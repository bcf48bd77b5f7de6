#include "app/ui/scrollbarstyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionComplex>
#include <algorithm>

namespace ui {

namespace {

// Qt splits a fill into (rows + 32) / 64 pieces: a band of 80 rows stays whole.
constexpr int bandRows = 80;

class BandedScrollBarStyle : public QProxyStyle
{
public:
    // Each band is drawn whole into an image of its own rows, whose edges bound every fill,
    // and the image is then copied in place. A scroll bar paints every pixel of its rectangle
    // opaquely, so the copy holds what drawing in place would have left. On a screen of
    // another pixel density the painter scales, and its fills are split all the same: there
    // the bar is drawn at once, as before.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const QRect area = option->rect;
        const QPaintDevice *device = painter->device();
        if (control != CC_ScrollBar || area.height() <= bandRows || !device ||
            device->devicePixelRatio() != 1.0 ||
            painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        for (int top = area.top(); top <= area.bottom(); top += bandRows) {
            QImage band(area.width(), std::min(bandRows, area.bottom() + 1 - top),
                        QImage::Format_ARGB32_Premultiplied);
            band.fill(Qt::transparent);
            {
                QPainter bandPainter(&band);
                bandPainter.setRenderHints(painter->renderHints());
                bandPainter.translate(-area.left(), -top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            painter->drawImage(QPoint(area.left(), top), band);
        }
    }
};

} // namespace

void paintOnWindowThread(QScrollBar *bar)
{
    // One style for every such bar, going with the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new BandedScrollBarStyle;
        style->setParent(qApp);
    }
    bar->setStyle(style);
}

} // namespace ui
