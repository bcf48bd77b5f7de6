#pragma once
// The PDF preview: a dock "Vista previa" beside the editor with the compiled document, and
// SyncTeX both ways between it and the source. The dock is made, and the PDF module loaded,
// at the first PDF shown or the first "Vista previa"; the program starts without either.
//
// The compile command calls showPdf once a run has ended with its PDF, and compileFailed
// when a run ended without one.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QDockWidget;
class QLabel;
class QMainWindow;
class Workspace;
namespace preview {
class PreviewView;
class SyncTex;
} // namespace preview

class PreviewController : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QMainWindow *window = nullptr; // the dock's window
        // Shows the source file at path in the editor, opening it if it is not open.
        std::function<void(const QString &path)> showSource;
        // The PDF a compile of the current document would give, when it is already on disk
        // (from an earlier session); empty otherwise.
        std::function<QString()> existingPdf;
    };
    PreviewController(Workspace &workspace, const Setup &setup, QObject *parent = nullptr);
    ~PreviewController() override;

    // ---- what the compile command calls ----
    // A run ended with pdfPath written: the dock shows (the first time; later it stays as the
    // user left it, shown or hidden) and the new PDF
    // replaces the one shown at the same page and scroll once it has opened; a PDF that
    // cannot be shown (damaged, empty, locked, incomplete) leaves the last good one, and the
    // dock says why.
    void showPdf(const QString &pdfPath);
    // A run ended without a PDF: the last good one stays, marked "PDF anterior".
    void compileFailed();

    // ---- the commands ----
    void togglePreview();  // Ver ▸ "Vista previa": shows or hides the dock
    void showCaretInPdf(); // "Ver en el PDF": the caret's line, marked for a moment

    // ---- for the window and tests ----
    QDockWidget *dock() const; // null until first needed
    preview::PreviewView *view() const;
    QString shownPdf() const; // the PDF on screen; empty when none
    QString problem() const;  // what the dock says about the last PDF given; empty: none
    // Ctrl+click on a page (0 for the first) at a point in points.
    void syncToSource(int page, QPointF point);

signals:
    void pdfShown(const QString &path); // a new PDF is on screen
    void pdfRefused(const QString &path, const QString &why);

private:
    bool m_caretAfterLoad = false; // "Ver en el PDF" waits for the PDF it asked for
    void ensureDock();
    void showDock();
    void updateTitle();
    void setProblem(const QString &text);
    // Loads the PDF already on disk for the current document when none is shown; true when
    // one is on its way.
    bool loadExistingPdf();
    // The scanner of the PDF shown, read again when its data changed; null (noted) when
    // there are none.
    preview::SyncTex *syncTex();

    Workspace &m_workspace;
    Setup m_setup;
    // The dock may be closed and deleted with the window's docks; a new one is made then.
    QPointer<QDockWidget> m_dock;
    QPointer<preview::PreviewView> m_view;
    QPointer<QLabel> m_banner;
    QString m_problem;
    bool m_sized = false;    // the dock was given its first width
    bool m_previous = false; // the PDF shown is older than the last compile
    std::unique_ptr<preview::SyncTex> m_sync;
    QString m_syncFor;      // the PDF m_sync was read for
    qint64 m_syncStamp = 0; // its data's modification time then
};
