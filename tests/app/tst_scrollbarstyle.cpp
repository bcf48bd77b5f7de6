// A tall scroll bar painted in bands: the same pixels as its style draws at once, and no
// thread started for it.

#include "app/ui/scrollbarstyle.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// Linux keeps one entry per live thread of the process in this folder, so the number of entries is
// the number of threads.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

class Bar : public QScrollBar
{
public:
    // The range has to come before the value, because a slider clamps its value to the current
    // range: with Qt's default maximum of 99, a value of 2500 would end up as 99.
    Bar(int height, int maximum, int value) : QScrollBar(Qt::Vertical)
    {
        setRange(0, maximum);
        setPageStep(100);
        setValue(value);
        resize(16, height);
    }

    // What the bar's paint event draws, on a screen of this pixel density.
    QImage painted(qreal ratio = 1) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        // initStyleOption() leaves the sub-controls empty, so the style would be asked to draw no
        // part of the bar.
        option.subControls = QStyle::SC_All;
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised memory; pixels the style leaves untouched would
        // otherwise differ at random between two images.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        return image;
    }
};

} // namespace

class TestScrollBarStyle : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here. This one stays first, since threads left
    // over from the plain bars in samePixels() would already be in its starting count.
    void paintsOnTheCallersThread();
    void samePixels_data();
    void samePixels();
};

void TestScrollBarStyle::paintsOnTheCallersThread()
{
    // Before anything else in this process paints a tall bar the other way.
    Bar empty(900, 0, 0); // the handle fills the groove
    Bar scrolled(900, 5000, 2500);
    ui::paintOnWindowThread(&empty);
    ui::paintOnWindowThread(&scrolled);
    const int before = threadCount();
    empty.painted();
    scrolled.painted();
    QCOMPARE(threadCount(), before);
}

void TestScrollBarStyle::samePixels_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("one band") << 80 << 0 << 0 << 1.0;
    QTest::newRow("just over a band") << 81 << 10 << 5 << 1.0;
    QTest::newRow("empty document, handle fills it") << 700 << 0 << 0 << 1.0;
    QTest::newRow("long document, top") << 700 << 100000 << 0 << 1.0;
    QTest::newRow("long document, middle") << 701 << 100000 << 51234 << 1.0;
    QTest::newRow("long document, end") << 1333 << 100000 << 100000 << 1.0;
    QTest::newRow("high density screen") << 700 << 100000 << 300 << 2.0;
    // The one row whose height in device pixels is not whole: 701 * 1.5 = 1051.5, which QSize
    // rounds to 1052.
    QTest::newRow("fractional density") << 701 << 100000 << 300 << 1.5;
}

void TestScrollBarStyle::samePixels()
{
    QFETCH(int, height);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(qreal, ratio);
    Bar banded(height, maximum, value);
    ui::paintOnWindowThread(&banded);
    // Not passed to paintOnWindowThread(), so it serves as the reference.
    const Bar plain(height, maximum, value);
    const QImage ours = banded.painted(ratio);
    const QImage theirs = plain.painted(ratio);
    // Two null images compare equal, so the size is checked before the pixels.
    QCOMPARE(ours.size(), QSize(16, height) * ratio);
    QVERIFY(ours == theirs);
}

QTEST_MAIN(TestScrollBarStyle)
#include "tst_scrollbarstyle.moc"
