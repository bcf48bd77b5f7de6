#pragma once
// What a compile needs besides the user's own files, made ready before latexmk starts:
// Zembra's own macro files (macro.tex for \mate and the preamble of a new document,
// setbmp.tex and setwmf.tex for the centred pictures), written into a folder of the data
// folder; each BMP and WMF picture the document names converted into PNG, and each SVG that
// \includegraphics names converted into PDF, in a cache of the data folder; and notes on what
// no PDF can show. Nothing here writes beside the document or changes a source file.
//
// The folders go on TEXINPUTS after TeX's own search path (texInputsValue), so a macro.tex
// beside the document or in the user's TeX tree is read before Zembra's.
//
// It reads files and draws pictures with Qt Gui (QImage, QPdfWriter, QSvgRenderer) and no
// widget, so it may run off the GUI thread.

#include "compile/compile.h" // texInputsValue

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace compile {

// A note on a line of a source file: file is an absolute path, line counts from 1.
struct Note
{
    QString file;
    int line = 0;
    QString text; // in Spanish
    bool operator==(const Note &) const = default;
};

// A picture made for the compile: the source's absolute path, the file made from it, and
// whether the one made by an earlier compile was taken again (same path, size and time).
struct ConvertedPicture
{
    QString source;
    QString output;
    bool reused = false;
};

struct Preparation
{
    // The folders to search after TeX's own path: the macro folder, then the root's picture
    // folder when it holds any picture.
    QStringList texInputs;
    QList<Note> notes;
    QList<ConvertedPicture> pictures;
};

// The macro files Zembra ships, by name: "macro.tex", "setbmp.tex", "setwmf.tex".
QStringList macroFileNames();
// The shipped text of one of them; empty for another name.
QByteArray macroFileText(const QString &name);

// The folder of the data folder that holds the macro files.
QString macroFolder(const QString &dataFolder);
// Writes the macro files there, rewriting each one whose text differs from the shipped one.
// Empty on success, else the reason in Spanish.
QString writeMacroFolder(const QString &dataFolder);

// The file zembraimg.tex the picture macros read: one \zembra@converted{name}{file} line a
// converted picture, the name as the document writes it.
inline constexpr char pictureIndexName[] = "zembraimg.tex";

// Everything above for the root document and every file it \input's or \include's, read as
// they are on disk: the macro folder written, the pictures converted (files of the cache no
// longer named are removed), and notes on pictures that are missing, cannot be read or
// cannot show in a PDF.
Preparation prepareSources(const QString &rootFile, const QString &dataFolder);

} // namespace compile
