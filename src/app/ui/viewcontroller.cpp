#include "app/ui/viewcontroller.h"

#include "app/options.h"
#include "app/shell.h"
#include "app/ui/editor.h"
#include "app/ui/statustext.h"
#include "app/ui/workspace.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

ViewController::ViewController(Workspace &workspace, const Setup &setup, QWidget *window)
    : QObject(window), m_workspace(workspace), m_setup(setup), m_window(window)
{
    m_caretStatus = new StatusText(window);
    m_caretStatus->setObjectName(QStringLiteral("caretStatus"));
    m_caretStatus->setAccessibleDescription(
        QStringLiteral("Posición del cursor")); // its name is its text
    setup.statusBar->addWidget(m_caretStatus, 1);

    for (Editor *e : workspace.editors())
        connectEditor(e);
    connect(&workspace, &Workspace::editorCreated, this, &ViewController::connectEditor);
    connect(&workspace, &Workspace::currentEditorChanged, this, &ViewController::updateCaretText);
    connect(&workspace.options(), &app::Options::changed, this, &ViewController::followOption);
    updateCaretText();
}

void ViewController::connectEditor(Editor *e)
{
    connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, e] {
        if (e == &m_workspace.editor())
            updateCaretText();
    });
    connect(e, &Editor::mouseDown, this, [this] { m_setup.showLinePicture(); });
    connect(e, &Editor::zoomWheel, this, &ViewController::zoomByWheel);
    connect(e, &Editor::mouseUp, this, [this](QMouseEvent *event) {
        if (event->button() == Qt::RightButton)
            m_setup.showLinePicture();
    });
}

void ViewController::updateCaretText()
{
    // Run at every move of the caret, so no key release or mouse move has to refresh it.
    // The selection's end, by logical line; findBlock is a tree lookup, never a scan.
    const Editor &editor = m_workspace.editor();
    const int end = editor.textCursor().selectionEnd();
    QTextBlock block = editor.document()->findBlock(end);
    while (Editor::continuesLine(block)) // a display piece of a long line: from its start
        block = block.previous();
    const QTextDocument *doc = editor.document();
    const qsizetype column =
        Editor::textOffset(doc, end) - Editor::textOffset(doc, block.position());
    m_caretStatus->setText(app::caretText(Editor::lineOf(block) + 1, int(column) + 1));
}

QString ViewController::statusText() const
{
    return m_caretStatus->text();
}

void ViewController::followOption(app::Option option, bool on)
{
    using app::Option;
    QWidget *bar = nullptr;
    switch (option) {
    case Option::Toolbar1:
        bar = m_setup.fileToolbar;
        break;
    case Option::Toolbar2:
        bar = m_setup.markupToolbar;
        break;
    case Option::Toolbar3:
        bar = m_setup.documentsBar;
        break;
    case Option::WordWrap:
        for (Editor *e : m_workspace.editors())
            e->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        return;
    default:
        return;
    }
    // Each change of a bar's option switches the bar from the state it is in: another command
    // may have shown or hidden the bar (the open-documents bar shows itself for a second
    // document), so the bar and its option switch together rather than match.
    bar->setVisible(!bar->isVisibleTo(m_window));
}

void ViewController::zoomIn()
{
    setZoom(m_workspace.options().zoom() + app::Options::zoomStep);
}

void ViewController::zoomOut()
{
    setZoom(m_workspace.options().zoom() - app::Options::zoomStep);
}

void ViewController::zoomNormal()
{
    setZoom(app::Options::normalZoom);
}

void ViewController::setZoom(int percent)
{
    app::Options &options = m_workspace.options();
    if (!options.setZoom(percent))
        m_workspace.note(
            QStringLiteral("No se pudo escribir «%1»: el tamaño vale solo hasta salir.")
                .arg(options.path()));
}

void ViewController::zoomByWheel(int delta)
{
    // A notch is 120; finer wheels send parts of one, which add up to a step.
    constexpr int notch = 120;
    m_wheelTurn += delta;
    while (m_wheelTurn >= notch) {
        m_wheelTurn -= notch;
        zoomIn();
    }
    while (m_wheelTurn <= -notch) {
        m_wheelTurn += notch;
        zoomOut();
    }
}

void ViewController::openHelp()
{
    if (!m_help) {
        // A window of the main window's own: it stays above it, closes with it and never
        // keeps the program running on its own.
        m_help = new QTextBrowser(m_window);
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

void ViewController::closeHelp()
{
    if (m_help)
        m_help->close();
}
