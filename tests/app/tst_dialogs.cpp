// The two sides of the dialogs interface: the program's questions as Qt's own boxes, answered
// by real keys and clicks while they are open, and the scripted dialogs every other test
// relies on to fail on a message or question nobody scripted.

#include "app/ui/application.h"
#include "app/ui/qtdialogs.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// What an open question box showed, read just before it was answered.
struct Shown
{
    bool seen = false;
    bool closedByAnswer = false;
    QString title, text;
    QStringList buttons; // "Sí", "No", "Cancelar" as shown, without the shortcut mark
    QString defaultButton, escapeButton;
};

QString label(const QAbstractButton *button)
{
    return button ? button->text().remove(u'&') : QString();
}

// Answers the next question box once it is open: "Return" and "Escape" are real keys sent
// to the control with the focus, as the keyboard sends them; a button's text is a real click
// on it. A box the answer did not close is closed with no button, so the test goes on.
void answerWhenOpen(const QString &how, Shown &shown, int triesLeft = 500)
{
    QTimer::singleShot(10, qApp, [how, &shown, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                answerWhenOpen(how, shown, triesLeft - 1);
            return;
        }
        shown.seen = true;
        shown.title = box->windowTitle();
        shown.text = box->text();
        for (const auto standard : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            if (const QAbstractButton *b = box->button(standard))
                shown.buttons += label(b);
        }
        shown.defaultButton = label(box->defaultButton());
        shown.escapeButton = label(box->escapeButton());
        if (how == u"Return" || how == u"Escape") {
            QWidget *target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, how == u"Return" ? Qt::Key_Return : Qt::Key_Escape);
        } else {
            for (QAbstractButton *b : box->buttons()) {
                if (label(b) == how)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        shown.closedByAnswer = !box->isVisible();
        if (!shown.closedByAnswer)
            box->done(-1);
    });
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void questionsInQtBoxes_data();
    void questionsInQtBoxes();
    void scriptedMessagesAreExpectedInOrder();
    void scriptedQuestionsTakeTheirOwnKindOfAnswer();
    void scriptedLeftoversFailTheTest();
};

void TestDialogs::initTestCase()
{
    // The Spanish standard buttons come from the translation the program loads.
    ui::prepareApplication(*qApp);
}

void TestDialogs::questionsInQtBoxes_data()
{
    QTest::addColumn<bool>("threeWay");
    QTest::addColumn<bool>("defaultYes"); // of the two-way question
    QTest::addColumn<QString>("how");
    QTest::addColumn<Dialogs::Answer>("answer");
    using A = Dialogs::Answer;
    QTest::newRow("Sí by default: Return") << false << true << "Return" << A::Yes;
    QTest::newRow("Sí by default: Escape") << false << true << "Escape" << A::No;
    QTest::newRow("No by default: Return") << false << false << "Return" << A::No;
    QTest::newRow("No by default: a click on Sí") << false << false << "Sí" << A::Yes;
    QTest::newRow("three-way: Return") << true << true << "Return" << A::Yes;
    QTest::newRow("three-way: Escape") << true << true << "Escape" << A::Cancel;
    QTest::newRow("three-way: a click on No") << true << true << "No" << A::No;
}

void TestDialogs::questionsInQtBoxes()
{
    QFETCH(bool, threeWay);
    QFETCH(bool, defaultYes);
    QFETCH(QString, how);
    QFETCH(Dialogs::Answer, answer);
    QtDialogs dialogs;
    Shown shown;
    const QString question = u"¿Desea salvar los cambios en notas.tex?"_qs;
    answerWhenOpen(how, shown);
    const Dialogs::Answer given =
        threeWay ? dialogs.MessageDlgYesNoCancel(question)
                 : (dialogs.MessageDlg(question, defaultYes) ? Dialogs::Answer::Yes
                                                             : Dialogs::Answer::No);
    QVERIFY(shown.seen);
    QVERIFY2(shown.closedByAnswer, qPrintable(how + " did not answer the box"));
    QCOMPARE(given, answer);
    QCOMPARE(shown.title, u"Confirmación"_qs);
    QCOMPARE(shown.text, question);
    QCOMPARE(shown.buttons,
             (threeWay ? QStringList{"Sí", "No", "Cancelar"} : QStringList{"Sí", "No"}));
    QCOMPARE(shown.defaultButton, defaultYes ? u"Sí"_qs : u"No"_qs);
    QCOMPARE(shown.escapeButton, threeWay ? u"Cancelar"_qs : u"No"_qs);
}

