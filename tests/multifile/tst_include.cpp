// The include-file tools as text: the merge of an \input file's definitions into its master,
// the paths it reads, the exported file's text and the names \input lines carry.

#include "multifile/include.h"

#include <QTest>

namespace {

// Text written with '\n' line ends as the merge's CR LF; a "\r" written just before a "\n"
// is a lone carriage return left in front of the line end.
QString crlf(const QString &text)
{
    return multifile::toCrLf(text, false);
}

const QString P = QStringLiteral("/tesis/prea.tex");
const QString mark = QStringLiteral("%%%%%%%%% Tomados de /tesis/prea.tex\n");

} // namespace

class TestInclude : public QObject
{
    Q_OBJECT
private slots:
    void unify_data();
    void unify();
    void includedNameAndPath_data();
    void includedNameAndPath();
    void exportedFileAndInputName_data();
    void exportedFileAndInputName();
};

void TestInclude::unify_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("included");
    QTest::addColumn<QString>("merged");

    // The worked example: the theorem keeps the carriage return of its line end, the copied
    // definition its own line end, so an empty line stands before the closing marker.
    QTest::newRow("cap1 with prea")
        << "\\input{prea}\nSea $x\\in\\R$.\n\\end{document}"
        << "\\documentclass{article}\n\\newtheorem{teo}{Teorema}\n"
           "\\newcommand{\\R}{\\mathbb{R}}\n\\newcommand{\\N}{\\mathbb{N}}\n"
        << "%\\input{prea}\n" + mark +
               "\\documentclass{article}\n\\newtheorem{teo}{Teorema}\r\n"
               "\\newcommand{\\R}{\\mathbb{R}}\n\n" +
               mark + "\\begin{document}\nSea $x\\in\\R$.\n\\end{document}";
    // Only the braced form counts as the master's own definition.
    QTest::newRow("master defines \\R braced")
        << "\\input{prea}\n\\newcommand{\\R}{\\mathbb{R}}\n$\\R\\N$"
        << "\\newcommand{\\R}{\\mathbb{R}}\n\\newcommand{\\N}{\\mathbb{N}}\n"
        << "%\\input{prea}\n" + mark + "\n\\newcommand{\\N}{\\mathbb{N}}\n\n" + mark +
               "\\begin{document}\n\\newcommand{\\R}{\\mathbb{R}}\n$\\R\\N$";
    QTest::newRow("master defines \\R unbraced")
        << "\\input{prea}\n\\newcommand\\R{\\mathbb{R}}\n$\\R$"
        << "\\newcommand{\\R}{\\mathbb{R}}\n"
        << "%\\input{prea}\n" + mark + "\n\\newcommand{\\R}{\\mathbb{R}}\n\n" + mark +
               "\\begin{document}\n\\newcommand\\R{\\mathbb{R}}\n$\\R$";
    // The name gets its braces; "\R" is found inside "\Rightarrow".
    QTest::newRow("\\newcommand\\R, used as a substring")
        << "\\input{prea}\n$a\\Rightarrow b$"
        << "\\newcommand\\R{\\mathbb{R}}\n"
        << "%\\input{prea}\n" + mark + "\n\\newcommand{\\R}{\\mathbb{R}}\n\n" + mark +
               "\\begin{document}\n$a\\Rightarrow b$";
    QTest::newRow("\\newcommand\\R[1] with an argument")
        << "\\input{prea}\n\\R{2}"
        << "\\newcommand\\R[1]{#1}\n"
        << "%\\input{prea}\n" + mark + "\n\\newcommand{\\R}[1]{#1}\n\n" + mark +
               "\\begin{document}\n\\R{2}";
    QTest::newRow("commented definitions alone")
        << "\\input{prea}\n$\\R$ \\begin{a}"
        << "%\\newcommand{\\R}{x}\n%\\newtheorem{a}{b}\n"
        << "%\\input{prea}\n" + mark + "\n\n" + mark + "\\begin{document}\n$\\R$ \\begin{a}";
    // Carried along by the definition before them: the command already neutralised, the
    // theorem still as written (its neutralising comes after the definitions are taken).
    QTest::newRow("commented definitions carried along")
        << "\\input{prea}\n$\\S\\R$"
        << "\\newcommand{\\S}{y}\n%\\newcommand{\\R}{x}\n%\\newtheorem{a}{b}\n"
        << "%\\input{prea}\n" + mark +
               "\n\\newcommand{\\S}{y}\n%\\n|wcommand{\\R}{x}\n%\\newtheorem{a}{b}\n\n" + mark +
               "\\begin{document}\n$\\S\\R$";
    // The last definition carries the theorem after it, which is also copied on its own:
    // without a definition after it, its last four characters and line end are dropped.
    QTest::newRow("theorem after the last definition")
        << "\\input{prea}\n$\\R$"
        << "\\newcommand{\\R}{x}\n\\newtheorem{t}{T}\n"
        << "%\\input{prea}\n" + mark +
               "\n\\newtheorem{t\n\\newcommand{\\R}{x}\n"
               "\\newtheorem{t}{T}\n\n" +
               mark + "\\begin{document}\n$\\R$";
    QTest::newRow("consecutive theorems")
        << "\\input{prea}\n$\\R$"
        << "\\newtheorem{a}{A}\n\\newtheorem{b}{B}\n\\newcommand{\\R}{x}\n"
        << "%\\input{prea}\n" + mark +
               "\n\\newtheorem{b}{B}\r\n\\newtheorem{a}{A}\n\\newtheorem{b}{B}\r\n"
               "\\newcommand{\\R}{x}\n\n" +
               mark + "\\begin{document}\n$\\R$";
    QTest::newRow("class with options, unused definition")
        << "\\input{prea}\ntexto"
        << "\\documentclass[12pt]{article}\n\\newcommand{\\N}{y}\n"
        << "%\\input{prea}\n" + mark + "\\documentclass[12pt]{article}\n\n" + mark +
               "\\begin{document}\ntexto";
    // The block goes after the first line, wherever the \input stands, and the first
    // "\input" of the result is the one commented out.
    QTest::newRow("\\input on a later line")
        << "% tesis\n\\input{prea}"
        << ""
        << "% tesis\n" + mark + "\n\n" + mark + "\\begin{document}\n%\\input{prea}";
    QTest::newRow("one line") << "\\input{prea}"
                              << ""
                              << "%\\input{prea}\n" + mark + "\n\n" + mark + "\\begin{document}";
}

