#pragma once
// The window's command table: every menu entry and toolbar button, with its caption, its
// shortcut, the button that runs it too and the controller function it runs. The window
// builds its menus from it and wires the toolbar buttons by their object names.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class DocumentsController;
class MarkupController;
class PaletteController;
class SearchController;
class ConvertController;
class TableController;
class MultiFileController;
class ExamController;
class GraphicsController;
class SourceViewController;
class EditController;
class ViewController;
class CompileController;
class MacrosController;
class PreviewController;
namespace completion {
class CompletionController;
}
namespace compile {
class MessagesController;
}

// The controllers the commands run on, and the window's own "Sa&lir".
struct Controllers
{
    DocumentsController *documents = nullptr;
    completion::CompletionController *completion = nullptr;
    MarkupController *markup = nullptr;
    PaletteController *palette = nullptr;
    SearchController *search = nullptr;
    ConvertController *convert = nullptr;
    TableController *tables = nullptr;
    MultiFileController *multiFile = nullptr;
    ExamController *exam = nullptr;
    GraphicsController *graphics = nullptr;
    SourceViewController *sourceView = nullptr;
    EditController *edit = nullptr;
    ViewController *view = nullptr;
    CompileController *compile = nullptr;
    compile::MessagesController *messages = nullptr; // the "Mensajes" panel of a compile
    MacrosController *macros = nullptr;
    PreviewController *preview = nullptr;
    std::function<void()> exit;
};

struct Menus
{
    QHash<QString, QAction *> actions; // the entries by object name (such as "Vietas1")
    QList<QKeySequence> keys;          // the shortcuts the entries hold, which no editor takes
};

// Builds the window's menu bar from the table and connects each entry, and each toolbar
// button the table names (found among the window's children), to its command.
Menus buildMenus(QMainWindow &window, const Controllers &controllers);
