// The completion controller on a workspace of its own, without a window: its start-up, the
// keys of a read-only editor and the list editor's buttons.

#include "app/options.h"
#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/editorworkspace.h"
#include "completion/commandlist.h"
#include "completion/ui/commandlistpanel.h"
#include "completion/ui/commandpopup.h"
#include "completion/ui/completioncontroller.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace completion;

namespace {

// A workspace over a shown area, its data folder in the test's home, and the controller.
struct Fixture
{
    Fixture()
    {
        QDir().mkpath(home.dataFolder());
        workspace.setDataFolder(home.dataFolder());
        area.resize(1024, 768);
        workspace.editorStack()->setGeometry(area.rect());
        area.show();
    }
    CompletionController &start(bool waitForCopies = true)
    {
        controller.startUp(app::startupLayout(1024, 768));
        if (waitForCopies)
            controller.finishListCopies();
        return controller;
    }
    CommandPopup &popup() const { return *area.findChild<CommandPopup *>(u"commandPopup"_qs); }

    TestHome home;
    ScriptedDialogs dialogs;
    app::Options options;
    QWidget area;
    EditorWorkspace workspace{{&dialogs, &options, &area, {1024, 768}, {}}};
    int keys = 0; // how often the key hook ran
    CompletionController controller{workspace, [this] { ++keys; }, nullptr};
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no se pudo leer>");
}

} // namespace

class TestCompletionController : public QObject
{
    Q_OBJECT
private slots:
    void startUpPlacesAndLoads();
    void firstRunCopiesComeBeforeTheUsersChanges();
    void readOnlyEditorTypesNothingButTheHookRuns();
    void panelButtonsSaveAndClose();
};

void TestCompletionController::startUpPlacesAndLoads()
{
    Fixture f;
    CompletionController &c = f.start();
    QCOMPARE(f.popup().geometry(), QRect(410, 192, 204, 384));
    // The command-list editor is made when first opened, where the layout puts it.
    QCOMPARE(f.area.findChild<QWidget *>(u"commandListPanel"_qs), nullptr);
    QCOMPARE(c.commandListPanel()->geometry(), QRect(256, 192, 512, 384));
    QVERIFY(!c.commandListPanel()->isVisible());
    // A first start: the lists the program comes with are copied, the personal one loaded.
    for (const ListKind kind : {ListKind::Personal, ListKind::LaTeX, ListKind::TeX})
        QVERIFY(QFile::exists(f.home.dataFolder() + u'/' + listFileName(kind)));
    QCOMPARE(c.commands(),
             loadCommandFile(f.home.dataFolder() + u"/cmd.txt"_qs).commands.entries());
    QVERIFY(c.commands().size() > 20);
    QVERIFY(!f.popup().isVisible());
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestCompletionController::firstRunCopiesComeBeforeTheUsersChanges()
{
    // The copies of a first run are still on their way when the user saves the list and
    // loads another: the save lands over the copy, never under it, and the load finds it.
    Fixture f;
    CompletionController &c = f.start(false);
    c.saveCommandList({u"zeta"_qs, u"alfa"_qs});
    QCOMPARE(fileBytes(f.home.dataFolder() + u"/cmd.txt"_qs), QByteArray("alfa\r\nzeta\r\n"));
    c.useLaTeXList();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(c.commands(),
             loadCommandFile(f.home.dataFolder() + u"/clatex.txt"_qs).commands.entries());
    QVERIFY(c.commands().size() > 20);
}

void TestCompletionController::readOnlyEditorTypesNothingButTheHookRuns()
{
    Fixture f;
    f.start();
    Editor &e = f.workspace.editor();
    setWithCaret(&e, u"a|b"_qs);
    e.setReadOnly(true);
    // The "(" without a Shift key pressed before it, so that the hook runs once a key.
    QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_ParenLeft, u"("_qs, Qt::NoModifier);
    QTest::keyClick(&e, Qt::Key_F1);
    QTest::keyClick(&e, Qt::Key_Backslash);
    QCOMPARE(withCaret(&e), u"a|b"_qs);
    QVERIFY(!f.popup().isVisible());
    QCOMPARE(f.keys, 3);

    // Writable again: each key runs the hook once and its aid.
    e.setReadOnly(false);
    QTest::keyClick(&e, Qt::Key_F1);
    QCOMPARE(withCaret(&e), u"a\\'a|b"_qs);
    QCOMPARE(f.keys, 4);
}

void TestCompletionController::panelButtonsSaveAndClose()
{
    Fixture f;
    CompletionController &c = f.start();
    c.openCommandList();
    auto *panel = f.area.findChild<QWidget *>(u"commandListPanel"_qs);
    auto *memo = f.area.findChild<QPlainTextEdit *>(u"commandsMemo"_qs);
    QVERIFY(panel->isVisible());
    QCOMPARE(memo->toPlainText(), c.commands().join(u'\n'));
    memo->setPlainText(u"zeta\nBeta\nalpha"_qs);
    QTest::mouseClick(f.area.findChild<QPushButton *>(u"saveCommandsButton"_qs), Qt::LeftButton);
    QCOMPARE(c.commands(), QStringList({"alpha", "Beta", "zeta"}));
    QCOMPARE(fileBytes(f.home.dataFolder() + u"/cmd.txt"_qs),
             QByteArray("alpha\r\nBeta\r\nzeta\r\n"));
    QVERIFY(panel->isVisible());
    QTest::mouseClick(f.area.findChild<QPushButton *>(u"closeCommandsButton"_qs), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(c.commands(), QStringList({"alpha", "Beta", "zeta"}));
}

QTEST_MAIN(TestCompletionController)
#include "tst_completioncontroller.moc"
