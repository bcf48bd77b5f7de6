#pragma once
// Picture files for tests: a Windows bitmap of one colour, and a placeable Windows metafile
// holding one rectangle, written byte by byte as libwmf reads them.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>
#include <QtEndian>
#include <initializer_list>

// A bitmap of width x height pixels, all of colour.
inline void writeBitmap(const QString &path, int width, int height,
                        const QColor &colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

// A placeable metafile of width x height units at unitsPerInch (pixels at 96), holding one
// rectangle.
inline void writeMetafile(const QString &path, int width, int height, int unitsPerInch = 96)
{
    QByteArray b;
    auto w16 = [&b](int v) {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    };
    auto w32 = [&](quint32 v) {
        w16(int(v & 0xffff));
        w16(int(v >> 16));
    };
    // The placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    w32(0x9AC6CDD7u);
    for (int v : {0, 0, 0, width, height, unitsPerInch})
        w16(v);
    w32(0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(b.constData() + 2 * i);
    w16(sum);
    // Records: window origin and extent, a rectangle, the end.
    QByteArray records;
    auto record = [&records](int function, std::initializer_list<int> params) {
        QByteArray r;
        const quint32 words = 3 + quint32(params.size());
        for (int v : {int(words & 0xffff), int(words >> 16), function})
            r.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        for (int v : params)
            r.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        records += r;
    };
    record(0x020B, {0, 0});
    record(0x020C, {height, width});
    record(0x041B, {height - 10, width - 10, 10, 10});
    record(0x0000, {});
    // The metafile header: memory file, 9 words, version 3, size in words, objects, largest
    // record, unused.
    for (int v : {1, 9, 0x300})
        w16(v);
    w32(quint32((18 + records.size()) / 2));
    w16(0);
    w32(7);
    w16(0);
    b += records;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}
