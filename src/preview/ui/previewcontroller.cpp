/*
 * Drives the preview dock: it turns a finished compile into a reload of the view, and jumps
 * between the editor and the PDF into SyncTeX queries. showPdf only hands the path to the view;
 * the banner, the title and the public signals follow when the view answers with loaded or failed.
 * Jumps in both directions go through syncTex(), which keeps one scanner for the PDF on screen and
 * reads it again when its data change. The view counts pages from 0 and SyncTeX from 1, so the
 * number is converted at each crossing.
 */
#include "preview/ui/previewcontroller.h"

#include "app/ui/editor.h"
#include "app/ui/workspace.h"
#include "preview/synctex.h"
#include "preview/ui/previewview.h"

#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

using preview::PreviewView;
using preview::SyncTex;

namespace {

const QString Title = QStringLiteral("Vista previa");

QString synctexPath(const QString &pdf)
{
    // completeBaseName drops the last suffix alone: "/d/tema.1.pdf" gives "/d/tema.1.synctex.gz".
    const QFileInfo i(pdf);
    return i.absolutePath() + u'/' + i.completeBaseName() + QStringLiteral(".synctex.gz");
}

} // namespace

PreviewController::PreviewController(Workspace &workspace, const Setup &setup, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_setup(setup)
{
    setObjectName(QStringLiteral("previewController"));
}

// Defined here, where SyncTex is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
PreviewController::~PreviewController() = default;

// Builds the dock when m_dock is null, which is also the case after the window has deleted an
// earlier one. The problem, the "anterior" mark and the first-width flag described that earlier
// dock, so they start afresh. The new dock stays hidden until showDock().
void PreviewController::ensureDock()
{
    if (m_dock)
        return;
    m_problem.clear();
    m_previous = false;
    m_dock = new QDockWidget(Title, m_setup.window);
    m_dock->setObjectName(QStringLiteral("previewDock"));
    m_dock->setAccessibleName(Title);
    auto *inside = new QWidget(m_dock);
    auto *column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_banner = new QLabel(inside);
    m_banner->setObjectName(QStringLiteral("previewProblem"));
    m_banner->setWordWrap(true);
    m_banner->setMargin(4);
    m_banner->setStyleSheet(QStringLiteral("background: #fff3c4; color: #402000;"));
    m_banner->hide();
    m_view = new PreviewView(inside);
    m_view->setMinimumWidth(240); // a page narrower than this shows nothing legible
    column->addWidget(m_banner);
    column->addWidget(m_view, 1);
    m_dock->setWidget(inside);
    if (m_setup.window)
        m_setup.window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->hide();
    m_sized = false;
    connect(m_view, &PreviewView::loaded, this, [this](const QString &path) {
        m_previous = false;
        setProblem({});
        updateTitle();
        emit pdfShown(path);
        // The flag is cleared as it is read, so one "Ver en el PDF" gives one jump and later
        // reloads keep the reader's scroll position.
        if (std::exchange(m_caretAfterLoad, false))
            showCaretInPdf();
    });
    connect(m_view, &PreviewView::failed, this, [this](const QString &path, const QString &why) {
        // A refused PDF leaves the view's document as it was, so hasDocument() tells whether older
        // pages are still on screen. The banner then says so, while pdfRefused carries the bare
        // reason.
        m_previous = m_view->hasDocument();
        m_caretAfterLoad = false;
        setProblem(m_view->hasDocument() ? why + QStringLiteral(" Se muestra el PDF anterior.")
                                         : why);
        updateTitle();
        emit pdfRefused(path, why);
    });
    connect(m_view, &PreviewView::syncRequested, this, &PreviewController::syncToSource);
}

void PreviewController::showDock()
{
    ensureDock();
    m_dock->show();
    m_dock->raise();
    if (!m_sized && m_setup.window) {
        // Half the window for the PDF the first time, a page beside the source.
        m_sized = true;
        // Runs now and again from the event loop, so it tests both pointers each time. With m_dock
        // as the timer's context, the second run is dropped if the dock is deleted first.
        auto half = [this] {
            if (m_dock && m_setup.window)
                m_setup.window->resizeDocks({m_dock}, {m_setup.window->width() / 2},
                                            Qt::Horizontal);
        };
        half();
        QTimer::singleShot(0, m_dock, half); // once the window has laid the dock out
    }
}

void PreviewController::showPdf(const QString &pdfPath)
{
    // The first PDF shows the dock; later ones reload it as the user left it, shown or hidden.
    if (!m_dock || !m_sized)
        showDock();
    m_view->load(QFileInfo(pdfPath).absoluteFilePath());
}

// True means that a load was asked for, not that it succeeded; a refusal arrives later through the
// view's failed signal.
bool PreviewController::loadExistingPdf()
{
    const QString pdf = m_setup.existingPdf ? m_setup.existingPdf() : QString();
    if (pdf.isEmpty() || !QFileInfo::exists(pdf))
        return false;
    showPdf(pdf);
    return true;
}

void PreviewController::compileFailed()
{
    if (!m_dock || !m_view->hasDocument())
        return;
    m_previous = true;
    updateTitle();
}

void PreviewController::togglePreview()
{
    ensureDock();
    if (m_dock->isVisible()) {
        m_dock->hide();
        return;
    }
    showDock();
    // The order of the tests matters: the disk is tried only with no document and no problem on
    // the banner, so the reason for a refused PDF is not replaced by this hint.
    if (!m_view->hasDocument() && m_problem.isEmpty() && !loadExistingPdf())
        setProblem(QStringLiteral("Aún no hay PDF: use «Compilar» para ver aquí el documento."));
}

QDockWidget *PreviewController::dock() const
{
    return m_dock;
}

PreviewView *PreviewController::view() const
{
    return m_view;
}

QString PreviewController::shownPdf() const
{
    return m_view ? m_view->documentPath() : QString();
}

QString PreviewController::problem() const
{
    return m_problem;
}

void PreviewController::setProblem(const QString &text)
{
    m_problem = text;
    if (!m_banner)
        return;
    m_banner->setText(text);
    m_banner->setVisible(!text.isEmpty());
}

void PreviewController::updateTitle()
{
    const QString title = m_previous ? Title + QStringLiteral(" — PDF anterior") : Title;
    if (m_dock)
        m_dock->setWindowTitle(title);
}

// The scanner is kept for a pair of PDF path and modification time of its data, with 0 standing
// for no data. After a failed open m_sync is null, so the next call tries again.
SyncTex *PreviewController::syncTex()
{
    const QString pdf = shownPdf();
    const QFileInfo data(synctexPath(pdf));
    const qint64 stamp = data.exists() ? data.lastModified().toMSecsSinceEpoch() : 0;
    if (!m_sync || m_syncFor != pdf || m_syncStamp != stamp) {
        QString why;
        m_sync = SyncTex::open(pdf, &why);
        m_syncFor = pdf;
        m_syncStamp = stamp;
        if (!m_sync) {
            m_workspace.note(why);
            return nullptr;
        }
    }
    // Asked on each call, because a compile without SyncTeX changes the PDF but not the stamp
    // compared above. Stale data are only noted; the scanner is still used.
    if (const QString stale = SyncTex::staleness(pdf); !stale.isEmpty())
        m_workspace.note(stale);
    return m_sync.get();
}

void PreviewController::showCaretInPdf()
{
    if ((!m_view || !m_view->hasDocument()) && loadExistingPdf()) {
        // The view has no pages yet, so the jump is left to the loaded handler, which calls this
        // method again.
        m_caretAfterLoad = true; // once it is on screen
        return;
    }
    if (!m_view || !m_view->hasDocument()) {
        m_workspace.note(
            QStringLiteral("Aún no hay PDF: use «Compilar» antes de «Ver en el PDF»."));
        return;
    }
    const QString file = m_workspace.currentFileName();
    if (file.isEmpty()) {
        m_workspace.note(
            QStringLiteral("Guarde el documento y compílelo antes de «Ver en el PDF»."));
        return;
    }
    SyncTex *sync = syncTex();
    if (!sync)
        return;
    const int line = m_workspace.editor().textCursor().blockNumber() + 1;
    const std::optional<preview::PdfPlace> place = sync->forward(file, line);
    // Shown before mark(), which centres the box by the viewport's height and starts the short
    // highlight at once.
    showDock();
    if (!place) {
        m_workspace.note(QStringLiteral("La línea %1 de «%2» no aparece en el PDF (¿está en el "
                                        "documento compilado?).")
                             .arg(line)
                             .arg(QFileInfo(file).fileName()));
        return;
    }
    m_view->mark(place->page - 1, place->box);
}

void PreviewController::syncToSource(int page, QPointF point)
{
    SyncTex *sync = syncTex();
    if (!sync)
        return;
    const std::optional<preview::SourcePlace> place = sync->backward(page + 1, point);
    if (!place) {
        m_workspace.note(QStringLiteral("No hay una línea del código en ese punto del PDF."));
        return;
    }
    if (!QFileInfo::exists(place->file)) {
        m_workspace.note(QStringLiteral("No se encuentra «%1», de donde viene ese punto del PDF.")
                             .arg(QDir::toNativeSeparators(place->file)));
        return;
    }
    // Brought to the same absolute, cleaned form as place->file, since the two are compared as
    // plain text.
    const QString current =
        QDir::cleanPath(QFileInfo(m_workspace.currentFileName()).absoluteFilePath());
    // An unsaved document has no name to compare, so it counts as another file.
    if (m_workspace.currentFileName().isEmpty() || current != place->file) {
        if (m_setup.showSource)
            m_setup.showSource(place->file);
    }
    // showSource returns nothing, so the current file name is read again to learn whether the
    // switch took place. Without this test the caret would move in the wrong document.
    if (QDir::cleanPath(QFileInfo(m_workspace.currentFileName()).absoluteFilePath()) != place->file)
        return; // it could not be opened (the documents said why)
    Editor &e = m_workspace.editor();
    const QTextBlock block = e.document()->findBlockByNumber(place->line - 1);
    if (!block.isValid())
        return;
    QTextCursor c(block);
    e.setTextCursor(c);
    e.centerCursor();
    e.setFocus();
}
