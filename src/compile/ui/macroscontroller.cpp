/*
 * Copies Zembra's macro files into the user's personal TeX tree, so that documents using them
 * compile outside Zembra too. installFolder() asks TeX's own kpsewhich where that tree is, and
 * installMacros() creates the folder and goes file by file, asking before it replaces one that
 * differs. Everything runs in the calling thread, so the window waits for kpsewhich, up to about
 * ten seconds at each step.
 */
#include "compile/ui/macroscontroller.h"

#include "app/dialogs.h"
#include "app/platform/textfile.h"
#include "app/ui/workspace.h"
#include "compile/preparation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Has no final full stop; the caller adds it.
const QString packagesHint =
    QStringLiteral("Instale TeX con: sudo apt-get install latexmk texlive-latex-base "
                   "texlive-latex-recommended texlive-latex-extra texlive-lang-spanish lmodern");

} // namespace

MacrosController::MacrosController(Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
}

// An empty result means failure, and error then holds the text to show. On success error is left
// untouched.
QString MacrosController::installFolder(QString &error)
{
    QProcess kpsewhich;
    kpsewhich.start(QStringLiteral("kpsewhich"),
                    {QStringLiteral("-var-value"), QStringLiteral("TEXMFHOME")});
    if (!kpsewhich.waitForStarted(10000)) {
        error =
            QStringLiteral("No se encontró el programa kpsewhich de TeX. ") + packagesHint + u'.';
        return {};
    }
    // Covers both a program that hangs and one that crashes. It is killed and waited for so that
    // the local QProcess is not destroyed with its program still running.
    if (!kpsewhich.waitForFinished(10000) || kpsewhich.exitStatus() != QProcess::NormalExit) {
        kpsewhich.kill();
        kpsewhich.waitForFinished(1000);
        error = QStringLiteral("kpsewhich no respondió al preguntarle por su árbol de TeX "
                               "personal (TEXMFHOME).");
        return {};
    }
    const QString tree = QString::fromLocal8Bit(kpsewhich.readAllStandardOutput()).trimmed();
    // kpsewhich ends its answer with a newline, trimmed above, so an unset variable shows up as
    // empty text. A relative path is refused because it would be resolved against Zembra's working
    // directory.
    if (tree.isEmpty() || !QDir::isAbsolutePath(tree)) {
        error = QStringLiteral("Su instalación de TeX no tiene un árbol personal (TEXMFHOME) "
                               "donde instalar las macros.");
        return {};
    }
    // TeX looks for LaTeX files below tex/latex of a tree: "/home/u/texmf" gives
    // "/home/u/texmf/tex/latex/zembra".
    return QDir::cleanPath(tree) + QStringLiteral("/tex/latex/zembra");
}

void MacrosController::installMacros()
{
    Dialogs &dialogs = m_workspace.dialogs();
    QString error;
    const QString folder = installFolder(error);
    if (folder.isEmpty()) {
        dialogs.ShowMessage(error);
        return;
    }
    if (!QDir().mkpath(folder)) {
        dialogs.ShowMessage(QStringLiteral("No se pudo crear la carpeta «%1».").arg(folder));
        return;
    }
    QStringList installed, kept;
    for (const QString &name : compile::macroFileNames()) {
        const QString path = folder + u'/' + name;
        const QByteArray text = compile::macroFileText(name);
        if (QFileInfo::exists(path)) {
            QFile file(path);
            // An identical file counts as installed without being written, so repeating the
            // command asks nothing. One that cannot be read is treated as different and leads to
            // the question.
            if (file.open(QIODevice::ReadOnly) && file.readAll() == text) {
                installed.append(name);
                continue;
            }
            if (!dialogs.MessageDlg(QStringLiteral("Ya hay un «%1» distinto del de Zembra. "
                                                   "¿Desea reemplazarlo por el de Zembra?")
                                        .arg(path),
                                    false)) {
                kept.append(name);
                continue;
            }
        }
        // An empty reason means success. A failure ends the whole command, and files written
        // before it stay in place.
        if (const QString reason = platform::writeBytesAtomically(path, text); !reason.isEmpty()) {
            dialogs.ShowMessage(QStringLiteral("No se pudo escribir «%1»: %2.").arg(path, reason));
            return;
        }
        installed.append(name);
    }
    // Each file that got this far is in one of the two lists. With two installed and one kept,
    // both sentences appear, separated by a blank line.
    QString message;
    if (!installed.isEmpty())
        message = QStringLiteral("Las macros de Zembra (%1) quedaron instaladas en «%2»: los "
                                 "documentos que las usan compilan también fuera de Zembra.")
                      .arg(installed.join(QStringLiteral(", ")), folder);
    if (!kept.isEmpty())
        message +=
            (message.isEmpty() ? QString() : QStringLiteral("\n\n")) +
            QStringLiteral("Se dejaron como estaban: %1.").arg(kept.join(QStringLiteral(", ")));
    dialogs.ShowMessage(message);
}