// Each QEXPECT_FAIL below stands before a call that must fail the test; the check after it
// passes only when the call did fail, and otherwise shows as an unexpected pass.
void TestDialogs::scriptedMessagesAreExpectedInOrder()
{
    ScriptedDialogs d;
    d.expectMessage(u"Uno"_qs);
    d.expectMessageStartingWith(u"No se pudo abrir «a.tex»: "_qs);
    d.ShowMessage(u"Uno"_qs);
    d.ShowMessage(u"No se pudo abrir «a.tex»: No such file or directory"_qs);
    QCOMPARE(d.pendingMessages(), 0);

    QEXPECT_FAIL("", "a message nobody expected", Continue);
    d.ShowMessage(u"Sorpresa"_qs);
    QCOMPARE(d.messages.last(), u"Sorpresa"_qs); // still recorded

    // Out of order: each message meets the other's expectation.
    d.expectMessage(u"Primero"_qs);
    d.expectMessage(u"Segundo"_qs);
    QEXPECT_FAIL("", "the second message shown first", Continue);
    d.ShowMessage(u"Segundo"_qs);
    QCOMPARE(d.pendingMessages(), 1);
    QEXPECT_FAIL("", "the first message shown second", Continue);
    d.ShowMessage(u"Primero"_qs);
    QCOMPARE(d.pendingMessages(), 0);

    // An exact text is exact; a prefix is only a prefix.
    d.expectMessage(u"Uno"_qs);
    QEXPECT_FAIL("", "a longer text than expected", Continue);
    d.ShowMessage(u"Uno más"_qs);
    QCOMPARE(d.pendingMessages(), 0);
    d.expectMessageStartingWith(u"No se pudo abrir «a.tex»"_qs);
    QEXPECT_FAIL("", "another file's message", Continue);
    d.ShowMessage(u"No se pudo abrir «b.tex»: No such file or directory"_qs);
    QCOMPARE(d.messages.size(), 7);
}

void TestDialogs::scriptedQuestionsTakeTheirOwnKindOfAnswer()
{
    ScriptedDialogs d;
    d.answerYesNoCancel(Dialogs::Answer::No);
    d.answerMessageDlg(true);
    d.answerYesNoCancel(Dialogs::Answer::Cancel);
    QCOMPARE(d.MessageDlgYesNoCancel(u"¿Salvar a?"_qs), Dialogs::Answer::No);
    QCOMPARE(d.MessageDlg(u"¿Borrar b?"_qs, false), true);
    QCOMPARE(d.MessageDlgYesNoCancel(u"¿Salvar c?"_qs), Dialogs::Answer::Cancel);
    QCOMPARE(d.questions, (QStringList{"¿Salvar a?", "¿Borrar b?", "¿Salvar c?"}));
    QCOMPARE(d.questionDefaults, (QList<Dialogs::Answer>{Dialogs::Answer::Yes, Dialogs::Answer::No,
                                                         Dialogs::Answer::Yes}));

    // A two-way answer does not answer a three-way question, nor the other way round; an
    // unanswered three-way question decides nothing.
    d.answerMessageDlg(true);
    QEXPECT_FAIL("", "a two-way answer for a three-way question", Continue);
    QCOMPARE(d.MessageDlgYesNoCancel(u"¿Salvar d?"_qs), Dialogs::Answer::Cancel);
    QEXPECT_FAIL("", "the two-way answer was left over", Continue);
    d.verifyDone();
    QCOMPARE(d.pendingAnswers(), 0);
    d.answerYesNoCancel(Dialogs::Answer::Yes);
    QEXPECT_FAIL("", "a three-way answer for a two-way question", Continue);
    QCOMPARE(d.MessageDlg(u"¿Borrar e?"_qs), false);
    QEXPECT_FAIL("", "the three-way answer was left over", Continue);
    d.verifyDone();
    QCOMPARE(d.pendingAnswers(), 0);
}

void TestDialogs::scriptedLeftoversFailTheTest()
{
    {
        ScriptedDialogs d;
        d.answerInputBox(u"3"_qs);
        d.expectMessage(u"Nunca mostrado"_qs);
        QEXPECT_FAIL("", "an answer and a message left unused at verifyDone()", Continue);
        d.verifyDone();
        QCOMPARE(d.pendingAnswers() + d.pendingMessages(), 0);
    }
    {
        // A script used up leaves nothing to report.
        ScriptedDialogs d;
        d.answerSaveFile(std::nullopt);
        d.expectMessage(u"Hecho"_qs);
        QVERIFY(!d.saveFile(u"Salvar como"_qs, {}, {}));
        d.ShowMessage(u"Hecho"_qs);
        d.verifyDone();
    }
    auto d = std::make_unique<ScriptedDialogs>();
    d->answerYesNoCancel(Dialogs::Answer::Yes);
    QEXPECT_FAIL("", "an answer left unused when the script is destroyed", Continue);
    d.reset();
    QVERIFY(!d); // where a destruction that did not fail shows, as an unexpected pass
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
