/*
 * Answers a program's dialogs from a script, so that a test runs without anyone at the screen.
 * Replies wait in one queue shared by all kinds of dialog, and expected messages in a second one,
 * each used up from the front; the order between a message and a reply is therefore not checked.
 * Each question, input and file dialog first records what it was asked, then draws its reply
 * through take(). Anything unscripted fails the test but still returns a harmless value, so the
 * calling code can go on. What is left in either queue is reported by verifyDone(), at the latest
 * from the destructor.
 */
#include "support/scripteddialogs.h"

#include <QTest>

namespace {

QString answerName(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Yes:
        return QStringLiteral("Sí");
    case Dialogs::Answer::No:
        return QStringLiteral("No");
    case Dialogs::Answer::Cancel:
        return QStringLiteral("Cancelar");
    }
    // Reached only by a value outside the enumeration; with no default label, the compiler can
    // warn when an enumerator is added but not handled.
    return QStringLiteral("?");
}

void fail(const QString &report)
{
    const QByteArray text = report.toUtf8();
    QTest::qFail(text.constData(), __FILE__, __LINE__);
}

} // namespace

// QCOMPARE finds this overload by the argument's type and frees the result with delete[], hence
// the copy made by qstrdup.
char *toString(Dialogs::Answer answer)
{
    return qstrdup(answerName(answer).toUtf8().constData());
}

// A test that has already failed may have stopped early, and its unused script would only bury the
// first failure.
ScriptedDialogs::~ScriptedDialogs()
{
    if (!QTest::currentTestFailed())
        verifyDone();
}

void ScriptedDialogs::verifyDone()
{
    QStringList unused;
    for (const Reply &r : std::as_const(m_replies)) {
        switch (r.kind) {
        case Kind::Question:
            unused += QStringLiteral("MessageDlg answer ") + (r.confirmed ? u"Sí"_qs : u"No"_qs);
            break;
        case Kind::ThreeWay:
            unused += QStringLiteral("MessageDlgYesNoCancel answer ") + answerName(r.answer);
            break;
        case Kind::Input:
            // A cancelled reply is told apart from an empty text, which shows as «».
            unused += QStringLiteral("InputBox answer ") +
                      (r.confirmed ? u'«' + r.text + u'»' : QStringLiteral("(cancelled)"));
            break;
        case Kind::Open:
        case Kind::Save:
            unused += (r.kind == Kind::Open ? QStringLiteral("open") : QStringLiteral("save")) +
                      QStringLiteral(" dialog answer ") +
                      (r.confirmed ? u'«' + r.text + u'»' : QStringLiteral("(cancelled)"));
            break;
        case Kind::Print:
            unused += QStringLiteral("print dialog answer");
            break;
        case Kind::PrintSetup:
            unused += QStringLiteral("print set-up dialog answer");
            break;
        }
    }
    for (const Expected &e : std::as_const(m_expected))
        unused += QStringLiteral("expected message ") + u'«' + e.text + u'»' +
                  (e.prefix ? QStringLiteral("...") : QString());
    // Emptied before reporting, so that a later call, such as the destructor's, doesn't report the
    // same entries again.
    m_replies.clear();
    m_expected.clear();
    if (!unused.isEmpty())
        fail(QStringLiteral("scripted but never used:\n  ") + unused.join(QStringLiteral("\n  ")));
}

void ScriptedDialogs::ShowMessage(const QString &text)
{
    messages.append(text);
    if (m_expected.isEmpty()) {
        fail(QStringLiteral("unexpected message: «%1»").arg(text));
        return;
    }
    // A wrong message uses up the expectation it meets, so the messages after it are still
    // compared with their own.
    const Expected next = m_expected.takeFirst();
    // With prefix set, an expected "Error" accepts "Error: 5"; without it, only "Error" itself.
    if (next.prefix ? !text.startsWith(next.text) : text != next.text)
        fail(QStringLiteral("unexpected message: «%1»\n   expected: «%2»%3")
                 .arg(text, next.text, next.prefix ? QStringLiteral("...") : QString()));
}

// Only the front reply is considered. One of another kind stays queued: with Input then Question
// scripted, an early question fails, and the Input still answers the next InputBox.
std::optional<ScriptedDialogs::Reply> ScriptedDialogs::take(Kind kind, const QString &what)
{
    if (m_replies.isEmpty() || m_replies.first().kind != kind) {
        fail(QStringLiteral("unscripted dialog: ") + what);
        return std::nullopt;
    }
    return m_replies.takeFirst();
}

bool ScriptedDialogs::MessageDlg(const QString &question, bool defaultYes)
{
    questions.append(question);
    questionDefaults.append(defaultYes ? Answer::Yes : Answer::No);
    const auto a = take(Kind::Question, "MessageDlg " + question);
    // Unscripted counts as No, even when defaultYes is set.
    return a && a->confirmed;
}

Dialogs::Answer ScriptedDialogs::MessageDlgYesNoCancel(const QString &question)
{
    questions.append(question);
    // Recorded here too, so that an index means the same question in both lists.
    questionDefaults.append(Answer::Yes);
    const auto a = take(Kind::ThreeWay, "MessageDlgYesNoCancel " + question);
    // Unscripted, the question is cancelled: the test has failed, and nothing is decided.
    return a ? a->answer : Answer::Cancel;
}

QString ScriptedDialogs::InputBox(const QString &caption, const QString &prompt, const QString &def)
{
    inputs.append({caption, prompt, def});
    const auto a = take(Kind::Input, "InputBox " + caption + " / " + prompt);
    // Cancelling gives back def, whereas a confirmed empty text is returned as empty.
    return a && a->confirmed ? a->text : def;
}

std::optional<QString> ScriptedDialogs::openFile(const QString &title, const QString &dir,
                                                 const QString &filter)
{
    // The open and save dialogs share these three lists, in the order they were shown.
    fileTitles.append(title);
    fileDirs.append(dir);
    fileFilters.append(filter);
    const auto a = take(Kind::Open, "open dialog " + title);
    if (!a || !a->confirmed)
        return std::nullopt;
    return a->text;
}

std::optional<QString> ScriptedDialogs::saveFile(const QString &title, const QString &dir,
                                                 const QString &filter)
{
    fileTitles.append(title);
    fileDirs.append(dir);
    fileFilters.append(filter);
    const auto a = take(Kind::Save, "save dialog " + title);
    if (!a || !a->confirmed)
        return std::nullopt;
    return a->text;
}

// The printer is left untouched; only the scripted confirmation counts.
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
