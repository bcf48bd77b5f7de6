#pragma once
// Dialogs answered from a script: each question takes the next scripted answer of its
// kind; a question nobody scripted fails the running test. Messages are recorded.

#include "app/dialogs.h"

#include <QList>
#include <QStringList>

class ScriptedDialogs : public Dialogs
{
public:
    // Answers, consumed in the order they were given.
    void answerMessageDlg(bool yes) { m_answers.append(Reply{Kind::Question, yes, {}, {}}); }
    void answerYesNoCancel(Answer answer)
    {
        m_answers.append(Reply{Kind::ThreeWay, answer == Answer::Yes, {}, answer});
    }
    // nullopt cancels, so the box gives back its default.
    void answerInputBox(std::optional<QString> text)
    {
        m_answers.append(Reply{Kind::Input, text.has_value(), text.value_or(QString()), {}});
    }
    void answerOpenFile(std::optional<QString> path)
    {
        m_answers.append(Reply{Kind::Open, path.has_value(), path.value_or(QString()), {}});
    }
    void answerSaveFile(std::optional<QString> path)
    {
        m_answers.append(Reply{Kind::Save, path.has_value(), path.value_or(QString()), {}});
    }
    void answerPrint(bool ok) { m_answers.append(Reply{Kind::Print, ok, {}, {}}); }
    void answerPrintSetup(bool ok) { m_answers.append(Reply{Kind::PrintSetup, ok, {}, {}}); }

    // Every call seen, as "kind: text" lines, for assertions and failure reports.
    QStringList messages;  // ShowMessage texts
    QStringList questions; // MessageDlg and MessageDlgYesNoCancel texts
    // The default button of each question, parallel to questions: Yes or No for a two-way
    // question, Yes for a three-way one.
    QList<Answer> questionDefaults;
    struct Call
    {
        QString caption, prompt, def;
    };
    QList<Call> inputs;     // InputBox calls
    QStringList fileTitles; // open and save dialog titles
    int pendingAnswers() const { return int(m_answers.size()); }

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
    enum class Kind { Question, ThreeWay, Input, Open, Save, Print, PrintSetup };
    struct Reply
    {
        Kind kind;
        bool confirmed;
        QString text;
        Answer answer; // of a three-way question
    };
    // The next answer, which must be of this kind; nullopt (and a test failure) if none.
    std::optional<Reply> take(Kind kind, const QString &what);
    QList<Reply> m_answers;
};

// How QCOMPARE shows an answer (questionDefaults, say).
char *toString(Dialogs::Answer answer);
