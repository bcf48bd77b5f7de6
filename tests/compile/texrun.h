#pragma once
// Real logs for the tests: small documents written to a temporary folder and compiled by
// pdfLaTeX as a compile runs it (nonstop, file:line errors, SyncTeX, unwrapped log lines),
// with a temporary home so that nothing of the user's TeX tree takes part.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

struct TexRun
{
    QTemporaryDir dir;
    QTemporaryDir home;
    QString root; // the root document's full path
    QString log;  // its .log's full path

    // Writes each file (paths relative to the project folder "doc" inside the temporary
    // folder, "../" reaching beside it) and compiles root, one of them. False when pdflatex
    // could not be run or left no log.
    bool compile(const QMap<QString, QString> &files, const QString &rootName)
    {
        const QString project = dir.path() + QStringLiteral("/doc");
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString path = QDir::cleanPath(project + u'/' + it.key());
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(it.value().toUtf8());
        }
        root = project + u'/' + rootName;
        log = QFileInfo(root).absolutePath() + u'/' + QFileInfo(root).completeBaseName() +
              QStringLiteral(".log");
        QProcess tex;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("max_print_line"), QStringLiteral("10000"));
        tex.setProcessEnvironment(env);
        tex.setWorkingDirectory(QFileInfo(root).absolutePath());
        tex.start(QStringLiteral("pdflatex"),
                  {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-file-line-error"),
                   QStringLiteral("-synctex=1"), QFileInfo(root).fileName()});
        if (!tex.waitForStarted() || !tex.waitForFinished(60000))
            return false;
        return QFileInfo::exists(log);
    }

    QString logText() const
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
};
