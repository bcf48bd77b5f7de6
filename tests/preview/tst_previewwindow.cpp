// The preview dock in the real window: PDFs shown as the compile command hands them over,
// zoom by Ctrl and the wheel and by Ctrl++/Ctrl+-, Page Up/Down, links, text copied,
// reloads at the same page, bad PDFs refused, and SyncTeX both ways through Ctrl+Shift+J
// and Ctrl+click.

#include "app/ui/editor.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "preview/ui/previewcontroller.h"
#include "preview/ui/previewview.h"
#include "support/formfixture.h"
#include "texfolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using preview::PreviewView;

namespace {

// Whether a library whose file name holds name is mapped into this process.
bool loaded(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

struct Preview
{
    FormFixture f;
    TestWindow &w = *f.form;
    PreviewController &preview = f.controller<PreviewController>();
    // A window as wide as a laptop's screen, which leaves the half of it to the preview.
    Preview() { w.resize(1366, 740); }

    PreviewView *view() const { return preview.view(); }
    // Hands a PDF over as the compile command does and waits until it is on screen and its
    // pages in sight are drawn.
    bool show(const QString &pdf)
    {
        QSignalSpy shown(&preview, &PreviewController::pdfShown);
        preview.showPdf(pdf);
        if (!shown.wait(20000))
            return false;
        return settle();
    }
    bool settle() const
    {
        return QTest::qWaitFor([this] { return view()->settled() && !view()->renderer().busy(); },
                               20000);
    }
    void wheel(int delta, Qt::KeyboardModifiers mods) const
    {
        QWidget *vp = view()->viewport();
        const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
    // The view's point over the middle of a word of a page (the page must have been drawn).
    QPoint wordPoint(int page, const QString &word) const
    {
        const preview::PageText *text = view()->pageText(page);
        if (!text)
            return {-1, -1};
        for (const preview::PdfWord &wd : text->words)
            if (wd.text.startsWith(word))
                return view()->toView(page, wd.box.center()).toPoint();
        return {-1, -1};
    }
    int caretLine() const { return w.editor()->textCursor().blockNumber() + 1; }
};

} // namespace

class TestPreviewWindow : public QObject
{
    Q_OBJECT
    TexFolder tex;

    QString pdf(const char *name) const { return tex.path(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        tex.write(QStringLiteral("hoja.tex"), TexFolder::worksheet());
        tex.write(QStringLiteral("preguntas.tex"), TexFolder::questions());
        QVERIFY(tex.compile(QStringLiteral("hoja.tex")));
        tex.write(QStringLiteral("largo.tex"), TexFolder::longDocument());
        QVERIFY(tex.compile(QStringLiteral("largo.tex")));
        tex.write(QStringLiteral("enorme.tex"), TexFolder::hugeDocument());
        QVERIFY(tex.compile(QStringLiteral("enorme.tex")));
    }

    // The program starts without Poppler and without a dock; the first PDF shows it, fit to
    // the width, under its title and accessible name.
    void firstPdfShowsTheDock()
    {
        Preview p;
        QVERIFY(!loaded("libpoppler"));
        QVERIFY(!p.preview.dock() || !p.preview.dock()->isVisible());
        QVERIFY(p.show(pdf("largo.pdf")));
        QVERIFY(loaded("libpoppler"));
        QDockWidget *dock = p.preview.dock();
        QVERIFY(dock->isVisible());
        QCOMPARE(dock->windowTitle(), QStringLiteral("Vista previa"));
        QCOMPARE(dock->accessibleName(), QStringLiteral("Vista previa"));
        QCOMPARE(p.view()->pageCount(), 30);
        QCOMPARE(p.view()->currentPage(), 0);
        QVERIFY(p.view()->fitsWidth());
        // Fit to the width: the page (US letter, 612 pt) fills the viewport but for its margins.
        QCOMPARE(p.view()->pageSize(0), QSizeF(612, 792));
        const double width = 612 * p.view()->zoom();
        QVERIFY(width <= p.view()->viewport()->width());
        QVERIFY2(width > p.view()->viewport()->width() - 30,
                 qPrintable(QStringLiteral("%1 %2").arg(width).arg(p.view()->viewport()->width())));
        // Only the pages in sight and their neighbours were drawn.
        for (const preview::PieceKey &k : p.view()->cachedPieces())
            QVERIFY2(k.page <= 2, qPrintable(QString::number(k.page)));
    }

    // Ver ▸ "Vista previa" and its key show and hide the dock.
    void entryTogglesTheDock()
    {
        Preview p;
        QAction *entry = p.w.action(QStringLiteral("Vistaprevia1"));
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
        QTest::keyClick(p.w.editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p.preview.dock()->isVisible());
        QCOMPARE(p.preview.problem(),
                 QStringLiteral("Aún no hay PDF: use «Compilar» para ver aquí el documento."));
        QTest::keyClick(p.w.editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!p.preview.dock()->isVisible());
        QVERIFY(p.w.editor()->toPlainText().isEmpty());
    }

    // The first PDF shows the dock; once the user has hidden it, a new PDF reloads it hidden,
    // and the key shows it with that PDF.
    void hiddenDockStaysHidden()
    {
        Preview p;
        QVERIFY(p.show(pdf("hoja.pdf")));
        QTest::keyClick(p.w.editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!p.preview.dock()->isVisible());
        QSignalSpy shown(&p.preview, &PreviewController::pdfShown);
        p.preview.showPdf(pdf("largo.pdf"));
        QVERIFY(shown.wait(20000));
        QVERIFY(!p.preview.dock()->isVisible());
        QTest::keyClick(p.w.editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p.preview.dock()->isVisible());
        QCOMPARE(p.view()->pageCount(), 30);
        QVERIFY(p.preview.problem().isEmpty());
    }

    // Ctrl and the wheel, Ctrl++ and Ctrl+- zoom the preview while it has the keyboard,
    // never the editor; Ctrl+0 fits the width again.
    void zoom()
    {
        Preview p;
        QVERIFY(p.show(pdf("largo.pdf")));
        const QFont editorFont = p.w.editor()->font();
        const double fit = p.view()->zoom();
        p.view()->setFocus();
        p.wheel(120, Qt::ControlModifier);
        QCOMPARE(p.view()->zoom(), fit * 1.25);
        QVERIFY(!p.view()->fitsWidth());
        p.wheel(-120, Qt::ControlModifier);
        p.wheel(-120, Qt::ControlModifier);
        QCOMPARE(p.view()->zoom(), fit / 1.25);
        QTest::keyClick(p.view(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(p.view()->zoom(), fit);
        QTest::keyClick(p.view(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(p.view()->zoom(), fit * 1.25);
        QTest::keyClick(p.view(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(p.view(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(p.view()->zoom(), fit / 1.25);
        QTest::keyClick(p.view(), Qt::Key_0, Qt::ControlModifier);
        QVERIFY(p.view()->fitsWidth());
        QCOMPARE(p.view()->zoom(), fit);
        QCOMPARE(p.w.editor()->font(), editorFont);
        // The wheel alone scrolls.
        const int before = p.view()->verticalScrollBar()->value();
        p.wheel(-120, Qt::NoModifier);
        QVERIFY(p.view()->verticalScrollBar()->value() > before);
        QCOMPARE(p.view()->zoom(), fit);
    }

    // At a high zoom only tiles of the part in sight are rendered.
    void highZoomRendersTheVisiblePart()
    {
        Preview p;
        QVERIFY(p.show(pdf("largo.pdf")));
        p.view()->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(p.view(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(p.view()->zoom() >= 5);
        QVERIFY(p.settle());
        const int zoomKey =
            int(std::round(p.view()->zoom() * p.view()->devicePixelRatioF() * 1000));
        int tiles = 0;
        for (const preview::PieceKey &k : p.view()->cachedPieces()) {
            if (k.zoom != zoomKey)
                continue;
            QVERIFY(!k.part.isNull());
            QVERIFY(k.part.width() <= 768 && k.part.height() <= 768);
            ++tiles;
        }
        QVERIFY(tiles > 0);
        // A page at that zoom is far larger than what the tiles kept cover.
        const QSizeF page = p.view()->pageSize(0) * p.view()->zoom();
        QVERIFY(tiles * 768.0 * 768.0 < page.width() * page.height());
    }

    void pageKeys()
    {
        Preview p;
        QVERIFY(p.show(pdf("largo.pdf")));
        p.view()->setFocus();
        QTest::keyClick(p.view(), Qt::Key_PageDown);
        QCOMPARE(p.view()->currentPage(), 1);
        QTest::keyClick(p.view(), Qt::Key_PageDown);
        QTest::keyClick(p.view(), Qt::Key_PageDown);
        QCOMPARE(p.view()->currentPage(), 3);
        QTest::keyClick(p.view(), Qt::Key_PageUp);
        QCOMPARE(p.view()->currentPage(), 2);
        QTest::keyClick(p.view(), Qt::Key_End);
        QCOMPARE(p.view()->verticalScrollBar()->value(), p.view()->verticalScrollBar()->maximum());
        QCOMPARE(p.view()->visiblePages().second, 29);
        QTest::keyClick(p.view(), Qt::Key_Home);
        QCOMPARE(p.view()->currentPage(), 0);
        QVERIFY(p.w.editor()->toPlainText().isEmpty());
    }

    // A click on an entry of the table of contents goes to its section's page.
    void internalLinks()
    {
        Preview p;
        QVERIFY(p.show(pdf("largo.pdf")));
        QVERIFY(QTest::qWaitFor([&] { return p.view()->pageText(0); }, 10000));
        QVERIFY(!p.view()->pageText(0)->links.isEmpty());
        const QPoint at = p.wordPoint(0, QStringLiteral("Tema"));
        QVERIFY(at.x() >= 0);
        QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(p.view()->currentPage(), 2); // "Tema 1" is on page 3
    }

    // A drag from one word to another selects them and Ctrl+C copies them.
    void selectAndCopy()
    {
        Preview p;
        QVERIFY(p.show(pdf("hoja.pdf")));
        QVERIFY(QTest::qWaitFor([&] { return p.view()->pageText(0); }, 10000));
        const QPoint from = p.wordPoint(0, QStringLiteral("Segunda"));
        const QPoint to = p.wordPoint(0, QStringLiteral("Cebolla"));
        QVERIFY(from.x() >= 0 && to.x() >= 0);
        QWidget *vp = p.view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(p.view()->selectedText(), QStringLiteral("Segunda pregunta sobre Cebolla."));
        QApplication::clipboard()->clear();
        QTest::keyClick(p.view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Segunda pregunta sobre Cebolla."));
        QVERIFY(p.w.editor()->toPlainText().isEmpty());
    }

    // A new PDF after a compile replaces the one shown at the same page, scroll and zoom; a
    // failed compile keeps it, marked as the previous one.
    void reloadKeepsThePlace()
    {
        TexFolder again;
        again.write(QStringLiteral("largo.tex"), TexFolder::longDocument());
        QVERIFY(again.compile(QStringLiteral("largo.tex")));
        Preview p;
        QVERIFY(p.show(again.path(QStringLiteral("largo.pdf"))));
        p.view()->setFocus();
        QTest::keyClick(p.view(), Qt::Key_Plus, Qt::ControlModifier);
        p.view()->goToPage(14, 100);
        const int scroll = p.view()->verticalScrollBar()->value();
        const double zoom = p.view()->zoom();

        again.write(QStringLiteral("largo.tex"), TexFolder::longDocument("Corregido."));
        QVERIFY(again.compile(QStringLiteral("largo.tex")));
        QVERIFY(p.show(again.path(QStringLiteral("largo.pdf"))));
        QCOMPARE(p.view()->currentPage(), 14);
        QCOMPARE(p.view()->verticalScrollBar()->value(), scroll);
        QCOMPARE(p.view()->zoom(), zoom);
        QVERIFY(QTest::qWaitFor([&] { return p.view()->pageText(14); }, 10000));
        QVERIFY(p.wordPoint(14, QStringLiteral("Corregido")).x() >= 0);

        p.preview.compileFailed();
        QCOMPARE(p.preview.dock()->windowTitle(), QStringLiteral("Vista previa — PDF anterior"));
        QCOMPARE(p.view()->currentPage(), 14);
        QVERIFY(p.show(again.path(QStringLiteral("largo.pdf"))));
        QCOMPARE(p.preview.dock()->windowTitle(), QStringLiteral("Vista previa"));
    }

    // A PDF that cannot be shown leaves the last good one on screen, and the dock says why.
    void badPdfKeepsTheLastGood_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QFile good(pdf("hoja.pdf"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray whole = good.readAll();
        QTest::newRow("empty") << QByteArray() << "El PDF «malo.pdf» está vacío.";
        QTest::newRow("half written")
            << whole.left(whole.size() / 2) << "El PDF «malo.pdf» está incompleto o dañado.";
        QTest::newRow("damaged") << QByteArray("%PDF-1.5\n") + QByteArray(4000, 'x') + "\n%%EOF\n"
                                 << "El PDF «malo.pdf» está dañado.";
        QTest::newRow("not a PDF")
            << QByteArray("esto no es un PDF\n%%EOF\n") << "El PDF «malo.pdf» está dañado.";
        QTest::newRow("password") << TexFolder::lockedPdf()
                                  << "El PDF «malo.pdf» está protegido con contraseña.";
    }
    void badPdfKeepsTheLastGood()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        Preview p;
        QVERIFY(p.show(pdf("hoja.pdf")));
        tex.write(QStringLiteral("malo.pdf"), bytes);
        QSignalSpy refused(&p.preview, &PreviewController::pdfRefused);
        QSignalSpy shown(&p.preview, &PreviewController::pdfShown);
        p.preview.showPdf(pdf("malo.pdf"));
        QVERIFY(refused.wait(20000));
        QCOMPARE(refused.at(0).at(1).toString(), why);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(p.preview.shownPdf(), pdf("hoja.pdf"));
        QCOMPARE(p.view()->pageCount(), 1);
        QCOMPARE(p.preview.problem(), why + QStringLiteral(" Se muestra el PDF anterior."));
        QVERIFY(p.f.widget<QWidget>("previewProblem")->isVisible());
        QCOMPARE(p.preview.dock()->windowTitle(), QStringLiteral("Vista previa — PDF anterior"));
        QVERIFY(p.settle());
        // The next good one clears the note.
        QVERIFY(p.show(pdf("hoja.pdf")));
        QVERIFY(p.preview.problem().isEmpty());
        QVERIFY(!p.f.widget<QWidget>("previewProblem")->isVisible());
    }

    // 300 pages open in the render thread: the window goes on handling events meanwhile,
    // and only the pages in sight and their neighbours are drawn.
    void hugePdfOpensInTheBackground()
    {
        Preview p;
        p.preview.showPdf(pdf("enorme.pdf"));
        QVERIFY(!p.view()->hasDocument()); // showPdf returned before the document opened
        QSignalSpy shown(&p.preview, &PreviewController::pdfShown);
        QVERIFY(shown.wait(20000));
        QVERIFY(p.settle());
        QCOMPARE(p.view()->pageCount(), 300);
        const int firstLast = p.view()->visiblePages().second;
        p.view()->goToPage(150);
        QVERIFY(p.settle());
        const auto [first, last] = p.view()->visiblePages();
        QCOMPARE(first, 150);
        for (const preview::PieceKey &k : p.view()->cachedPieces())
            QVERIFY2(k.page <= firstLast + 1 || (k.page >= first - 1 && k.page <= last + 1),
                     qPrintable(QString::number(k.page)));
    }

    // Closing the preview, or the whole window, while pages are being rendered.
    void closeWhileRendering()
    {
        // A failed check leaves no later render thread held.
        const auto release = qScopeGuard([] { preview::Renderer::holdForTests(false); });
        {
            Preview p;
            QVERIFY(p.show(pdf("enorme.pdf")));
            // Held, the thread cannot render the tiles before the dock closes.
            preview::Renderer::holdForTests(true);
            p.view()->setZoom(6);
            p.view()->goToPage(200);
            p.view()->viewport()->repaint(); // asks for tiles
            QVERIFY(p.view()->renderer().busy());
            preview::Renderer::holdForTests(false); // rendering while the dock closes
            p.preview.dock()->close();
            QTest::qWait(20);
            p.preview.showPdf(pdf("largo.pdf"));
            delete p.preview.dock(); // the view and its thread with it
            QVERIFY(!p.preview.dock());
            QVERIFY(!p.preview.view());
            // The next PDF makes a new dock.
            QVERIFY(p.show(pdf("hoja.pdf")));
            QVERIFY(p.preview.dock()->isVisible());
        }
        Preview p;
        preview::Renderer::holdForTests(true); // the document cannot open before the check
        p.preview.showPdf(pdf("enorme.pdf"));
        QVERIFY(p.view()->renderer().busy());
        p.f.dialogs.verifyDone();
        preview::Renderer::holdForTests(false);
        p.f.form.reset(); // the window closes while the document opens
        QVERIFY(!p.f.form);
    }

    // "Ver en el PDF" (Ctrl+Shift+J) from a line of the \input file shows and marks it.
    void caretLineInPdf()
    {
        Preview p;
        QVERIFY(p.show(pdf("hoja.pdf")));
        p.f.controller<DocumentsController>().openDocuments(
            {tex.path(QStringLiteral("preguntas.tex"))});
        QCOMPARE(p.w.workspace().currentFileName(), tex.path(QStringLiteral("preguntas.tex")));
        QTest::keyClick(p.w.editor(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(p.w.editor(), Qt::Key_Down);
        QTest::keyClick(p.w.editor(), Qt::Key_Down);
        QCOMPARE(p.caretLine(), 3);
        QTest::keyClick(p.w.editor(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p.view()->marking());
        QVERIFY(QTest::qWaitFor([&] { return p.view()->pageText(0); }, 10000));
        // The mark holds the second question's word and not the first's.
        const QRectF mark = p.view()->markedBox();
        auto centre = [&](const QString &word) {
            for (const preview::PdfWord &wd : p.view()->pageText(0)->words)
                if (wd.text.startsWith(word))
                    return wd.box.center();
            return QPointF(-1, -1);
        };
        QVERIFY(mark.contains(centre(QStringLiteral("Cebolla"))));
        QVERIFY(!mark.contains(centre(QStringLiteral("Zanahoria"))));
        QVERIFY(QTest::qWaitFor([&] { return !p.view()->marking(); }, 5000));
    }

    // Ctrl+click on a word opens the \input file it comes from at its line; on the main
    // text it goes back to the document already open.
    void ctrlClickGoesToTheSource()
    {
        Preview p;
        p.f.controller<DocumentsController>().openDocuments({tex.path(QStringLiteral("hoja.tex"))});
        QVERIFY(p.show(pdf("hoja.pdf")));
        QVERIFY(QTest::qWaitFor([&] { return p.view()->pageText(0); }, 10000));
        QWidget *vp = p.view()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier,
                          p.wordPoint(0, QStringLiteral("Cebolla")));
        QCOMPARE(p.w.workspace().currentFileName(), tex.path(QStringLiteral("preguntas.tex")));
        QCOMPARE(p.caretLine(), 3);
        QVERIFY(p.w.editor()->hasFocus());
        QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier,
                          p.wordPoint(0, QStringLiteral("Zanahoria")));
        QCOMPARE(p.caretLine(), 1);
        QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier,
                          p.wordPoint(0, QStringLiteral("Hoja")));
        QCOMPARE(p.w.workspace().currentFileName(), tex.path(QStringLiteral("hoja.tex")));
        QCOMPARE(p.caretLine(), 3);
        QCOMPARE(p.f.controller<DocumentsController>().session().size(), 2);
    }

    // Without SyncTeX's data, or with data older than the PDF, the status bar says so.
    void missingOrStaleSyncData()
    {
        TexFolder other;
        other.write(QStringLiteral("hoja.tex"), TexFolder::worksheet());
        other.write(QStringLiteral("preguntas.tex"), TexFolder::questions());
        QVERIFY(other.compile(QStringLiteral("hoja.tex")));
        Preview p;
        p.f.controller<DocumentsController>().openDocuments(
            {other.path(QStringLiteral("hoja.tex"))});
        QVERIFY(p.show(other.path(QStringLiteral("hoja.pdf"))));

        QFile pdfFile(other.path(QStringLiteral("hoja.pdf")));
        QVERIFY(pdfFile.open(QIODevice::ReadWrite));
        QVERIFY(pdfFile.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
        QTest::keyClick(p.w.editor(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(p.w.workspace().noteText().startsWith(
                     QStringLiteral("Los datos de SyncTeX «hoja.synctex.gz» son más antiguos")),
                 qPrintable(p.w.workspace().noteText()));
        QVERIFY(p.view()->marking()); // still used, with the warning
        QVERIFY(QTest::qWaitFor([&] { return !p.view()->marking(); }, 5000));

        QVERIFY(QFile::remove(other.path(QStringLiteral("hoja.synctex.gz"))));
        QTest::keyClick(p.w.editor(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(p.w.workspace().noteText().startsWith(
                     QStringLiteral("No hay datos de SyncTeX («hoja.synctex.gz»)")),
                 qPrintable(p.w.workspace().noteText()));
        QVERIFY(!p.view()->marking());
        QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          p.view()->viewport()->rect().center());
        QCOMPARE(p.w.workspace().currentFileName(), other.path(QStringLiteral("hoja.tex")));
    }

    // Before any PDF, "Ver en el PDF" says what to do.
    void caretLineWithoutPdf()
    {
        Preview p;
        QTest::keyClick(p.w.editor(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.w.workspace().noteText(),
                 QStringLiteral("Aún no hay PDF: use «Compilar» antes de «Ver en el PDF»."));
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
