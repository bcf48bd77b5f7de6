/*
 * Builds the menu bar and hooks up the toolbar from one table, where a row ties a menu entry, its
 * shortcuts and a button to a single function. buildMenus walks the rows in order, makes the menus
 * and actions they describe, then connects the action and the button to the row's function. That
 * function is handed a copy of the caller's controllers, so a click goes straight from the widget
 * to the controller that does the work. The window's buttons must exist before the walk, since
 * they are looked up by object name.
 */
#include "app/ui/commandtable.h"

#include "app/ui/editcontroller.h"
#include "app/ui/viewcontroller.h"
#include "compile/ui/compilecontroller.h"
#include "compile/ui/macroscontroller.h"
#include "compile/ui/messagescontroller.h"
#include "completion/ui/completioncontroller.h"
#include "convert/ui/convertcontroller.h"
#include "documents/ui/documentscontroller.h"
#include "exam/ui/examcontroller.h"
#include "graphics/ui/graphicscontroller.h"
#include "markup/ui/markupcontroller.h"
#include "multifile/ui/multifilecontroller.h"
#include "preview/ui/previewcontroller.h"
#include "search/ui/searchcontroller.h"
#include "tables/ui/tablecontroller.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <vector>

namespace {

using C = const Controllers &;

// A row is a separator, a menu entry, an entry of the bar itself or a button alone, according to
// what menu and caption hold. Rows set their fields with designated initializers, which C++
// accepts only in declaration order: moving a field here can break existing rows, and a new one
// needs a default that suits them.
struct Command
{
    const char *menu = nullptr;    // the menu's title; null: a toolbar button alone
    const char *caption = nullptr; // the entry; "-" a separator; null: the title is the entry
    // Fixes the name whatever the caption says: "Buscar y reemplazar" would derive
    // "Buscaryreemplazar1" but is filed as "Reemplazar1". Without it, rewording the caption
    // renames the action. Names are the keys of Menus::actions, so a new row must not repeat one.
    const char *name = "";         // the entry's object name; empty: derived from the caption
    // Read only for entries inside a menu. A sequence belongs in one row: Qt treats a shortcut
    // held by two enabled actions of a window as ambiguous and triggers neither.
    const char *keys = "";         // its working shortcuts, "; " between two
    const char *shown = "";        // a shortcut shown in the label but held by another entry
    // Name a button in one row only, because each row that names it adds a connection and a click
    // would run them all. "Poner texto dentro de \mbox{}" shares wrapInMbox with another row and
    // leaves mboxButton to that one.
    const char *button = nullptr;  // the toolbar button that runs the same command
    // A plain function pointer, so a row's lambda must capture nothing and reach its controller
    // through the argument. "Serie" leaves it null without being an option: it has no check mark
    // and gets no connection here.
    void (*run)(C) = nullptr;      // null: an option (its check mark sets the options model)
    // Only the starting state. The engine rows set both check and run, so a click on one flips its
    // mark and then calls chooseEngine.
    int check = -1;                // -1 not checkable, 0 unchecked, 1 checked
    // Hides the action alone: "&Cambiar" is out of the bar, yet its variantButton is still
    // connected. A hidden action is named and returned like the others, so the caller can show it
    // later.
    bool hidden = false;
};

// In the order of the menus and their entries; the toolbar buttons alone at the end.
const std::vector<Command> &commands()
{
    // Built at the first call and kept for the rest of the run, so the row references and text
    // pointers taken from it stay valid.
    static const std::vector<Command> table = {
        // Archivo
        {.menu = "&Archivo",
         .caption = "&Nuevo",
         .button = "newButton",
         .run = [](C c) { c.documents->newDocument(); }},
        {.menu = "&Archivo",
         .caption = "&Abrir...",
         .keys = "Ctrl+O",
         .button = "openButton",
         .run = [](C c) { c.documents->openDocument(); }},
        {.menu = "&Archivo",
         .caption = "&Salvar",
         .keys = "Ctrl+S",
         .button = "saveButton",
         .run = [](C c) { c.documents->save(); }},
        {.menu = "&Archivo",
         .caption = "Salve &como...",
         .button = "saveAsButton",
         .run = [](C c) { c.documents->saveAs(); }},
        {.menu = "&Archivo",
         .caption = "Cerrar",
         .keys = "Ctrl+F4",
         .button = "closeDocumentButton",
         .run = [](C c) { c.documents->closeCurrent(); }},
        {.menu = "&Archivo", .caption = "-"},
        {.menu = "&Archivo",
         .caption = "&Imprima",
         .button = "printButton",
         .run = [](C c) { c.documents->print(); }},
        {.menu = "&Archivo",
         .caption = "Con&figurar impresora..",
         .button = "printSetupButton",
         .run = [](C c) { c.documents->printSetup(); }},
        {.menu = "&Archivo", .caption = "-"},
        {.menu = "&Archivo",
         .caption = "Ultimo archivo usado",
         .keys = "Ctrl+U",
         .button = "lastFileButton",
         .run = [](C c) { c.documents->openLastUsed(); }},
        {.menu = "&Archivo",
         .caption = "Sa&lir",
         .button = "exitButton",
         .run = [](C c) { c.exit(); }},
        // Editar
        {.menu = "&Editar",
         .caption = "&Deshacer",
         .keys = "Ctrl+Z",
         .button = "undoButton",
         .run = [](C c) { c.edit->undo(); }},
        {.menu = "&Editar",
         .caption = "Rehacer",
         .keys = "Ctrl+Y; Ctrl+Shift+Z",
         .button = "redoButton",
         .run = [](C c) { c.edit->redo(); }},
        {.menu = "&Editar", .caption = "-"},
        {.menu = "&Editar",
         .caption = "Cor&tar",
         .keys = "Ctrl+X",
         .button = "cutButton",
         .run = [](C c) { c.edit->cut(); }},
        {.menu = "&Editar",
         .caption = "&Copiar",
         .keys = "Ctrl+C",
         .button = "copyButton",
         .run = [](C c) { c.edit->copy(); }},
        {.menu = "&Editar",
         .caption = "Copiar como una línea",
         .run = [](C c) { c.convert->copyAsOneLine(); }},
        {.menu = "&Editar",
         .caption = "&Pegar",
         .keys = "Ctrl+V",
         .button = "pasteButton",
         .run = [](C c) { c.edit->paste(); }},
        {.menu = "&Editar",
         .caption = "Editar comandos",
         .name = "Comandos1",
         .run = [](C c) { c.completion->openCommandList(); }},
        {.menu = "&Editar",
         .caption = "Quitar comentario",
         .run = [](C c) { c.markup->uncommentSelection(); }},
        {.menu = "&Editar",
         .caption = "Usando comandos personales",
         .keys = "Alt+P",
         .run = [](C c) { c.completion->usePersonalList(); }},
        {.menu = "&Editar",
         .caption = "Usando comandos LaTeX",
         .keys = "Alt+L",
         .run = [](C c) { c.completion->useLaTeXList(); }},
        {.menu = "&Editar",
         .caption = "Usando comandos TeX",
         .keys = "Alt+T",
         .run = [](C c) { c.completion->useTeXList(); }},
        {.menu = "&Editar",
         .caption = "Buscar",
         .keys = "Ctrl+B",
         .run = [](C c) { c.search->find(); }},
        {.menu = "&Editar",
         .caption = "Buscar y reemplazar",
         .name = "Reemplazar1",
         .keys = "Ctrl+R",
         .run = [](C c) { c.search->openPanel(); }},
        {.menu = "&Editar",
         .caption = "Trabajar solo con texto seleccionado",
         .run = [](C c) { c.search->enterSelectionOnly(); },
         .hidden = true},
        {.menu = "&Editar",
         .caption = "Trabajar con todo el texto",
         .run = [](C c) { c.search->workWithWholeText(); }},
        {.menu = "&Editar",
         .caption = "Seleccionar todo",
         .keys = "Ctrl+A",
         .run = [](C c) { c.edit->selectAll(); }},
        {.menu = "&Editar",
         .caption = "Convertir a Mayúscula/Minúscula",
         .keys = "Ctrl+M",
         .run = [](C c) { c.convert->toggleCase(); }},
        {.menu = "&Editar",
         .caption = "Cambiar caracteres de español a TeX",
         .shown = "Ctrl+Z",
         .run = [](C c) { c.convert->spanishToTex(); }},
        {.menu = "&Editar",
         .caption = "Cambiar de Tex a Windows",
         .keys = "Ctrl+W",
         .run = [](C c) { c.convert->texToPlain(); }},
        {.menu = "&Editar",
         .caption = "Entrecomillar",
         .keys = "Ctrl+E",
         .run = [](C c) { c.markup->quoteSelection(); }},
        {.menu = "&Editar",
         .caption = "Encerrar texto en \\mbox{}",
         .name = "Encerrartextoseleccionadoenmbox1",
         .keys = "Ctrl+D",
         .button = "mboxButton",
         .run = [](C c) { c.markup->wrapInMbox(); }},
        {.menu = "&Editar",
         .caption = "Quitar comando seleccionado",
         .keys = "Ctrl+Q",
         .button = "removeCommandButton",
         .run = [](C c) { c.markup->removeCommand(); }},
        {.menu = "&Editar",
         .caption = "Cambiar el punto  por comas en los números",
         .run = [](C c) { c.convert->decimalComma(); }},
        {.menu = "&Editar",
         .caption = "Exportar a un archivo",
         .keys = "Ctrl+I",
         .run = [](C c) { c.multiFile->exportSelection(); }},
        // Insertar
        {.menu = "Insertar",
         .caption = "Gráfica desde archivo",
         .name = "Dibujo1",
         .keys = "Ctrl+H",
         .run = [](C c) { c.graphics->insertPictureFromFile(); }},
        {.menu = "Insertar",
         .caption = "Gráfica desde el portapapeles",
         .name = "Insertargrficadesdeelportapapeles1",
         .keys = "Ctrl+G",
         .run = [](C c) { c.graphics->insertPictureFromClipboard(); }},
        {.menu = "Insertar",
         .caption = "Viñetas",
         .keys = "Alt+V",
         .button = "bulletsButton",
         .run = [](C c) { c.markup->insertNumberedList(); }},
        {.menu = "Insertar",
         .caption = "Tabla/Matriz",
         .name = "Matriz1",
         .keys = "Ctrl+T",
         .run = [](C c) { c.tables->openTablePanel(); }},
        {.menu = "Insertar",
         .caption = "Comando",
         .name = "Agregarcomando1",
         .run = [](C c) { c.completion->addCommand(); }},
        {.menu = "Insertar",
         .caption = "Salto de página",
         .run = [](C c) { c.markup->insertPageBreak(); }},
        {.menu = "Insertar",
         .caption = "Poner como comentario",
         .name = "Comentario1",
         .run = [](C c) { c.markup->commentSelection(); }},
        // Alt+E is given to the entry by the window's key filter (it also opens "&Editar").
        {.menu = "Insertar",
         .caption = "Encabezado/Texto",
         .shown = "Alt+E",
         .run = [](C c) { c.markup->insertHeaderFile(); }},
        {.menu = "Insertar",
         .caption = "Fecha/ Doble Click para elegir",
         .name = "Fecha1",
         .run = [](C c) { c.markup->showCalendar(); }},
        {.menu = "Insertar",
         .caption = "Poner texto dentro de \\mbox{}",
         .keys = "F9",
         .run = [](C c) { c.markup->wrapInMbox(); }},
        {.menu = "Insertar",
         .caption = "Poner texto en ambiente matemático",
         .keys = "F10",
         .button = "inlineMathButton",
         .run = [](C c) { c.markup->insertInlineMath(); }},
        {.menu = "Insertar",
         .caption = "\\input{??}",
         .name = "input1",
         .keys = "F12",
         .run = [](C c) { c.multiFile->toggleFileBrowser(); }},
        // Ver: the bars and the source view are options
        {.menu = "Ver", .caption = "Barrar # 1", .check = 1},
        {.menu = "Ver", .caption = "Barra # 2", .check = 1},
        {.menu = "Ver", .caption = "Barra # 3", .check = 0},
        {.menu = "Ver",
         .caption = "Gráfica seleccionada (si es bmp)",
         .run = [](C c) { c.graphics->showSelectedPicture(); }},
        {.menu = "Ver", .caption = "Números de línea", .check = 1},
        {.menu = "Ver", .caption = "Resaltar la sintaxis", .check = 1},
        {.menu = "Ver", .caption = "-"},
        {.menu = "Ver",
         .caption = "Acercar",
         .keys = "Ctrl++; Ctrl+=",
         .run = [](C c) { c.view->zoomIn(); }},
        {.menu = "Ver",
         .caption = "Alejar",
         .keys = "Ctrl+-",
         .run = [](C c) { c.view->zoomOut(); }},
        {.menu = "Ver",
         .caption = "Tamaño normal",
         .keys = "Ctrl+0",
         .run = [](C c) { c.view->zoomNormal(); }},
        {.menu = "Ver", .caption = "-"},
        {.menu = "Ver",
         .caption = "Vista previa",
         .name = "Vistaprevia1",
         .keys = "Ctrl+Shift+P",
         .run = [](C c) { c.preview->togglePreview(); }},
        {.menu = "Ver",
         .caption = "Ver en el PDF",
         .name = "VerenelPDF1",
         .keys = "Ctrl+Shift+J",
         .run = [](C c) { c.preview->showCaretInPdf(); }},
        // Opciones: every entry is an option
        {.menu = "Opciones",
         .caption = "Cerrar llaves automáticamente",
         .name = "Cerrasllavesautomticamente1",
         .check = 1},
        {.menu = "Opciones",
         .caption = "Colocar ^{} y _{} automáticamente",
         .check = 0,
         .hidden = true},
        {.menu = "Opciones", .caption = "WordWrap", .check = 1},
        {.menu = "Opciones", .caption = "Backslash activo", .check = 1},
        {.menu = "Opciones", .caption = "Escribir \"viene item\" en las viñetas", .check = 0},
        {.menu = "Opciones", .caption = "Convertir acentos al pegar", .check = 1},
        {.menu = "Opciones", .caption = "Revisar la ortografía", .check = 1},
        {.menu = "Opciones", .caption = "Letra de ancho fijo", .check = 0},
        // Entries of the menu bar itself
        {.menu = "Unificar", .run = [](C c) { c.multiFile->unifyIncludedFile(); }},
        {.menu = "&Window", .caption = "&Tile", .run = [](C c) { c.view->tileWindows(); }},
        {.menu = "&Window", .caption = "&Cascade", .run = [](C c) { c.view->cascadeWindows(); }},
        {.menu = "&Window",
         .caption = "&Arrange All",
         .name = "ArrangeAll1",
         .run = [](C c) { c.view->arrangeWindows(); }},
        {.menu = "&Window", .caption = "-"},
        // Ctrl+Shift+Tab comes as Backtab with Shift: the editor must leave both alone.
        {.menu = "&Window",
         .caption = "Documento siguiente",
         .keys = "Ctrl+Tab; Ctrl+PgDown",
         .run = [](C c) { c.documents->nextDocument(); }},
        {.menu = "&Window",
         .caption = "Documento anterior",
         .keys = "Ctrl+Shift+Tab; Ctrl+Shift+Backtab; Ctrl+PgUp",
         .run = [](C c) { c.documents->previousDocument(); }},
        {.menu = "Ayuda", .run = [](C c) { c.view->openHelp(); }},
        {.menu = "Serie"}, // its caption is the start's date and time
        {.menu = "&Barajar", .run = [](C c) { c.exam->shuffleQuestion(); }, .hidden = true},
        {.menu = "&Cambiar",
         .button = "variantButton",
         .run = [](C c) { c.exam->makeVariant(); },
         .hidden = true},
        {.menu = "AR", .run = [](C c) { c.exam->writeAnswerSheet(); }, .hidden = true},
        // Compilar: the engine entries show the options model's engine
        {.menu = "Compilar",
         .caption = "Compilar",
         .keys = "Ctrl+Shift+Return; Ctrl+Shift+Enter",
         .button = "compileButton",
         .run = [](C c) { c.compile->compile(); }},
        {.menu = "Compilar", .caption = "Detener", .run = [](C c) { c.compile->stop(); }},
        {.menu = "Compilar",
         .caption = "Ver el registro",
         .run = [](C c) { c.compile->showLog(); }},
        {.menu = "Compilar",
         .caption = "Ir a los mensajes",
         .keys = "Ctrl+Shift+M",
         .run = [](C c) { c.messages->focusMessages(); }},
        {.menu = "Compilar", .caption = "Abrir el PDF", .run = [](C c) { c.compile->openPdf(); }},
        {.menu = "Compilar", .caption = "-"},
        {.menu = "Compilar",
         .caption = "pdfLaTeX",
         .run = [](C c) { c.compile->chooseEngine(app::TexEngine::PdfLatex); },
         .check = 1},
        {.menu = "Compilar",
         .caption = "XeLaTeX",
         .run = [](C c) { c.compile->chooseEngine(app::TexEngine::XeLatex); },
         .check = 0},
        {.menu = "Compilar",
         .caption = "LuaLaTeX",
         .run = [](C c) { c.compile->chooseEngine(app::TexEngine::LuaLatex); },
         .check = 0},
        {.menu = "Compilar", .caption = "-"},
        {.menu = "Compilar",
         .caption = "Límite de tiempo...",
         .run = [](C c) { c.compile->askTimeLimit(); }},
        {.menu = "Compilar", .caption = "-"},
        {.menu = "Compilar",
         .caption = "Instalar las macros de Zembra",
         .run = [](C c) { c.macros->installMacros(); }},
        // Toolbar buttons alone
        {.button = "displayMathButton", .run = [](C c) { c.markup->insertDisplayMath(); }},
        {.button = "bracesButton", .run = [](C c) { c.markup->wrapInBraces(); }},
        {.button = "sizedParenthesesButton",
         .run = [](C c) { c.markup->insertSizedParentheses(); }},
        {.button = "sizedBracketsButton", .run = [](C c) { c.markup->insertSizedBrackets(); }},
        {.button = "sizedBracesButton", .run = [](C c) { c.markup->insertSizedBraces(); }},
        {.button = "boldButton", .run = [](C c) { c.markup->wrapInBold(); }},
        {.button = "commandListButton", .run = [](C c) { c.completion->typeBackslash(); }},
        {.button = "selectionOnlyButton", .run = [](C c) { c.search->toggleSelectionOnly(); }},
    };
    return table;
}

// The object name of a menu entry: its caption's ASCII letters and digits, then "1".
QString entryName(const QString &caption)
{
    QString name;
    for (const QChar c : caption) {
        // The limit of 128 drops accented letters, which isLetterOrNumber alone would keep, and
        // the letter test drops "&", spaces and punctuation: "Números de línea" gives
        // "Nmerosdelnea1" and "Barra # 2" gives "Barra21". Code that looks an entry up must use
        // this shortened spelling.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
    }
    return name + u'1';
}

} // namespace

