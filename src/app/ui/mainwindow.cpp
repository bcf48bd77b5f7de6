#include "app/ui/mainwindow.h"

#include "app/options.h"
#include "app/platform/dates.h"
#include "app/platform/textfile.h"
#include "app/shell.h"
#include "app/ui/controls.h"
#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "app/ui/icons.h"
#include "app/ui/viewcontroller.h"
#include "completion/ui/completioncontroller.h"
#include "convert/ui/convertcontroller.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "exam/ui/examcontroller.h"
#include "graphics/ui/graphicscontroller.h"
#include "markup/ui/markupcontroller.h"
#include "multifile/ui/multifilecontroller.h"
#include "palette/symbols.h"
#include "palette/ui/palettecontroller.h"
#include "search/ui/searchcontroller.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "tables/ui/tablecontroller.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The help page and the command lists are built into the program (a static library's
// resources must be registered by hand).
static void registerResources()
{
    Q_INIT_RESOURCE(zembra);
}

namespace {

const QString creditText = QStringLiteral("editor de LaTeX para matemáticas");

// The object name of a menu entry: its caption's ASCII letters and digits, then "1".
QString entryName(const QString &caption)
{
    QString name;
    for (const QChar c : caption) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
    }
    return name + u'1';
}

QToolButton *makeButton(QWidget *parent, const QString &name, const QString &caption, QSize size,
                        const QString &hint = {}, const QString &spoken = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setFixedSize(size);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus); // the caret stays in the editor
    if (!hint.isEmpty())
        ui::setHint(b, hint);
    b->setAccessibleName(spoken.isEmpty() ? caption : spoken);
    return b;
}

} // namespace

