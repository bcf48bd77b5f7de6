// The desktop menu entry: one main category of the freedesktop menu, with TextEditor.

#include <QFile>
#include <QSet>
#include <QTest>

class TestDesktopEntry : public QObject
{
    Q_OBJECT
private slots:
    void oneMainCategoryWithTextEditor();
};

void TestDesktopEntry::oneMainCategoryWithTextEditor()
{
    const QString path = QFINDTESTDATA("../../resources/zembra.desktop");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QStringList categories;
    int lines = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Categories=")) {
            ++lines;
            categories = QString::fromUtf8(line.mid(11)).split(u';', Qt::SkipEmptyParts);
        }
    }
    QCOMPARE(lines, 1);
    // The main categories of the menu specification; a menu files an entry under each it
    // names, so one alone keeps the program in one place.
    static const QSet<QString> mainCategories = {
        u"AudioVideo"_qs, u"Audio"_qs,    u"Video"_qs,   u"Development"_qs, u"Education"_qs,
        u"Game"_qs,       u"Graphics"_qs, u"Network"_qs, u"Office"_qs,      u"Science"_qs,
        u"Settings"_qs,   u"System"_qs,   u"Utility"_qs};
    QStringList main;
    for (const QString &c : categories) {
        if (mainCategories.contains(c))
            main.append(c);
    }
    QCOMPARE(main.size(), 1);
    QVERIFY(main.first() == u"Office"_qs || main.first() == u"Development"_qs);
    QVERIFY(categories.contains(u"TextEditor"_qs));
    // Additional categories that need a main one the entry does not name.
    for (const QString &c : {u"Math"_qs, u"Physics"_qs, u"Chemistry"_qs})
        QVERIFY2(!categories.contains(c), qPrintable(c));
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
