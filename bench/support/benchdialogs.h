#pragma once
// Dialogs for the benchmarks: the welcome message is answered at once, so it costs nothing,
// and so is a message the benchmark names beforehand.
// Any other message means something went wrong and its figures would mislead; any other
// dialog would wait for a person. Either stops the benchmark and names it.

#include "app/dialogs.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

class BenchDialogs : public Dialogs
{
public:
    // A message the benchmark meets on purpose: answered at once, as often as it comes.
    void allowMessage(const QString &text) { m_allowed.append(text); }

    void ShowMessage(const QString &text) override
    {
        const bool welcome =
            messages.isEmpty() && text.startsWith(QStringLiteral("Bienvenido a Zembra"));
        if (!welcome && !m_allowed.contains(text))
            refuse("ShowMessage", text);
        messages.append(text);
    }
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

    // Every message answered: the welcome first, then the allowed ones.
    QStringList messages;

private:
    [[noreturn]] static void refuse(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "diálogo inesperado durante la medición: %s «%s»\n", kind,
                     text.toLocal8Bit().constData());
        std::abort();
    }
    QStringList m_allowed;
};
