#pragma once
// A folder of LaTeX documents compiled with pdflatex -synctex=1, as the compile command
// leaves them: a one-page worksheet whose questions come from an \input file, a 30-page
// document with a linked table of contents, and one of 300 pages.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

struct TexFolder
{
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.path() + u'/' + name; }

    void write(const QString &name, const QByteArray &text) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path(name)));
    }

    // pdflatex twice (the table of contents), in the folder, with a home of its own; true
    // when the PDF was written.
    bool compile(const QString &name) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        for (int run = 0; run < 2; ++run) {
            QProcess tex;
            tex.setWorkingDirectory(dir.path());
            tex.setProcessEnvironment(env);
            tex.start(
                QStringLiteral("pdflatex"),
                {QStringLiteral("-synctex=1"), QStringLiteral("-interaction=nonstopmode"), name});
            if (!tex.waitForFinished(120000) || tex.exitCode() != 0) {
                qWarning("pdflatex %s: %s", qPrintable(name),
                         tex.readAllStandardOutput().right(2000).constData());
                return false;
            }
        }
        return true;
    }

    // The worksheet: line 3 of preguntas.tex holds the word "Cebolla", line 1 "Zanahoria".
    static QByteArray questions()
    {
        return "Primera pregunta sobre Zanahoria.\n"
               "\n"
               "Segunda pregunta sobre Cebolla.\n"
               "\n"
               "\\[\n"
               "  x^2 + 1 = 0\n"
               "\\]\n";
    }
    static QByteArray worksheet(const QByteArray &title = "Hoja de ejercicios")
    {
        return "\\documentclass{article}\n"
               "\\begin{document}\n" +
               title +
               "\n"
               "\n"
               "\\input{./preguntas}\n"
               "\\end{document}\n";
    }
    // Pages 1 and 2 the linked contents, pages 3 to 30 one section each: "Tema n" (page
    // n + 2) on line 3 + 2n, its text on the next line.
    static QByteArray longDocument(const QByteArray &extra = {})
    {
        QByteArray t = "\\documentclass{article}\n"
                       "\\usepackage{hyperref}\n"
                       "\\begin{document}\n"
                       "\\tableofcontents\\newpage\n";
        for (int n = 1; n <= 28; ++n)
            t += "\\section{Tema " + QByteArray::number(n) + "}\n" + "Texto del tema " +
                 QByteArray::number(n) + ". " + extra + "\\newpage\n";
        return t + "\\end{document}\n";
    }
    static QByteArray hugeDocument()
    {
        return "\\documentclass{article}\n"
               "\\begin{document}\n"
               "\\newcount\\n \\n=1\n"
               "\\loop P\\'agina \\the\\n\\newpage \\advance\\n by 1 \\ifnum\\n<301 \\repeat\n"
               "\\end{document}\n";
    }

    // A PDF of one blank page whose content is protected by a user password.
    static QByteArray lockedPdf()
    {
        QByteArray body = "%PDF-1.4\n";
        QList<int> offsets;
        const QByteArray objects[] = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
            "<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + QByteArray(64, '7') + "> /U <" +
                QByteArray(64, 'a') + "> >>",
        };
        for (int i = 0; i < 4; ++i) {
            offsets.append(int(body.size()));
            body += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const int xref = int(body.size());
        body += "xref\n0 5\n0000000000 65535 f \n";
        for (int o : offsets)
            body += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
        body += "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<" + QByteArray(32, '1') +
                "> <" + QByteArray(32, '1') + ">] >>\nstartxref\n" + QByteArray::number(xref) +
                "\n%%EOF\n";
        return body;
    }
};
