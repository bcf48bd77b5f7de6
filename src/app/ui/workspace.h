#pragma once
// What a feature may ask of the window: the current document's editor and its text, edits
// as one undo step, the dialogs, the options, status notes, the data folder, the clock and
// the few services one feature offers the others. Features include this header, never the
// window's; tests give a workspace of their own (EditorWorkspace without a window).

#include "app/edit.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class Dialogs;
class Editor;
class QWidget;
namespace app {
class Options;
}
namespace convert {
struct Change;
}

class Workspace : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // ---- the editors: one per open document, the current one shown ----
    virtual Editor &editor() const = 0;
    virtual QList<Editor *> editors() const = 0;
    // A new editor for a document, configured as every editor is; editorCreated tells the
    // features so. It is not shown yet. (The documents feature alone makes and drops them.)
    virtual Editor *createEditor() = 0;
    // Makes e the editor shown, keeping its caret and view; the keyboard follows when the
    // editor shown had it.
    virtual void showEditor(Editor *e) = 0;
    // Drops an editor that is not the one shown.
    virtual void removeEditor(Editor *e) = 0;

    // ---- the text of the current editor ----
    virtual QString selectedText() const = 0; // line breaks as '\n'
    // The whole text, '\n' line ends, as the document holds it.
    virtual QString wholeText() const = 0;
    // Replaces the selection by e.text as one undo step; the caret goes to e.caret within it.
    virtual void applyEdit(const app::Edit &e) = 0;
    // An insertion: the text at the caret, the caret by the insertion rule (in the first "{}"),
    // the keyboard back in the editor. The clipboard is never touched.
    virtual void insertText(const QString &t) = 0;
    // Replaces the selection by t (the caret after it) and leaves t on the clipboard as a
    // scratch copy of the program's own; an empty t leaves the clipboard as it was.
    virtual void pasteText(const QString &t) = 0;
    // Turns the text into after as one undo step, editing only the stretches that differ;
    // the view stays where it was and the caret goes to caret (clamped).
    virtual void applyWholeText(const QString &after, qsizetype caret) = 0;
    // joinPrevious makes the changes part of the undo step just taken (a paste's).
    virtual void applyChanges(const QList<convert::Change> &changes, qsizetype caret,
                              bool joinPrevious = false) = 0;
    // Puts text on the clipboard as a scratch copy, which is not taken for the user's text.
    virtual void setScratchClipboard(const QString &text) = 0;

    // ---- what every feature shares ----
    virtual Dialogs &dialogs() const = 0;
    virtual app::Options &options() const = 0;
    // A note in the status bar that never takes the keyboard.
    virtual void note(const QString &text) = 0;
    virtual QString noteText() const = 0;
    // The data folder, without a trailing separator; empty until the start-up sets it.
    virtual QString dataFolder() const = 0;
    virtual QDateTime now() const = 0;
    virtual QSize screenSize() const = 0;
    // The area over which panels stand: the parent of every feature's panels.
    virtual QWidget *panelArea() const = 0;

    // ---- services of one feature to the others (a neutral answer while none is set) ----
    // The documents: the current document's name, and the file last chosen in the open
    // dialog; the folder a file dialog starts in (the current document's, else lastUsed,
    // else home).
    virtual QString currentFileName() const = 0;
    virtual QString lastChosenFile() const = 0;
    virtual QString dialogFolder(const QString &lastUsed) const = 0;
    // The selection-only mode: leaves it, if it is on, before a command that needs the whole
    // document; false when the rest of the document could not be read back (told).
    virtual bool leaveSelectionOnly() = 0;

signals:
    void editorCreated(Editor *e);
    void currentEditorChanged(Editor *e);
};
