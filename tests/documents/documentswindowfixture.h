#pragma once
// What the tests of documents through the real window share: the window's documents and
// its open-documents bar, a window with scripted dialogs and a folder of files, and
// reading and writing files byte for byte.

#include "app/ui/editor.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "support/formfixture.h"
#include "support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The window's documents and the widgets of its open-documents bar.
inline DocumentsController &documentsOf(const QObject &window)
{
    return controllerOf<DocumentsController>(window);
}
inline QComboBox *documentList(const QObject &window)
{
    return window.findChild<QComboBox *>(QStringLiteral("documentList"));
}
inline QLineEdit *documentFlags(const QObject &window)
{
    return window.findChild<QLineEdit *>(QStringLiteral("documentFlags"));
}
inline QFrame *documentsBar(const QObject &window)
{
    return window.findChild<QFrame *>(QStringLiteral("documentsBar"));
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Docs
{
    FormFixture f;
    ScriptedDialogs &dialogs = f.dialogs;
    TestWindow &w = *f.form;
    QTemporaryDir dir;

    Docs() { dialogs.messages.clear(); } // the welcome message, which the fixture expected
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    QString name() const { return documentsOf(w).currentFileName(); }
    QString text() const { return Editor::text(w.editor()->document()); }
    // The session's state, which the save button must show.
    bool modified() const
    {
        if (w.button("saveButton")->isEnabled() != documentsOf(w).isModified())
            qWarning("the save button does not show the modified state");
        return documentsOf(w).isModified() && w.button("saveButton")->isEnabled();
    }
    QStringList list() const
    {
        QStringList items;
        for (int i = 0; i < documentList(w)->count(); ++i)
            items += documentList(w)->itemText(i);
        return items;
    }
    void type(const QString &keys) { QTest::keyClicks(w.editor(), keys); }
    // Opens a file through "&Abrir..." with the dialog confirming it.
    void open(const QString &file)
    {
        dialogs.answerOpenFile(file);
        w.action("Abrir1")->trigger();
    }
    // Two files opened, each typed into: a.tex holds "1a", b.tex (shown) "2b".
    void openTwoTyped()
    {
        writeBytes(path("a.tex"), "a");
        writeBytes(path("b.tex"), "b");
        open(path("a.tex"));
        type("1");
        open(path("b.tex"));
        type("2");
    }
    // A new document through "&Nuevo" on a document that needs no save dialog.
    void newDocument()
    {
        dialogs.answerMessageDlg(false); // no initial commands
        w.action("Nuevo1")->trigger();
    }
};

// Every window's backup copies asked for so far are on the disk (they are written on a
// thread of their own), and what became of each is told.
inline void waitForBackupCopies()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (DocumentsController *d : top->findChildren<DocumentsController *>())
            d->waitForBackups();
    }
}

// A file as it is once the backup copies asked for are written.
inline QByteArray readBytes(const QString &path)
{
    waitForBackupCopies();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// Whether a file is there once the backup copies asked for are written.
inline bool existsAfterBackups(const QString &path)
{
    waitForBackupCopies();
    return QFile::exists(path);
}

// Picks a list entry with the arrow keys, as a user would on the closed combo box; each
// key picks the next entry. A pick that is refused leaves the selection where it was.
inline void pick(TestWindow &w, int index)
{
    const int from = documentList(w)->currentIndex();
    for (int n = qAbs(index - from); n > 0; --n)
        QTest::keyClick(documentList(w), index > from ? Qt::Key_Down : Qt::Key_Up);
}
