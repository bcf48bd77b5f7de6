#pragma once
// Dialogs for the benchmarks: a message is answered at once, so the welcome message costs
// nothing; any other dialog would wait for a person, so the benchmark stops and names it.

#include "app/dialogs.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

class BenchDialogs : public Dialogs
{
public:
    void ShowMessage(const QString &text) override { messages.append(text); }
    bool MessageDlg(const QString &question, bool = true) override
    {
        refuse("MessageDlg", question);
    }
    Answer MessageDlgYesNoCancel(const QString &question) override
    {
        refuse("MessageDlgYesNoCancel", question);
    }
    QString InputBox(const QString &caption, const QString &, const QString &) override
    {
        refuse("InputBox", caption);
    }
    std::optional<QString> openFile(const QString &title, const QString &, const QString &) override
    {
        refuse("openFile", title);
    }
    std::optional<QString> saveFile(const QString &title, const QString &, const QString &) override
    {
        refuse("saveFile", title);
    }
    bool printDialog(QPrinter &) override { refuse("printDialog", {}); }
    bool printSetupDialog(QPrinter &) override { refuse("printSetupDialog", {}); }

    // Every message answered; a start-up that shows more than the welcome went wrong.
    QStringList messages;

private:
    [[noreturn]] static void refuse(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "diálogo inesperado durante la medición: %s «%s»\n", kind,
                     text.toLocal8Bit().constData());
        std::abort();
    }
};
