// The program's questions as Qt's own boxes, answered by real keys and clicks while they
// are open.

#include "app/ui/application.h"
#include "app/ui/qtdialogs.h"
#include "support/scripteddialogs.h" // how QCOMPARE shows an answer

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
