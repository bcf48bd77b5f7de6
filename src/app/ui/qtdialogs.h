#pragma once
// The dialogs of the running program: Qt's own widgets with the Spanish texts, modal and
// parented to the main window.

#include "app/dialogs.h"

#include <QPointer>
#include <QWidget>

class QtDialogs : public Dialogs
{
public:
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void ShowMessage(const QString &text) override;
    bool MessageDlg(const QString &question, bool defaultYes = true) override;
    Answer MessageDlgYesNoCancel(const QString &question) override;
    QString InputBox(const QString &caption, const QString &prompt, const QString &def) override;
    std::optional<QString> openFile(const QString &title, const QString &dir,
                                    const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &dir,
                                    const QString &filter) override;
    bool printDialog(QPrinter &printer) override;
    bool printSetupDialog(QPrinter &printer) override;

private:
    // The main window, also while it is still being built and not yet handed over.
    QWidget *parent() const;
    std::optional<QString> fileDialog(bool save, const QString &title, const QString &dir,
                                      const QString &filter);
    QPointer<QWidget> m_parent;
};
