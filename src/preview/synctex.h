#pragma once
// SyncTeX both ways over libsynctex: from a source file's line to the place on a page of the
// PDF, and from a point on a page back to the source file and line. Qt Core only.

#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

namespace preview {

// A place in the PDF: the page (1 for the first) and the box of the line's material, in PDF
// points from the page's top-left corner.
struct PdfPlace
{
    int page = 0;
    QRectF box;
};

// A place in the source: the file's cleaned absolute path and its line (1 for the first).
struct SourcePlace
{
    QString file;
    int line = 0;
};

// The path libsynctex gives, made absolute against the PDF's folder and cleaned of "." and
// ".." steps and doubled separators ("/dir/./preguntas.tex" is "/dir/preguntas.tex").
QString cleanSourcePath(const QString &name, const QString &pdfFolder);

class SyncTex
{
public:
    ~SyncTex();
    SyncTex(const SyncTex &) = delete;
    SyncTex &operator=(const SyncTex &) = delete;

    // The scanner of the .synctex.gz beside pdfPath; null when there is none or it cannot be
    // read, with a Spanish sentence in why.
    static std::unique_ptr<SyncTex> open(const QString &pdfPath, QString *why = nullptr);
    // A sentence for the status bar when the data beside pdfPath are older than the PDF (a
    // compile without SyncTeX after one with it); empty when they are current.
    static QString staleness(const QString &pdfPath);

    // The place of a line of a source file (its path as the editor names it); none when the
    // file is not among the inputs or the line produced nothing.
    std::optional<PdfPlace> forward(const QString &file, int line) const;
    // The source line under a point of a page (1 for the first), in points from its top-left.
    std::optional<SourcePlace> backward(int page, QPointF point) const;

private:
    struct Scanner;
    explicit SyncTex(std::unique_ptr<Scanner> scanner, QString folder);
    std::unique_ptr<Scanner> m_scanner;
    QString m_folder;
};

} // namespace preview
