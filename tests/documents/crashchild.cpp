// A window for a test to kill: it runs the steps named on its command line, prints "ready"
// and waits to be killed.
//   open:PATH   opens a file        type:TEXT   types into the editor
//   new         "&Nuevo", without the initial commands
//   pick:N      picks entry N of the open-documents list
//   key:Return, key:Backspace       presses that key
//   wait:MS     lets MS milliseconds pass, events processed
//   slowcopies:MS   each backup copy from then on waits MS milliseconds half way through

#include "app/dialogs.h"
#include "app/ui/editor.h"
#include "documents/backupwriter.h"
#include "documents/ui/documentscontroller.h"
#include "support/testwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <cstdio>

namespace {

// Nobody is there to answer: messages are passed over, questions answered No.
class UnattendedDialogs : public Dialogs
{
public:
    void ShowMessage(const QString &) override {}
    bool MessageDlg(const QString &, bool) override { return false; }
    Answer MessageDlgYesNoCancel(const QString &) override { return Answer::Cancel; }
    QString InputBox(const QString &, const QString &, const QString &def) override { return def; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool printDialog(QPrinter &) override { return false; }
    bool printSetupDialog(QPrinter &) override { return false; }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    UnattendedDialogs dialogs;
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.screen = QSize(1024, 768);
    TestWindow w(setup);
    w.show();
    const QStringList steps = app.arguments().mid(1);
    for (const QString &step : steps) {
        const QString arg = step.section(u':', 1);
        if (step.startsWith(u"open:")) {
            w.openDocuments({arg});
        } else if (step.startsWith(u"type:")) {
            // Key events carrying each character, as any keyboard layout sends them.
            auto *editor = w.findChild<Editor *>(QStringLiteral("editor"));
            // One event per character, a character outside the BMP being two UTF-16 units.
            for (qsizetype i = 0; i < arg.size(); ++i) {
                const qsizetype n = arg[i].isHighSurrogate() && i + 1 < arg.size() ? 2 : 1;
                const QString c = arg.mid(i, n);
                i += n - 1;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
                QApplication::sendEvent(editor, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
                QApplication::sendEvent(editor, &release);
            }
        } else if (step.startsWith(u"key:")) {
            auto *editor = w.findChild<Editor *>(QStringLiteral("editor"));
            if (arg == u"Return")
                QTest::keyClick(editor, Qt::Key_Return);
            else if (arg == u"Backspace")
                QTest::keyClick(editor, Qt::Key_Backspace);
        } else if (step.startsWith(u"wait:")) {
            QTest::qWait(arg.toInt());
        } else if (step.startsWith(u"slowcopies:")) {
            documents::BackupWriter::setPauseForTests(arg.toInt());
        } else if (step == u"new") {
            w.findChild<DocumentsController *>()->newDocument();
        } else if (step.startsWith(u"pick:")) {
            auto *list = w.findChild<QComboBox *>(QStringLiteral("documentList"));
            list->setCurrentIndex(arg.toInt());
            emit list->activated(arg.toInt());
        }
        QCoreApplication::processEvents();
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
