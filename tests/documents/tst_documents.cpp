// The documents' rules without a window: placeholder names, the ".tex" rule, backup paths
// and the open-documents list with its flag letters.

#include "documents/documents.h"

#include <QTest>

using documents::OpenList;

class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    void placeholderNames_data();
    void placeholderNames();
    void texExtension_data();
    void texExtension();
    void plainBackupPaths_data();
    void plainBackupPaths();
    void lengthWithCrLf_data();
    void lengthWithCrLf();
    void entriesAreCaseSensitiveAndUnique();
    void sharedBackupPathsAreKeptApart();
    void flagsFollowTheirEntriesAndGrow();
};

void TestDocuments::placeholderNames_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << "Sin nombre 01";
    QTest::newRow("ninth") << 9 << "Sin nombre 09";
    QTest::newRow("tenth") << 10 << "Sin nombre 10";
    QTest::newRow("hundredth") << 100 << "Sin nombre 100";
}

void TestDocuments::placeholderNames()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(documents::placeholderName(number), name);
    QVERIFY(documents::isPlaceholder(name));
}

void TestDocuments::texExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");
    QTest::newRow("no dot") << "/home/ana/tesis"
                            << "/home/ana/tesis.tex";
    QTest::newRow("own extension kept") << "/home/ana/notas.txt"
                                        << "/home/ana/notas.txt";
    QTest::newRow("dot in a folder") << "/home/ana/tesis.old/cap1"
                                     << "/home/ana/tesis.old/cap1";
}

void TestDocuments::texExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QCOMPARE(documents::withTexExtension(typed), opened);
}

void TestDocuments::plainBackupPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    QTest::newRow("beside the document") << "/doc/tesis.tex"
                                         << "/doc/tesis.respaldo";
    QTest::newRow("up to the first dot") << "/doc/cap.1.tex"
                                         << "/doc/cap.respaldo";
    QTest::newRow("dot in a folder only") << "/doc/tesis.old/cap1"
                                          << "/doc/tesis.old/cap1.respaldo";
    QTest::newRow("hidden folder") << "/home/ana/.notas/a.tex"
                                   << "/home/ana/.notas/a.respaldo";
    QTest::newRow("hidden file") << "/doc/.borrador.tex"
                                 << "/doc/.borrador.respaldo";
    QTest::newRow("placeholder in the data folder")
        << "Sin nombre 01"
        << "/datos/Zembra/respaldo/Sin nombre 01.respaldo";
    QTest::newRow("real file named like a placeholder") << "/doc/Sin nombre 01.tex"
                                                        << "/doc/Sin nombre 01.respaldo";
    QTest::newRow("empty name: none") << ""
                                      << "";
}

void TestDocuments::plainBackupPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, backup);
    QCOMPARE(documents::plainBackupPath(name, "/datos/Zembra"), backup);
}

void TestDocuments::lengthWithCrLf_data()
{
    // characterCount and blockCount as QTextDocument gives them for the text.
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("lastEmpty");
    QTest::addColumn<int>("length");
    QTest::newRow("empty text: no lines") << 1 << 1 << true << 0;
    QTest::newRow("\"ab\": one line") << 3 << 1 << false << 4;
    QTest::newRow("\"ab\\ncd\"") << 6 << 2 << false << 8;
    QTest::newRow("\"ab\\n\": the final break makes no line") << 4 << 2 << true << 4;
    QTest::newRow("\"\\n\\nx\"") << 4 << 3 << false << 7;
}

void TestDocuments::lengthWithCrLf()
{
    QFETCH(int, characters);
    QFETCH(int, blocks);
    QFETCH(bool, lastEmpty);
    QFETCH(int, length);
    QCOMPARE(documents::lengthWithCrLf(characters, blocks, lastEmpty), qsizetype(length));
}

void TestDocuments::entriesAreCaseSensitiveAndUnique()
{
    OpenList list("/datos/Zembra");
    QCOMPARE(list.add("/x/a.tex", {}, false), 0);
    QCOMPARE(list.add("/x/A.tex", {}, false), 1);
    QCOMPARE(list.add("/x/a.tex", {}, false), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).backup, "/x/a.respaldo");
    QCOMPARE(list.at(1).backup, "/x/A.respaldo");
}

void TestDocuments::sharedBackupPathsAreKeptApart()
{
    OpenList list("/datos/Zembra");
    list.add("/x/a.tex", {}, false);
    list.add("/x/a.txt", {}, false);
    list.add("/x/a.b.tex", {}, false);
    QCOMPARE(list.at(0).backup, "/x/a.respaldo");
    QCOMPARE(list.at(1).backup, "/x/a.txt.respaldo");
    QCOMPARE(list.at(2).backup, "/x/a.b.tex.respaldo");
    // A document that is itself a backup's name never gets its own file as backup.
    list.add("/x/c.respaldo", {}, false);
    QCOMPARE(list.at(3).backup, "/x/c.respaldo.respaldo");
    // Once a.tex is closed its path is free for the next document that needs it.
    list.remove(0);
    list.add("/x/a.tex", {}, false);
    QCOMPARE(list.at(3).backup, "/x/a.respaldo");
    QSet<QString> paths;
    for (const documents::Entry &e : list.entries())
        paths.insert(e.backup);
    QCOMPARE(paths.size(), list.size());
}

void TestDocuments::flagsFollowTheirEntriesAndGrow()
{
    OpenList list;
    QCOMPARE(list.flags(), QString(101, u's'));
    for (int i = 0; i < 4; ++i)
        list.add(QStringLiteral("/d/%1.tex").arg(i), {}, false);
    list.setModified(1, true);
    list.setModified(3, true);
    QCOMPARE(list.flags().left(4), "stst");
    // Closing the third: its letter goes, the fourth's moves down with its entry.
    list.removeFlag(2);
    list.remove(2);
    QCOMPARE(list.flags().size(), 100);
    QVERIFY(list.isModified(2));
    QCOMPARE(list.at(2).name, "/d/3.tex");

    // More than 101 entries: every one has its letter.
    for (int i = 4; i < 120; ++i)
        list.add(QStringLiteral("/d/%1.tex").arg(i), {}, false);
    QCOMPARE(list.flags().size(), list.size());
    list.setModified(list.size() - 1, true);
    QVERIFY(list.isModified(list.size() - 1));
}

QTEST_APPLESS_MAIN(TestDocuments)
#include "tst_documents.moc"