// Call it once per window, after the toolbar buttons have been made and the controllers filled in.
// A second call would add the menus again and connect the buttons twice, so that one click ran its
// command two times.
Menus buildMenus(QMainWindow &window, const Controllers &controllers)
{
    Menus built;
    // The menu being filled, kept from row to row. The rows of one menu must be adjacent: coming
    // back to it after the rows of another would open a second menu with the same title, because
    // only the latest title is remembered.
    QMenu *menu = nullptr;
    const char *menuTitle = nullptr;
    for (const Command &c : commands()) {
        QAction *a = nullptr;
        // A title with no caption becomes an action on the bar itself, so "Unificar" runs at one
        // click and is filed as "Unificar1". Of such a row only menu, run, button and hidden are
        // used; a name, shortcut or check mark set there would have no effect.
        if (c.menu && !c.caption) {
            const QString title = QString::fromUtf8(c.menu);
            a = window.menuBar()->addAction(title);
            a->setObjectName(entryName(title));
        } else if (c.menu) {
            if (c.menu != menuTitle) {
                menuTitle = c.menu;
                const QString title = QString::fromUtf8(c.menu);
                menu = window.menuBar()->addMenu(title);
                menu->setObjectName(entryName(title));
                // The suffix keeps the action that opens a menu apart from the entries. The menu
                // "Compilar" and its entry "Compilar" both derive "Compilar1", and without "Menu"
                // a search of the window for the action of that name could return either. These
                // opening actions are not put in Menus::actions.
                menu->menuAction()->setObjectName(entryName(title) + QStringLiteral("Menu"));
            }
            if (QByteArrayView(c.caption) == "-") {
                menu->addSeparator();
                // A separator has no name, command or button, so the rest of the loop is skipped
                // and it is not listed in Menus::actions.
                continue;
            }
            const QString caption = QString::fromUtf8(c.caption);
            QString label = caption;
            // Qt draws what follows a tab in the shortcut column without making it a shortcut:
            // "Cambiar caracteres de español a TeX" shows Ctrl+Z while "&Deshacer" holds the key.
            // The text goes into label and not into caption, since the object name is derived from
            // caption and would otherwise end in "CtrlZ1".
            if (*c.shown)
                label += u'\t' + QString::fromUtf8(c.shown);
            a = menu->addAction(label);
            a->setObjectName(*c.name ? QString::fromUtf8(c.name) : entryName(caption));
            if (*c.keys) {
                // listFromString reads portable key names, so the table means the same under any
                // translation, and it splits at "; ": the three sequences of "Documento anterior"
                // become three shortcuts of one action.
                a->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(c.keys)));
                // Holds working shortcuts only; one that is merely shown, as Alt+E for
                // "Encabezado/Texto", is not in it.
                built.keys += a->shortcuts();
            }
            if (c.check >= 0) {
                a->setCheckable(true);
                // setChecked emits toggled but not triggered, so a mark set by code does not run
                // the entry's command; only the user's choice of it does.
                a->setChecked(c.check == 1);
            }
        }
        // The lambdas below hold this pointer and a copy of controllers. The caller's struct may
        // therefore go away after the call, but a member assigned to it later would not reach the
        // copies, and the controllers it points to must live as long as clicks can come.
        const auto run = c.run;
        if (a) {
            a->setVisible(!c.hidden);
            // Filed after the branches above have set the name, since the name is the key. Options
            // get no connection here, so this is where the caller can reach them.
            built.actions.insert(a->objectName(), a);
            // With the window as context, Qt drops the connection when the window is destroyed.
            // The lambda ignores the checked state that triggered carries: an engine entry asks
            // for its own engine whether the click set or cleared its mark.
            if (run)
                QObject::connect(a, &QAction::triggered, &window,
                                 [run, controllers] { run(controllers); });
        }
        if (c.button) {
            auto *b = window.findChild<QAbstractButton *>(QString::fromLatin1(c.button));
            // A debug build stops here and names the missing button. Where asserts are compiled
            // out, the test of b below passes over the button and the row's menu entry, if it has
            // one, still works.
            Q_ASSERT_X(b, "buildMenus", c.button);
            if (b && run)
                QObject::connect(b, &QAbstractButton::clicked, &window,
                                 [run, controllers] { run(controllers); });
        }
    }
    return built;
}
