#pragma once
// Dialogs answered from a script: each question takes the next scripted answer of its
// kind; a question nobody scripted fails the running test. Messages are recorded.

#include "app/dialogs.h"

#include <QList>
#include <QStringList>
#include <variant>

class ScriptedDialogs : public Dialogs
{
public:
    // Answers, consumed in the order they were given.
    void answerMessageDlg(bool yes) { m_answers.append(Answer{Kind::Question, yes, {}}); }
    void answerYesNoCancel(Dialogs::Answer a)
    {
        m_answers.append(Answer{Kind::ThreeWay, true, {}, a});
    }
    // nullopt cancels, so the box gives back its default.
    void answerInputBox(std::optional<QString> text)
    {
        m_answers.append(Answer{Kind::Input, text.has_value(), text.value_or(QString())});
    }
    void answerOpenFile(std::optional<QString> path)
    {
        m_answers.append(Answer{Kind::Open, path.has_value(), path.value_or(QString())});
    }
    void answerSaveFile(std::optional<QString> path)
    {
        m_answers.append(Answer{Kind::Save, path.has_value(), path.value_or(QString())});
    }
    void answerPrint(bool ok) { m_answers.append(Answer{Kind::Print, ok, {}}); }
    void answerPrintSetup(bool ok) { m_answers.append(Answer{Kind::PrintSetup, ok, {}}); }

    // Every call seen, as "kind: text" lines, for assertions and failure reports.
    QStringList messages;  // ShowMessage texts
    QStringList questions; // MessageDlg and three-way question texts
    QList<bool> questionDefaults; // whether each question's default was "Sí"
    struct Call
    {
        QString caption, prompt, def;
    };
    QList<Call> inputs;     // InputBox calls
    QStringList fileTitles; // open and save dialog titles
    int pendingAnswers() const { return int(m_answers.size()); }

    void ShowMessage(const QString &text) override;
    bool MessageDlg(const QString &question, bool defaultYes = true) override;
    Dialogs::Answer MessageDlgYesNoCancel(const QString &question) override;
    QString InputBox(const QString &caption, const QString &prompt, const QString &def) override;
    std::optional<QString> openFile(const QString &title, const QString &dir,
                                    const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &dir,
                                    const QString &filter) override;
    bool printDialog(QPrinter &printer) override;
    bool printSetupDialog(QPrinter &printer) override;

private:
    enum class Kind { Question, ThreeWay, Input, Open, Save, Print, PrintSetup };
    struct Answer
    {
        Kind kind;
        bool confirmed;
        QString text;
        Dialogs::Answer threeWay = Dialogs::Answer::Cancel;
    };
    // The next answer, which must be of this kind; nullopt (and a test failure) if none.
    std::optional<Answer> take(Kind kind, const QString &what);
    QList<Answer> m_answers;
};