MainWindow::MainWindow(const MainWindowSetup &setup, QWidget *parent)
    : QMainWindow(parent), m_startProgram(setup.startProgram), m_dialogs(setup.dialogs),
      m_screen(setup.screen)
{
    Q_ASSERT(m_dialogs);
    registerResources();
    if (m_screen.isEmpty() && QGuiApplication::primaryScreen())
        m_screen = QGuiApplication::primaryScreen()->geometry().size();
    if (m_screen.isEmpty())
        m_screen = QSize(1024, 768);

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zembra (") + creditText);
    setWindowIcon(icons::tool(icons::Tool::App));
    resize(650, 436);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    m_options = new app::Options(this);
    m_workspace = new EditorWorkspace({m_dialogs, m_options, client, m_screen, setup.now}, this);
    editor = &m_workspace->editor();
    connect(m_workspace, &Workspace::currentEditorChanged, this, [this](Editor *e) { editor = e; });

    buildToolbars();
    buildSymbolColumn();

    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(fileToolbar);
    column->addWidget(markupToolbar);
    column->addWidget(documentsBar);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(symbolColumn);
    row->addWidget(m_workspace->editorStack(), 1);
    column->addLayout(row, 1);

    statusBar()->addPermanentWidget(m_workspace->noteLabel());
    statusBar()->setSizeGripEnabled(false);

    buildMenus();
    createControllers();
    setupActions();

    qApp->installEventFilter(this);

    FormCreate();
    editor->setFocus();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

QAction *MainWindow::action(const QString &name) const
{
    // Handlers look entries up on every key press: a table, not a search of the window.
    if (QAction *a = m_actions.value(name))
        return a;
    return findChild<QAction *>(name);
}

QToolButton *MainWindow::symbolButton(int n) const
{
    return n >= 4 && n <= 26 ? m_symbols[n - 4] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Building the window

void MainWindow::buildToolbars()
{
    using icons::Tool;
    const QSize sq(25, 25);

    fileToolbar = new QFrame(centralWidget());
    fileToolbar->setObjectName(QStringLiteral("fileToolbar"));
    fileToolbar->setFixedHeight(33);
    fileToolbar->setAccessibleName(QStringLiteral("Barra de archivos y edición"));
    auto *bar1 = new QHBoxLayout(fileToolbar);
    bar1->setContentsMargins(2, 2, 2, 2);
    bar1->setSpacing(1);
    auto add1 = [&](QToolButton *b) {
        bar1->addWidget(b);
        return b;
    };
    auto iconButton = [&](const QString &name, Tool icon, const QString &hint,
                          const QString &spoken) {
        QToolButton *b = makeButton(fileToolbar, name, {}, sq, hint, spoken);
        b->setIcon(icons::tool(icon));
        return add1(b);
    };
    newButton = iconButton("newButton", Tool::New, "Nuevo archivo", "Nuevo archivo");
    openButton = iconButton("openButton", Tool::Open, "Abrir|", "Abrir");
    lastFileButton =
        add1(makeButton(fileToolbar, "lastFileButton", "UA", sq, "Ultimo archivo usado"));
    saveButton = iconButton("saveButton", Tool::Save, {}, "Salvar");
    saveButton->setEnabled(false);
    saveAsButton = iconButton("saveAsButton", Tool::SaveAs, {}, "Salvar como");
    printButton = iconButton("printButton", Tool::Print, "Imprimir|", "Imprimir");
    printSetupButton = iconButton("printSetupButton", Tool::PrintSetup, "Configurar impresora|",
                                  "Configurar impresora");
    undoButton = iconButton("undoButton", Tool::Undo, "Deshacer", "Deshacer");
    cutButton = iconButton("cutButton", Tool::Cut, "Cortar", "Cortar");
    copyButton = iconButton("copyButton", Tool::Copy, "Copiar|", "Copiar");
    pasteButton =
        iconButton("pasteButton", Tool::Paste, "Pegar (local) Use Ctrl-V para global| ", "Pegar");
    // The captions and texts of the quick-character and memory buttons come from the
    // palette's button model.
    const std::array<QString, 5> quick{"%", "ñ", "í", "¿?", "\""};
    for (int i = 0; i < 5; ++i) {
        quickButtons[i] =
            add1(makeButton(fileToolbar, QStringLiteral("quickButton%1").arg(i + 1), quick[i], sq));
        quickButtons[i]->setAutoRaise(false);
    }
    removeCommandButton = add1(makeButton(fileToolbar, "removeCommandButton", "Quite",
                                          QSize(41, 20), "Remueve el comando seleccionado"));
    removeCommandButton->setAutoRaise(false);
    for (int i = 0; i < 5; ++i) {
        const QString caption = QStringLiteral("M%1").arg(i + 1);
        memoryButtons[i] = add1(makeButton(fileToolbar, QStringLiteral("memoryButton%1").arg(i + 1),
                                           caption, QSize(24, 17)));
        memoryButtons[i]->setAutoRaise(false);
        memoryButtons[i]->setAccessibleName(QStringLiteral("Memoria %1").arg(i + 1));
    }
    bar1->addStretch(1);
    // Told apart from the panels' "Salir", which close the panel alone.
    exitButton = iconButton("exitButton", Tool::Exit, "Exit|", "Salir del programa");
    // Hidden inside the bar; the exam tools' controller shows their scheme on it.
    makeButton(fileToolbar, "variantButton", "C", sq)->hide();

    markupToolbar = new QFrame(centralWidget());
    markupToolbar->setObjectName(QStringLiteral("markupToolbar"));
    markupToolbar->setFixedHeight(32);
    markupToolbar->setAccessibleName(QStringLiteral("Barra de marcas"));
    auto *bar2 = new QHBoxLayout(markupToolbar);
    bar2->setContentsMargins(2, 2, 2, 2);
    bar2->setSpacing(1);
    auto add2 = [&](const QString &name, const QString &caption, QSize size,
                    const QString &hint = {}, const QString &spoken = {}) {
        QToolButton *b = makeButton(markupToolbar, name, caption, size, hint, spoken);
        b->setAutoRaise(false);
        bar2->addWidget(b);
        return b;
    };
    displayMathButton = add2("displayMathButton", "$$", sq, {}, "Matemática en despliegue");
    inlineMathButton = add2("inlineMathButton", "$", sq,
                            "\\newcommand{\\mate}[1]{$\\displaystyle #1 $} (Dé click derecho "
                            "para insertar este código)",
                            "Matemática en el texto");
    mboxButton = add2("mboxButton", "T", sq, "Texto", "Texto dentro de mbox");
    sizedParenthesesButton =
        add2("sizedParenthesesButton", "(..)", QSize(30, 25), {}, "Paréntesis ajustables");
    sizedBracketsButton =
        add2("sizedBracketsButton", "[..]", QSize(30, 25), {}, "Corchetes ajustables");
    sizedBracesButton = add2("sizedBracesButton", "{..}", QSize(30, 25), {}, "Llaves ajustables");
    bracesButton = add2("bracesButton", "{}", sq, {}, "Llaves");
    bulletsButton = add2("bulletsButton", "Viñeta", QSize(41, 25), {}, "Viñetas");
    commandListButton = add2("commandListButton", "\\", QSize(26, 25), {}, "Lista de comandos");
    boldButton =
        add2("boldButton", "N", QSize(22, 25), "Deja en negrita el texto seleccionado", "Negrita");
    QFont bold = boldButton->font();
    bold.setBold(true);
    boldButton->setFont(bold);
    alignLeftButton = add2("alignLeftButton", {}, QSize(27, 28), "Justificar a la izquierda",
                           "Justificar a la izquierda");
    alignLeftButton->setIcon(icons::tool(Tool::AlignLeft));
    centerButton = add2("centerButton", {}, QSize(27, 28), "Centrar", "Centrar");
    centerButton->setIcon(icons::tool(Tool::AlignCenter));
    alignRightButton = add2("alignRightButton", {}, QSize(27, 28), "Justificar a la derecha",
                            "Justificar a la derecha");
    alignRightButton->setIcon(icons::tool(Tool::AlignRight));

    sizeBox = new QComboBox(markupToolbar);
    sizeBox->setObjectName(QStringLiteral("sizeBox"));
    sizeBox->setFixedWidth(100);
    // Its width is fixed: its size hint need not measure every entry, as it would by default.
    sizeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sizeBox->setFocusPolicy(Qt::NoFocus);
    sizeBox->addItems({"\\tiny", "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                       "\\large", "\\Large", "\\LARGE", "\\huge", "\\Huge"});
    sizeBox->setPlaceholderText(QStringLiteral("Tamaño"));
    sizeBox->setCurrentIndex(-1);
    sizeBox->setAccessibleName(QStringLiteral("Tamaño"));
    bar2->addWidget(sizeBox);
    typeStyleBox = new QComboBox(markupToolbar);
    typeStyleBox->setObjectName(QStringLiteral("typeStyleBox"));
    typeStyleBox->setFixedWidth(145);
    typeStyleBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    typeStyleBox->setFocusPolicy(Qt::NoFocus);
    typeStyleBox->addItems({"\\rm           % Romano\t ",
                            "\\sf            % Sans serif",
                            "\\tt             % Tipo teclado",
                            "\\mdseries % Medium",
                            "\\bf            % Negrita",
                            "\\upshape  % Upright ",
                            "\\it              % Itálica",
                            "\\sl             % Slanted ",
                            "\\sc            % Mayus. Peq.",
                            "\\em           % Enfatizado",
                            "\\underline % Subrayar",
                            "\\overline   %  Sobrerayar",
                            "\\mathrm    % Mat. Rom.",
                            "\\mathsf     % Mat. Sans serif",
                            "\\mathtt     % Mat. Tipo teclado",
                            "\\mathcal   % Mat Cal.",
                            "\\mathbf    % Mat. Negrita",
                            "\\mathit     % Mat. Ital.",
                            "",
                            ""});
    typeStyleBox->setPlaceholderText(QStringLiteral("Tipo"));
    typeStyleBox->setCurrentIndex(-1);
    typeStyleBox->setAccessibleName(QStringLiteral("Tipo de letra"));
    bar2->addWidget(typeStyleBox);
    bar2->addStretch(1);

    documentsBar = new DocumentsBar(centralWidget());
}

void MainWindow::buildSymbolColumn()
{
    symbolColumn = new QFrame(centralWidget());
    symbolColumn->setObjectName(QStringLiteral("symbolColumn"));
    symbolColumn->setFixedWidth(25);
    symbolColumn->setAccessibleName(QStringLiteral("Símbolos matemáticos"));
    for (const palette::Symbol &s : palette::symbolColumn) {
        const int n = s.number;
        // The tall buttons stand one per row; the small ones are laid out by inicioClick.
        const QSize size = n <= 10 ? QSize(25, n == 10 ? 22 : 20) : QSize(12, 12);
        const QString name = QString::fromUtf16(s.spokenName);
        QToolButton *b =
            makeButton(symbolColumn, QStringLiteral("symbolButton%1").arg(n), {}, size, {}, name);
        b->setToolTip(name); // the picture alone is hard to tell at 12 pixels
        b->setIcon(icons::symbol(n, size));
        b->setIconSize(size - QSize(2, 2));
        if (n <= 10)
            b->move(0, (n - 4) * 24);
        else if (n == 11)
            b->move(0, 176);
        const QString text = QString::fromUtf16(s.text);
        connect(b, &QToolButton::clicked, this, [this, text] { m_workspace->insertText(text); });
        m_symbols[n - 4] = b;
    }
}

void MainWindow::buildMenus()
{
    struct Entry
    {
        const char *caption;    // "-" is a separator
        const char *name = "";  // empty: derived from the caption
        const char *keys = "";  // a working shortcut
        const char *shown = ""; // a shortcut shown in the label but held by another entry
        bool hidden = false;
        int check = -1; // -1 not checkable, 0 unchecked, 1 checked
    };
    struct Menu
    {
        const char *title;
        std::vector<Entry> entries; // empty: the title itself is a command
        bool hidden = false;
        const char *name = "";
    };
    const std::vector<Menu> menus = {
        {"&Archivo",
         {{"&Nuevo"},
          {"&Abrir...", "", "Ctrl+O"},
          {"&Salvar", "", "Ctrl+S"},
          {"Salve &como..."},
          {"Cerrar", "", "Ctrl+F4"},
          {"-"},
          {"&Imprima"},
          {"Con&figurar impresora.."},
          {"-"},
          {"Ultimo archivo usado", "", "Ctrl+U"},
          {"Sa&lir"}}},
        {"&Editar",
         {{"&Deshacer", "", "Ctrl+Z"},
          {"-"},
          {"Cor&tar", "", "Ctrl+X"},
          {"&Copiar", "", "Ctrl+C"},
          {"Copiar como una línea"},
          {"&Pegar", "", "Ctrl+V"},
          {"Editar comandos", "Comandos1"},
          {"Quitar comentario"},
          {"Usando comandos personales", "", "Alt+P"},
          {"Usando comandos LaTeX", "", "Alt+L"},
          {"Usando comandos TeX", "", "Alt+T"},
          {"Buscar", "", "Ctrl+B"},
          {"Buscar y reemplazar", "Reemplazar1", "Ctrl+R"},
          {"Trabajar solo con texto seleccionado", "", "", "", true},
          {"Trabajar con todo el texto"},
          {"Seleccionar todo", "", "Ctrl+A"},
          {"Convertir a Mayúscula/Minúscula", "", "Ctrl+M"},
          {"Cambiar caracteres de español a TeX", "", "", "Ctrl+Z"},
          {"Cambiar de Tex a Windows", "", "Ctrl+W"},
          {"Entrecomillar", "", "Ctrl+E"},
          {"Encerrar texto en \\mbox{}", "Encerrartextoseleccionadoenmbox1", "Ctrl+D"},
          {"Quitar comando seleccionado", "", "Ctrl+Q"},
          {"Cambiar el punto  por comas en los números"},
          {"Exportar a un archivo", "", "Ctrl+I"}}},
        {"Insertar",
         {{"Gráfica desde archivo", "Dibujo1", "Ctrl+H"},
          {"Gráfica desde el portapapeles", "Insertargrficadesdeelportapapeles1", "Ctrl+G"},
          {"Viñetas", "", "Alt+V"},
          {"Tabla/Matriz", "Matriz1", "Ctrl+T"},
          {"Comando", "Agregarcomando1"},
          {"Salto de página"},
          {"Poner como comentario", "Comentario1"},
          {"Encabezado/Texto", "", "Alt+E"},
          {"Fecha/ Doble Click para elegir", "Fecha1"},
          {"Poner texto dentro de \\mbox{}", "", "F9"},
          {"Poner texto en ambiente matemático", "", "F10"},
          {"\\input{??}", "input1", "F12"}}},
        {"Ver",
         {{"Barrar # 1", "", "", "", false, 1},
          {"Barra # 2", "", "", "", false, 1},
          {"Barra # 3", "", "", "", false, 0},
          {"Gráfica seleccionada (si es bmp)"},
          {"Números de línea", "", "", "", false, 1},
          {"Resaltar la sintaxis", "", "", "", false, 1}}},
        {"Opciones",
         {{"Cerrar llaves automáticamente", "Cerrasllavesautomticamente1", "", "", false, 1},
          {"Colocar ^{} y _{} automáticamente", "", "", "", true, 0},
          {"WordWrap", "", "", "", false, 1},
          {"Backslash activo", "", "", "", false, 1},
          {"Escribir \"viene item\" en las viñetas", "", "", "", false, 0},
          {"Convertir acentos al pegar", "", "", "", false, 1},
          {"Revisar la ortografía", "", "", "", false, 1},
          {"Letra de ancho fijo", "", "", "", false, 0}}},
        {"Unificar", {}},
        {"&Window", {{"&Tile"}, {"&Cascade"}, {"&Arrange All", "ArrangeAll1"}}},
        {"Ayuda", {}},
        {"Serie", {}},
        {"&Barajar", {}, true},
        {"&Cambiar", {}, true},
        {"AR", {}, true},
    };

    QList<QKeySequence> menuKeys;
    for (const Menu &m : menus) {
        const QString title = QString::fromUtf8(m.title);
        if (m.entries.empty()) {
            QAction *a = menuBar()->addAction(title);
            a->setObjectName(entryName(title));
            a->setVisible(!m.hidden);
            m_actions.insert(a->objectName(), a);
            continue;
        }
        QMenu *menu = menuBar()->addMenu(title);
        menu->setObjectName(entryName(title));
        menu->menuAction()->setObjectName(entryName(title) + QStringLiteral("Menu"));
        for (const Entry &e : m.entries) {
            if (QByteArrayView(e.caption) == "-") {
                menu->addSeparator();
                continue;
            }
            const QString caption = QString::fromUtf8(e.caption);
            QString label = caption;
            if (*e.shown)
                label += u'\t' + QString::fromUtf8(e.shown);
            QAction *a = menu->addAction(label);
            a->setObjectName(*e.name ? QString::fromUtf8(e.name) : entryName(caption));
            if (*e.keys) {
                a->setShortcut(QKeySequence(QString::fromUtf8(e.keys)));
                menuKeys += a->shortcut();
            }
            if (e.check >= 0) {
                a->setCheckable(true);
                a->setChecked(e.check == 1);
            }
            a->setVisible(!e.hidden);
            m_actions.insert(a->objectName(), a);
        }
    }
    // Alt+E also opens "&Editar" by its mnemonic, and Qt would run neither on the
    // ambiguity: the entry gets the key through the event filter instead.
    QAction *header = action(QStringLiteral("EncabezadoTexto1"));
    header->setShortcut({});
    header->setText(header->text() + QStringLiteral("\tAlt+E"));
    m_workspace->setMenuShortcuts(menuKeys);
}

void MainWindow::setupActions()
{
    // Every menu entry and button whose command needs nothing but the window, in one table:
    // the entry's object name, the button's object name, the command.
    struct Wiring
    {
        const char *entry;  // null: no menu entry runs it
        const char *button; // null: no button runs it
        void (*run)(MainWindow &);
    };
    static const Wiring wiring[] = {
        // Editing, view, window menu and help
        {"Deshacer1", "undoButton", [](MainWindow &w) { w.m_edit->undo(); }},
        {"Cortar1", "cutButton", [](MainWindow &w) { w.m_edit->cut(); }},
        {"Copiar1", "copyButton", [](MainWindow &w) { w.m_edit->copy(); }},
        {"Pegar1", "pasteButton", [](MainWindow &w) { w.m_edit->paste(); }},
        {"Seleccionartodo1", nullptr, [](MainWindow &w) { w.m_edit->selectAll(); }},
        {"Salir1", "exitButton", [](MainWindow &w) { w.FileExit(); }},
        // The bars and WordWrap are options: their entries set the model (connectOptions)
        // and the view follows it.
        {"Tile1", nullptr, [](MainWindow &w) { w.m_view->tileWindows(); }},
        {"Cascade1", nullptr, [](MainWindow &w) { w.m_view->cascadeWindows(); }},
        {"ArrangeAll1", nullptr, [](MainWindow &w) { w.m_view->arrangeWindows(); }},
        {"Ayuda1", nullptr, [](MainWindow &w) { w.m_view->openHelp(); }},
        {"CambiarcaracteresdeespaolaTeX1", nullptr,
         [](MainWindow &w) { w.m_convert->spanishToTex(); }},
        // Documents
        {"Nuevo1", "newButton", [](MainWindow &w) { w.m_documents->newDocument(); }},
        {"Abrir1", "openButton", [](MainWindow &w) { w.m_documents->openDocument(); }},
        {"Salvar1", "saveButton", [](MainWindow &w) { w.m_documents->save(); }},
        {"Salvecomo1", "saveAsButton", [](MainWindow &w) { w.m_documents->saveAs(); }},
        {"Cerrar1", "closeDocumentButton", [](MainWindow &w) { w.m_documents->closeCurrent(); }},
        {"Imprima1", "printButton", [](MainWindow &w) { w.m_documents->print(); }},
        {"Configurarimpresora1", "printSetupButton",
         [](MainWindow &w) { w.m_documents->printSetup(); }},
        {"Ultimoarchivousado1", "lastFileButton",
         [](MainWindow &w) { w.m_documents->openLastUsed(); }},
        // Command completion
        {"Usandocomandospersonales1", nullptr,
         [](MainWindow &w) { w.m_completion->usePersonalList(); }},
        {"UsandocomandosLaTeX1", nullptr, [](MainWindow &w) { w.m_completion->useLaTeXList(); }},
        {"UsandocomandosTeX1", nullptr, [](MainWindow &w) { w.m_completion->useTeXList(); }},
        {"Agregarcomando1", nullptr, [](MainWindow &w) { w.m_completion->addCommand(); }},
        {"Comandos1", nullptr, [](MainWindow &w) { w.m_completion->openCommandList(); }},
        {nullptr, "commandListButton", [](MainWindow &w) { w.m_completion->typeBackslash(); }},
        // Markup
        {nullptr, "displayMathButton", [](MainWindow &w) { w.m_markup->insertDisplayMath(); }},
        {"Ponertextoenambientematemtico1", "inlineMathButton",
         [](MainWindow &w) { w.m_markup->insertInlineMath(); }},
        {"Encerrartextoseleccionadoenmbox1", "mboxButton",
         [](MainWindow &w) { w.m_markup->wrapInMbox(); }},
        {"Ponertextodentrodembox1", nullptr, [](MainWindow &w) { w.m_markup->wrapInMbox(); }},
        {nullptr, "bracesButton", [](MainWindow &w) { w.m_markup->wrapInBraces(); }},
        {nullptr, "sizedParenthesesButton",
         [](MainWindow &w) { w.m_markup->insertSizedParentheses(); }},
        {nullptr, "sizedBracketsButton", [](MainWindow &w) { w.m_markup->insertSizedBrackets(); }},
        {nullptr, "sizedBracesButton", [](MainWindow &w) { w.m_markup->insertSizedBraces(); }},
        {"Entrecomillar1", nullptr, [](MainWindow &w) { w.m_markup->quoteSelection(); }},
        {"Saltodepgina1", nullptr, [](MainWindow &w) { w.m_markup->insertPageBreak(); }},
        {"Vietas1", "bulletsButton", [](MainWindow &w) { w.m_markup->insertNumberedList(); }},
        {"EncabezadoTexto1", nullptr, [](MainWindow &w) { w.m_markup->insertHeaderFile(); }},
        {"Fecha1", nullptr, [](MainWindow &w) { w.m_markup->showCalendar(); }},
        {nullptr, "boldButton", [](MainWindow &w) { w.m_markup->wrapInBold(); }},
        {"Quitarcomandoseleccionado1", "removeCommandButton",
         [](MainWindow &w) { w.m_markup->removeCommand(); }},
        {"Comentario1", nullptr, [](MainWindow &w) { w.m_markup->commentSelection(); }},
        {"Quitarcomentario1", nullptr, [](MainWindow &w) { w.m_markup->uncommentSelection(); }},
        // Tables
        {"Matriz1", nullptr, [](MainWindow &w) { w.m_tables->openTablePanel(); }},
        // Search, the selection-only mode and the conversions
        {"Buscar1", nullptr, [](MainWindow &w) { w.m_search->find(); }},
        {"Reemplazar1", nullptr, [](MainWindow &w) { w.m_search->openPanel(); }},
        {"Trabajarsolocontextoseleccionado1", nullptr,
         [](MainWindow &w) { w.m_search->enterSelectionOnly(); }},
        {"Trabajarcontodoeltexto1", nullptr,
         [](MainWindow &w) { w.m_search->workWithWholeText(); }},
        {nullptr, "selectionOnlyButton", [](MainWindow &w) { w.m_search->toggleSelectionOnly(); }},
        {"CambiardeTexaWindows1", nullptr, [](MainWindow &w) { w.m_convert->texToPlain(); }},
        {"Cambiarelpuntoporcomasenlosnmeros1", nullptr,
         [](MainWindow &w) { w.m_convert->decimalComma(); }},
        {"ConvertiraMaysculaMinscula1", nullptr, [](MainWindow &w) { w.m_convert->toggleCase(); }},
        {"Copiarcomounalnea1", nullptr, [](MainWindow &w) { w.m_convert->copyAsOneLine(); }},
        // Multi-file documents and exam tools
        {"Unificar1", nullptr, [](MainWindow &w) { w.m_multiFile->unifyIncludedFile(); }},
        {"Exportaraunarchivo1", nullptr, [](MainWindow &w) { w.m_multiFile->exportSelection(); }},
        {"input1", nullptr, [](MainWindow &w) { w.m_multiFile->toggleFileBrowser(); }},
        {"Barajar1", nullptr, [](MainWindow &w) { w.m_exam->shuffleQuestion(); }},
        {"Cambiar1", "variantButton", [](MainWindow &w) { w.m_exam->makeVariant(); }},
        {"AR1", nullptr, [](MainWindow &w) { w.m_exam->writeAnswerSheet(); }},
        // Graphics
        {"Dibujo1", nullptr, [](MainWindow &w) { w.m_graphics->insertPictureFromFile(); }},
        {"Insertargrficadesdeelportapapeles1", nullptr,
         [](MainWindow &w) { w.m_graphics->insertPictureFromClipboard(); }},
        {"Grficaseleccionadasiesbmp1", nullptr,
         [](MainWindow &w) { w.m_graphics->showSelectedPicture(); }},
    };
    for (const Wiring &c : wiring) {
        const auto run = c.run;
        if (c.entry) {
            QAction *a = action(QString::fromLatin1(c.entry));
            Q_ASSERT_X(a, "setupActions", c.entry);
            connect(a, &QAction::triggered, this, [this, run] { run(*this); });
        }
        if (c.button) {
            auto *b = findChild<QAbstractButton *>(QString::fromLatin1(c.button));
            Q_ASSERT_X(b, "setupActions", c.button);
            connect(b, &QAbstractButton::clicked, this, [this, run] { run(*this); });
        }
    }

    connectOptions();
}

void MainWindow::createControllers()
{
    // One controller per feature, each a child of the window, reaching the rest of the
    // program through the workspace; the window connects them.

    // The source view first: it gives every editor, the first one too, its own text document
    // (with line numbers, colouring, brackets and spelling, and the face), so whatever
    // follows an editor's document connects to the one it keeps.
    m_sourceView = new SourceViewController(*m_workspace, this);

    // ---- documents ----
    m_documents = new DocumentsController(*m_workspace, documentsBar, windowTitle(), this);
    connect(m_documents, &DocumentsController::currentChanged, this, [this] {
        if (windowTitle() != m_documents->caption())
            setWindowTitle(m_documents->caption());
    });
    connect(m_documents, &DocumentsController::modifiedChanged, saveButton, &QWidget::setEnabled);
    m_workspace->currentFileNameService = [this] { return m_documents->currentFileName(); };
    m_workspace->lastChosenFileService = [this] { return m_documents->lastChosenFile(); };
    m_workspace->dialogFolderService = [this](const QString &last) {
        return m_documents->dialogFolder(last);
    };

    // ---- completion ----
    // Every editor's keys pass its typing aids; the picture of the caret's line comes first.
    m_completion = new completion::CompletionController(
        *m_workspace, [this] { m_graphics->followCaretLine(); }, this);

    // ---- markup and palette ----
    m_markup = new MarkupController(
        *m_workspace,
        {inlineMathButton, alignLeftButton, centerButton, alignRightButton, sizeBox, typeStyleBox},
        this);
    m_palette = new PaletteController(
        *m_workspace, quickButtons, memoryButtons, [this] { m_edit->captureClipboard(); },
        [this] { m_edit->restoreClipboard(); }, this);

    // ---- search and conversions ----
    m_search = new SearchController(
        *m_workspace, [this] { return session().backupFolder(); }, markupToolbar, this);
    m_workspace->leaveSelectionOnlyService = [this] { return m_search->leaveSelectionOnly(); };
    m_convert = new ConvertController(*m_workspace, this);

    // ---- tables, multi-file documents and exam tools ----
    m_tables = new TableController(*m_workspace, this);
    m_multiFile = new MultiFileController(
        *m_workspace, [this] { return session().currentDocument().format; }, this);
    m_exam = new ExamController(*m_workspace,
                                findChild<QToolButton *>(QStringLiteral("variantButton")), this);

    // ---- graphics and source view ----
    m_graphics = new GraphicsController(*m_workspace, m_startProgram, this);

    // ---- editing and view ----
    m_edit = new EditController(
        workspace(),
        {// Cut, Copy and Paste act on the file browser's preview while that panel is shown.
         [this] { return m_multiFile->shownPreview(); },
         [this] { m_convert->pasteConversion(); }},
        this);
    m_view = new ViewController(
        workspace(), {statusBar(), fileToolbar, markupToolbar, documentsBar, [this] { m_graphics->followCaretLine(); }},
        this);

    // ---- end of controllers ----
}

void MainWindow::connectOptions()
{
    // Each checkable entry of Opciones and Ver sets its option in the model, and its check
    // mark shows the model; the commands and the view read the model. The model alone
    // decides which options it writes to vista.ini.
    using app::Option;
    static const std::pair<const char *, Option> marks[] = {
        {"Barrar11", Option::Toolbar1},
        {"Barra21", Option::Toolbar2},
        {"Barra31", Option::Toolbar3},
        {"Cerrasllavesautomticamente1", Option::AutoCloseBrackets},
        {"Colocaryautomticamente1", Option::AutoScripts},
        {"WordWrap1", Option::WordWrap},
        {"Backslashactivo1", Option::ActiveBackslash},
        {"Escribirvieneitemenlasvietas1", Option::BulletItems},
        {"Convertiracentosalpegar1", Option::PasteConversion},
        {"Revisarlaortografa1", Option::Spelling},
        {"Letradeanchofijo1", Option::FixedFont},
        {"Nmerosdelnea1", Option::LineNumbers},
        {"Resaltarlasintaxis1", Option::Highlight},
    };
    for (const auto &[name, option] : marks) {
        QAction *a = action(QString::fromLatin1(name));
        if (!a)
            continue;
        a->setChecked(m_options->value(option));
        // The entry has switched its own mark when triggered fires: that is the new value.
        const Option o = option;
        connect(a, &QAction::triggered, this, [this, o](bool on) {
            if (!m_options->set(o, on))
                dialogs().ShowMessage(
                    QStringLiteral("No se pudo escribir «%1»: la opción vale solo hasta salir.")
                        .arg(m_options->path()));
        });
    }
    connect(m_options, &app::Options::changed, this, [this](app::Option changed, bool on) {
        for (const auto &[name, option] : marks) {
            if (option == changed) {
                if (QAction *a = action(QString::fromLatin1(name)))
                    a->setChecked(on);
            }
        }
    });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *e)
{
    // Keys whose entry shares them with a menu mnemonic reach the entry from here.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && k->keyCombination() == (Qt::ALT | Qt::Key_E)) {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept(); // no shortcut lookup; the key press that follows lands here
            } else {
                action(QStringLiteral("EncabezadoTexto1"))->trigger();
            }
            return e->type() == QEvent::KeyPress;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------
// Start-up

void MainWindow::FormCreate()
{
    dialogs().ShowMessage(QStringLiteral(
        "Bienvenido a Zembra, el editor de LaTeX para quien escribe matemáticas: apuntes, "
        "prácticas y exámenes.\n\nEscriba \\ para ver la lista de comandos; la columna de la "
        "izquierda inserta símbolos. La ayuda está en el menú \"Ayuda\"."));
    inicioClick();
    // The source view: the dictionary and the personal words, once the data folder is set.
    m_sourceView->startUp();
    action(QStringLiteral("Revisarlaortografa1"))->setEnabled(m_sourceView->dictionaryFound());
    m_documents->offerRecovery();
}

void MainWindow::openDocuments(const QStringList &paths)
{
    m_documents->openDocuments(paths);
}

const documents::Session &MainWindow::session() const
{
    return m_documents->session();
}

QString MainWindow::defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zembra");
}

void MainWindow::inicioClick()
{
    const int W = m_screen.width();
    const int H = m_screen.height();
    const app::StartupLayout layout = app::startupLayout(W, H);

    // 1. The small symbol buttons: two columns, eight rows, 14 pixels apart from 176.
    for (int n = 11; n <= 26; ++n) {
        const int rowIndex = (n - 11) / 2;
        symbolButton(n)->setGeometry((n % 2 == 1) ? 0 : 13, 176 + 14 * rowIndex, 12, 12);
    }

    m_multiFile->startUp(layout);

    m_markup->startUp(); // the calendar's day

    m_graphics->startUp(layout.picturePanel);

    action(QStringLiteral("Serie1"))
        ->setText(app::serialCaption(platform::DateToStr(now().date()),
                                     platform::TimeToStr(now().time())));

    m_search->startUp(layout.searchPanel);

    DataFolder = defaultDataFolder();
    if (!QDir().mkpath(DataFolder))
        dialogs().ShowMessage(
            QStringLiteral("No se pudo crear la carpeta de datos «%1».").arg(DataFolder));
    m_workspace->setDataFolder(DataFolder);
    m_options->load(DataFolder + QStringLiteral("/vista.ini"));
    // The placeholder numbering, the flags and the backup folder start here.
    m_documents->startUp();

    m_tables->startUp(layout);

    m_completion->startUp(layout);

    m_palette->loadButtons();
}

// ---------------------------------------------------------------------------------------
// Leaving

void MainWindow::FileExit()
{
    if (!m_documents->closeAll())
        return;
    m_palette->saveButtons();
    m_leaving = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // Closing through the window's frame takes the same steps as "Sa&lir". FileExit's own
    // close() does nothing while this close runs, so this one closes once the steps are done.
    if (!m_leaving) {
        FileExit();
        if (!m_leaving) {
            e->ignore(); // a document was kept open
            return;
        }
    }
    m_view->closeHelp();
    QMainWindow::closeEvent(e);
}