void TestInclude::unify()
{
    QFETCH(QString, master);
    QFETCH(QString, included);
    QFETCH(QString, merged);
    QCOMPARE(multifile::unify(crlf(master), multifile::toCrLf(included, true), P), crlf(merged));
}

void TestInclude::includedNameAndPath_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("path"); // empty: no \input{ at all

    QTest::newRow("first \\input") << "\\input{prea}\n\\input{otro}"
                                   << "/tesis/cap1.tex"
                                   << "/tesis/prea.tex";
    QTest::newRow("name with .tex") << "\\input{prea.tex}"
                                    << "/tesis/cap1.tex"
                                    << "/tesis/prea.tex.tex";
    QTest::newRow("no folder: home") << "\\input{prea}"
                                     << "Sin nombre 01"
                                     << "/home/ana/prea.tex";
    QTest::newRow("unclosed name") << "x \\input{prea"
                                   << "/a/b.tex"
                                   << "/a/prea.tex";
    QTest::newRow("\\input without braces") << "\\input prea"
                                            << "/a/b.tex"
                                            << "";
}

void TestInclude::includedNameAndPath()
{
    QFETCH(QString, master);
    QFETCH(QString, document);
    QFETCH(QString, path);
    const std::optional<QString> name = multifile::includedName(master);
    QCOMPARE(name.has_value(), !path.isEmpty());
    if (name)
        QCOMPARE(multifile::includedPath(document, *name, QStringLiteral("/home/ana")), path);
}

void TestInclude::exportedFileAndInputName_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("name");

    QTest::newRow("parte.tex") << "Sea $x$."
                               << "/tesis/parte.tex"
                               << "Sea $x$.\n\\endinput\n"
                               << "parte";
    // A selection ending with a line break leaves an empty line before "\endinput".
    QTest::newRow("ends with a line break") << "uno\ndos\n"
                                            << "/tesis/parte.tex"
                                            << "uno\ndos\n\n\\endinput\n"
                                            << "parte";
    QTest::newRow("several dots, case kept") << "x"
                                             << "/tesis/Cap.1.tex"
                                             << "x\n\\endinput\n"
                                             << "Cap";
    QTest::newRow("dot in the folder only") << "x"
                                            << "/te.sis/parte"
                                            << "x\n\\endinput\n"
                                            << "parte";
}

void TestInclude::exportedFileAndInputName()
{
    QFETCH(QString, selection);
    QFETCH(QString, file);
    QFETCH(QString, fileText);
    QFETCH(QString, name);
    QCOMPARE(multifile::exportedText(selection), fileText);
    QCOMPARE(multifile::inputName(file), name);
}

QTEST_APPLESS_MAIN(TestInclude)
#include "tst_include.moc"
