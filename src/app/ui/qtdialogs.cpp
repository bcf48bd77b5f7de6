/*
 * Puts questions to the user in Qt boxes and hands the answers back as plain values. Each box
 * lives on the stack and runs in exec(), so the call returns only once the user has answered, and
 * events go on being handled meanwhile. The open and save questions share fileDialog, which they
 * call with a different mode and title. The owner of every box comes from parent(), looked up anew
 * for each question.
 */
#include "app/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

QWidget *QtDialogs::parent() const
{
    // The QPointer turns null when its widget is destroyed, so a stale owner falls through to the
    // search below.
    if (m_parent)
        return m_parent;
    // MainWindow names itself early in its constructor, so the welcome message shown from there
    // already finds its owner.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("mainWindow"))
            return top;
    }
    return nullptr;
}

void QtDialogs::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zembra"), text, QMessageBox::Ok, parent());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtDialogs::MessageDlg(const QString &question, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmación"), question,
                    QMessageBox::Yes | QMessageBox::No, parent());
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape and the close button answer No, even when Enter would answer Yes.
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::MessageDlgYesNoCancel(const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmación"), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // The window's close button too: leaving the box decides nothing.
        return Answer::Cancel;
    }
}

QString QtDialogs::InputBox(const QString &caption, const QString &prompt, const QString &def)
{
    QInputDialog box(parent());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(def);
    box.setWindowModality(Qt::ApplicationModal);
    // Cancelling returns def, so the caller cannot tell it from accepting the text unchanged; an
    // accepted empty text comes back empty.
    return box.exec() == QDialog::Accepted ? box.textValue() : def;
}

std::optional<QString> QtDialogs::fileDialog(bool save, const QString &title, const QString &dir,
                                             const QString &filter)
{
    QFileDialog box(parent(), title, dir, filter);
    // The focus step below looks for a child widget of Qt's own dialog, which a native one would
    // not have.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Any name is handed back, also one typed without ".tex" or one that does not exist:
    // the command completes the name and tells the user when it cannot be opened.
    box.setFileMode(QFileDialog::AnyFile);
    box.setWindowModality(Qt::ApplicationModal);
    // The user types or pastes a full path at once: the focus starts in the name field.
    QTimer::singleShot(0, &box, [&box] {
        // Runs once exec() is handling events; if no field has that name, the focus stays where Qt
        // put it.
        if (auto *name = box.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setFocus();
    });
    // The empty check also keeps constFirst from reading an empty list.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return box.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::openFile(const QString &title, const QString &dir,
                                           const QString &filter)
{
    return fileDialog(false, title.isEmpty() ? QStringLiteral("Abrir") : title, dir, filter);
}

std::optional<QString> QtDialogs::saveFile(const QString &title, const QString &dir,
                                           const QString &filter)
{
    return fileDialog(true, title.isEmpty() ? QStringLiteral("Salvar como") : title, dir, filter);
}

bool QtDialogs::printDialog(QPrinter &printer)
{
    // The box works on the caller's printer, so accepted choices are already in it on return;
    // printing is left to the caller.
    QPrintDialog box(&printer, parent());
    box.setWindowTitle(QStringLiteral("Imprimir"));
    return box.exec() == QDialog::Accepted;
}

bool QtDialogs::printSetupDialog(QPrinter &printer)
{
    QPageSetupDialog box(&printer, parent());
    box.setWindowTitle(QStringLiteral("Configurar impresora"));
    return box.exec() == QDialog::Accepted;
}
