#pragma once
// Dialogs answered from a script, strictly: each question takes the next scripted answer of
// its kind, each message must be the next one expected, and a question nobody scripted or a
// message nobody expected fails the running test. Answers and expected messages still
// unused when the script is destroyed (or at verifyDone()) fail it too. Every call is
// recorded for assertions.

#include "app/dialogs.h"

#include <QList>
#include <QStringList>

class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() = default;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;
    // Reports what was left unused, unless the test has already failed (an early return
    // leaves the rest of its script unused, and that is no news).
    ~ScriptedDialogs() override;

    // Answers, consumed in the order they were given.
    void answerMessageDlg(bool yes) { m_replies.append({Kind::Question, yes, {}, {}}); }
    void answerYesNoCancel(Answer answer)
    {
        m_replies.append({Kind::ThreeWay, answer == Answer::Yes, {}, answer});
    }
    // nullopt cancels, so the box gives back its default.
    void answerInputBox(std::optional<QString> text)
    {
        m_replies.append({Kind::Input, text.has_value(), text.value_or(QString()), {}});
    }
    void answerOpenFile(std::optional<QString> path)
    {
        m_replies.append({Kind::Open, path.has_value(), path.value_or(QString()), {}});
    }
    void answerSaveFile(std::optional<QString> path)
    {
        m_replies.append({Kind::Save, path.has_value(), path.value_or(QString()), {}});
    }
    void answerPrint(bool ok) { m_replies.append({Kind::Print, ok, {}, {}}); }
    void answerPrintSetup(bool ok) { m_replies.append({Kind::PrintSetup, ok, {}, {}}); }

    // Messages, expected in the order they are to be shown: the exact text, or a text that
    // starts so (for messages that end in the system's reason).
    void expectMessage(const QString &text) { m_expected.append({text, false}); }
    void expectMessageStartingWith(const QString &prefix) { m_expected.append({prefix, true}); }

    // Fails the running test for every answer and expected message not used yet, naming
    // them, and forgets them.
    void verifyDone();

    // Every call seen.
    QStringList messages;  // ShowMessage texts, expected or not
    QStringList questions; // MessageDlg and MessageDlgYesNoCancel texts
    // The default button of each question, parallel to questions: Yes or No for a two-way
    // question, Yes for a three-way one.
    QList<Answer> questionDefaults;
    struct Call
    {
        QString caption, prompt, def;
    };
    QList<Call> inputs;      // InputBox calls
    QStringList fileTitles;  // open and save dialog titles
    QStringList fileDirs;    // where each of them starts (a folder or a file chosen)
    QStringList fileFilters; // and the filter each offers
    int pendingAnswers() const { return int(m_replies.size()); }
    int pendingMessages() const { return int(m_expected.size()); }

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
    struct Expected
    {
        QString text;
        bool prefix;
    };
    // The next answer, which must be of this kind; nullopt (and a test failure) if none.
    std::optional<Reply> take(Kind kind, const QString &what);
    QList<Reply> m_replies;
    QList<Expected> m_expected;
};

// How QCOMPARE shows an answer (questionDefaults, say).
char *toString(Dialogs::Answer answer);
