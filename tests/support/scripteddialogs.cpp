#include "support/scripteddialogs.h"

#include <QTest>

char *toString(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Yes:
        return qstrdup("Sí");
    case Dialogs::Answer::No:
        return qstrdup("No");
    case Dialogs::Answer::Cancel:
        return qstrdup("Cancelar");
    }
    return qstrdup("?");
}

void ScriptedDialogs::ShowMessage(const QString &text)
{
    messages.append(text);
}

std::optional<ScriptedDialogs::Reply> ScriptedDialogs::take(Kind kind, const QString &what)
{
    if (m_answers.isEmpty() || m_answers.first().kind != kind) {
        const QByteArray report = ("unscripted dialog: " + what).toUtf8();
        QTest::qFail(report.constData(), __FILE__, __LINE__);
        return std::nullopt;
    }
    return m_answers.takeFirst();
}

bool ScriptedDialogs::MessageDlg(const QString &question, bool defaultYes)
{
    questions.append(question);
    questionDefaults.append(defaultYes ? Answer::Yes : Answer::No);
    const auto a = take(Kind::Question, "MessageDlg " + question);
    return a && a->confirmed;
}

Dialogs::Answer ScriptedDialogs::MessageDlgYesNoCancel(const QString &question)
{
    questions.append(question);
    questionDefaults.append(Answer::Yes);
    const auto a = take(Kind::ThreeWay, "MessageDlgYesNoCancel " + question);
    // Unscripted, the question is cancelled: the test has failed, and nothing is decided.
    return a ? a->answer : Answer::Cancel;
}

QString ScriptedDialogs::InputBox(const QString &caption, const QString &prompt, const QString &def)
{
    inputs.append({caption, prompt, def});
    const auto a = take(Kind::Input, "InputBox " + caption + " / " + prompt);
    return a && a->confirmed ? a->text : def;
}

std::optional<QString> ScriptedDialogs::openFile(const QString &title, const QString &,
                                                 const QString &)
{
    fileTitles.append(title);
    const auto a = take(Kind::Open, "open dialog " + title);
    if (!a || !a->confirmed)
        return std::nullopt;
    return a->text;
}

std::optional<QString> ScriptedDialogs::saveFile(const QString &title, const QString &,
                                                 const QString &)
{
    fileTitles.append(title);
    const auto a = take(Kind::Save, "save dialog " + title);
    if (!a || !a->confirmed)
        return std::nullopt;
    return a->text;
}

bool ScriptedDialogs::printDialog(QPrinter &)
{
    const auto a = take(Kind::Print, "print dialog");
    return a && a->confirmed;
}

bool ScriptedDialogs::printSetupDialog(QPrinter &)
{
    const auto a = take(Kind::PrintSetup, "print set-up dialog");
    return a && a->confirmed;
}
