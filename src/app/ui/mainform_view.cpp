// The caret display, the view and option toggles, the window menu and the help window.

#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/mainwindow.h"
#include "app/ui/statustext.h"
#include "graphics/ui/graphicscontroller.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>

void MainWindow::updateCaretText()
{
    // Run at every move of the caret, so no key release or mouse move has to refresh it.
    // The selection's end, by logical line; findBlock is a tree lookup, never a scan.
    const QTextCursor c = editor->textCursor();
    const int end = c.selectionEnd();
    const QTextBlock block = editor->document()->findBlock(end);
    caretStatus->setText(app::caretText(block.blockNumber() + 1, end - block.position() + 1));
}

QString MainWindow::statusText() const
{
    return caretStatus->text();
}

void MainWindow::editorMouseDown(QMouseEvent *)
{
    m_graphics->followCaretLine();
}

void MainWindow::editorMouseUp(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton)
        m_graphics->followCaretLine();
}

void MainWindow::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        captureClipboard();
    QMainWindow::changeEvent(e);
}

// Each bar and its check mark switch independently (the checkable entry switches its own
// mark), since another command may show or hide a bar.
void MainWindow::Barrar11Click()
{
    fileToolbar->setVisible(!fileToolbar->isVisibleTo(this));
}

void MainWindow::Barra21Click()
{
    markupToolbar->setVisible(!markupToolbar->isVisibleTo(this));
}

void MainWindow::Barra31Click()
{
    documentsBar->setVisible(!documentsBar->isVisibleTo(this));
}

void MainWindow::WordWrap1Click()
{
    // The entry's own switch is overruled: its mark follows the editor.
    const bool wrap = editor->lineWrapMode() == QPlainTextEdit::NoWrap;
    for (Editor *e : editors())
        e->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    action(QStringLiteral("WordWrap1"))->setChecked(wrap);
}

// The main window holds no child windows, so there is nothing to arrange.
void MainWindow::WindowTile() {}
void MainWindow::WindowCascade() {}
void MainWindow::WindowArrange() {}

void MainWindow::Ayuda1Click()
{
    if (!m_help) {
        // A window of the main window's own: it stays above it, closes with it and never
        // keeps the program running on its own.
        m_help = new QTextBrowser(this);
        m_help->setWindowFlag(Qt::Window);
        m_help->setObjectName(QStringLiteral("Ayuda"));
        m_help->setWindowTitle(QStringLiteral("Ayuda de Zembra"));
        m_help->setOpenExternalLinks(false);
        m_help->setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
        m_help->resize(720, 600);
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_help);
        connect(escape, &QShortcut::activated, m_help, &QWidget::close);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
