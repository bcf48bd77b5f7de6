#include "app/ui/mainwindow.h"

#include "app/options.h"
#include "app/platform/dates.h"
#include "app/platform/textfile.h"
#include "app/shell.h"
#include "app/ui/controls.h"
#include "app/ui/editor.h"
#include "app/ui/icons.h"
#include "app/ui/statustext.h"
#include "completion/commandlist.h"
#include "completion/ui/commandlistpanel.h"
#include "completion/ui/commandpopup.h"
#include "documents/ui/documentscontroller.h"
#include "graphics/ui/picturepanel.h"
#include "multifile/ui/filebrowser.h"
#include "palette/symbols.h"
#include "search/ui/searchpanel.h"
#include "sourceview/ui/sourceview.h"
#include "tables/ui/tablepanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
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
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBrowser>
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
const QString memoryHint = QStringLiteral(
    "Marque el texto y dé click (der) aquí para memorizar, luego dé click (izq) para pegar");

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

void place(QWidget *w, const QRect &r)
{
    w->setGeometry(r);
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
    m_sourceViews = new SourceViews(this);
    m_workspace = new EditorWorkspace({m_dialogs, m_options, client, m_screen, setup.now}, this);
    for (Editor *e : m_workspace->editors())
        connectEditor(e);
    connect(m_workspace, &Workspace::editorCreated, this, &MainWindow::connectEditor);
    editor = &m_workspace->editor();
    connect(m_workspace, &Workspace::currentEditorChanged, this, [this](Editor *e) {
        editor = e;
        updateCaretText();
    });
    m_workspace->leaveSelectionOnlyService = [this] { return leaveSelectionOnly(); };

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

    caretStatus = new StatusText(this);
    caretStatus->setObjectName(QStringLiteral("caretStatus"));
    caretStatus->setAccessibleDescription(
        QStringLiteral("Posición del cursor")); // its name is its text
    statusBar()->addWidget(caretStatus, 1);
    statusBar()->addPermanentWidget(m_workspace->noteLabel());
    statusBar()->setSizeGripEnabled(false);

    buildPanels();
    buildMenus();
    createControllers();
    setupActions();

    updateCaretText();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &MainWindow::captureClipboard);
    qApp->installEventFilter(this);

    FormCreate();
    editor->setFocus();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

QCalendarWidget *MainWindow::calendar()
{
    if (!m_cal) {
        m_cal = new QCalendarWidget(centralWidget());
        m_cal->setObjectName(QStringLiteral("cal"));
        m_cal->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        m_cal->setAccessibleName(QStringLiteral("Calendario"));
        // Its designed 201 x 161 pixels hold a month with week numbers only in a small face
        // and with one letter for each day's name.
        m_cal->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        QFont small = m_cal->font();
        small.setPixelSize(11);
        m_cal->setFont(small);
        m_cal->setSelectedDate(m_startDate);
        place(m_cal, app::startupLayout(m_screen.width(), m_screen.height()).calendar);
        m_cal->hide();
        connect(m_cal, &QCalendarWidget::activated, this, &MainWindow::calDblClick);
    }
    return m_cal;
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
    const std::array<std::pair<QString, QString>, 5> quick{
        {{"%", "\\%"}, {"ñ", "\\~n"}, {"í", "\\'{\\i}"}, {"¿?", "?`?"}, {"\"", "``''"}}};
    for (int i = 0; i < 5; ++i) {
        quickButtons[i] = add1(makeButton(fileToolbar, QStringLiteral("quickButton%1").arg(i + 1),
                                          quick[i].first, sq, quick[i].second));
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
    variantButton =
        makeButton(fileToolbar, "variantButton", "C", sq, "tp = 1"); // hidden inside the bar
    variantButton->hide();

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
    bulletsButton->setProperty("tag", 0);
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
        connect(b, &QToolButton::clicked, this, [this, text] { InsClick(text); });
        m_symbols[n - 4] = b;
    }
}

void MainWindow::buildPanels()
{
    QWidget *client = centralWidget();

    commandPopup = new completion::CommandPopup(client);
    commandPopup->setObjectName(QStringLiteral("commandPopup"));
    QFont cdsFont(QStringLiteral("Times New Roman"));
    cdsFont.setPixelSize(16);
    commandPopup->setFont(cdsFont);
    QPalette blue = commandPopup->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    commandPopup->setPalette(blue);
    commandPopup->setAccessibleName(QStringLiteral("Lista de comandos"));
    commandPopup->hide();

    {
        auto *panel = new completion::CommandListPanel(client);
        Panel1 = panel;
        ec = panel->ec;
        Salvar = panel->Salvar;
        Salir = panel->Salir;
    }

    tablePanel = new TablePanel([this](const QString &t) { PasteViaClipboard(t); }, client);
    Panel3 = tablePanel;
    matriz = tablePanel->matriz;
    sp1 = tablePanel->sp1;
    sp2 = tablePanel->sp2;
    Edit1 = tablePanel->Edit1;
    Edit2 = tablePanel->Edit2;

    searchPanel =
        new SearchPanel({[this](const QString &, const search::Options &o) { BuscarClick(o); },
                         [this](const QString &t) { replaceSelection(t); },
                         [this](const QString &a, const QString &b, bool exchange,
                                const search::Options &o) { replaceAllClick(a, b, exchange, o); },
                         [this](bool on) { tsClick(on); }},
                        client);
    Panel6 = searchPanel;
    Edit3 = searchPanel->Edit3;
    Edit4 = searchPanel->Edit4;
    Button10 = searchPanel->Button10;
    Button11 = searchPanel->Button11;
    todas = searchPanel->todas;
    Button13 = searchPanel->Button13;
    // The selection-only mode's toggle on the second toolbar, hidden as designed.
    selectionOnlyButton = makeButton(markupToolbar, "selectionOnlyButton", "S", QSize(25, 25),
                                     "Trabajar con solo texto seleccionado");
    selectionOnlyButton->hide();

    picturePanel = new PicturePanel(
        dialogs(), m_screen, [this] { return DataFolder; }, m_startProgram, client);
    Panel8 = picturePanel;
    Image1 = picturePanel->Image1;
    Button12 = picturePanel->Button12;
    Editar = picturePanel->Editar;
    Button14 = picturePanel->Button14;
    mas = picturePanel->mas;

    fileBrowser = new FileBrowserPanel(
        dialogs(), [this](const QString &t) { InsClick(t); },
        [this] { return m_workspace->lastChosenFile(); }, client);
    Panel9 = fileBrowser;
    fl = fileBrowser->fl;
    re1 = fileBrowser->re1;
    Button15 = fileBrowser->Button15;
    Button16 = fileBrowser->Button16;
    Button17 = fileBrowser->Button17;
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

void MainWindow::connectEditor(Editor *e)
{
    m_sourceViews->attach(e); // line numbers, colouring, brackets, spelling; sets the face
    connect(e, &Editor::keyDown, this, &MainWindow::editorKeyDown);
    connect(e, &Editor::mouseDown, this, &MainWindow::editorMouseDown);
    connect(e, &Editor::mouseUp, this, &MainWindow::editorMouseUp);
    connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, e] {
        if (e == editor)
            updateCaretText();
    });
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
        {"Deshacer1", "undoButton", [](MainWindow &w) { w.Deshacer1Click(); }},
        {"Cortar1", "cutButton", [](MainWindow &w) { w.Cortar1Click(); }},
        {"Copiar1", "copyButton", [](MainWindow &w) { w.Copiar1Click(); }},
        {"Pegar1", "pasteButton", [](MainWindow &w) { w.Pegar1Click(); }},
        {"Seleccionartodo1", nullptr, [](MainWindow &w) { w.Seleccionartodo1Click(); }},
        {"Salir1", "exitButton", [](MainWindow &w) { w.FileExit(); }},
        {"Barrar11", nullptr, [](MainWindow &w) { w.Barrar11Click(); }},
        {"Barra21", nullptr, [](MainWindow &w) { w.Barra21Click(); }},
        {"Barra31", nullptr, [](MainWindow &w) { w.Barra31Click(); }},
        // The options are checkable entries that switch their own mark; the commands read it.
        {"WordWrap1", nullptr, [](MainWindow &w) { w.WordWrap1Click(); }},
        {"Tile1", nullptr, [](MainWindow &w) { w.WindowTile(); }},
        {"Cascade1", nullptr, [](MainWindow &w) { w.WindowCascade(); }},
        {"ArrangeAll1", nullptr, [](MainWindow &w) { w.WindowArrange(); }},
        {"Ayuda1", nullptr, [](MainWindow &w) { w.Ayuda1Click(); }},
        {"CambiarcaracteresdeespaolaTeX1", nullptr,
         [](MainWindow &w) { w.CambiarcaracteresdeespaolaTeX1Click(); }},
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
         [](MainWindow &w) { w.Usandocomandospersonales1Click(); }},
        {"UsandocomandosLaTeX1", nullptr, [](MainWindow &w) { w.UsandocomandosLaTeX1Click(); }},
        {"UsandocomandosTeX1", nullptr, [](MainWindow &w) { w.UsandocomandosTeX1Click(); }},
        {"Agregarcomando1", nullptr, [](MainWindow &w) { w.Agregarcomando1Click(); }},
        {"Comandos1", nullptr, [](MainWindow &w) { w.Comandos1Click(); }},
        {nullptr, "commandListButton", [](MainWindow &w) { w.Button2Click(); }},
        // Markup
        {nullptr, "displayMathButton", [](MainWindow &w) { w.SpeedButton13Click(); }},
        {"Ponertextoenambientematemtico1", "inlineMathButton",
         [](MainWindow &w) { w.SpeedButton15Click(); }},
        {"Encerrartextoseleccionadoenmbox1", "mboxButton", [](MainWindow &w) { w.textoClick(); }},
        {"Ponertextodentrodembox1", nullptr, [](MainWindow &w) { w.textoClick(); }},
        {nullptr, "bracesButton", [](MainWindow &w) { w.Button3Click(); }},
        {nullptr, "sizedParenthesesButton", [](MainWindow &w) { w.l1Click(); }},
        {nullptr, "sizedBracketsButton", [](MainWindow &w) { w.l2Click(); }},
        {nullptr, "sizedBracesButton", [](MainWindow &w) { w.l3Click(); }},
        {"Entrecomillar1", nullptr, [](MainWindow &w) { w.Entrecomillar1Click(); }},
        {"Saltodepgina1", nullptr, [](MainWindow &w) { w.Saltodepgina1Click(); }},
        {"Vietas1", "bulletsButton", [](MainWindow &w) { w.Vietas1Click(); }},
        {"EncabezadoTexto1", nullptr, [](MainWindow &w) { w.EncabezadoTexto1Click(); }},
        {"Fecha1", nullptr, [](MainWindow &w) { w.Fecha1Click(); }},
        {nullptr, "boldButton", [](MainWindow &w) { w.Button1Click(); }},
        {"Quitarcomandoseleccionado1", "removeCommandButton",
         [](MainWindow &w) { w.quiteClick(); }},
        {"Comentario1", nullptr, [](MainWindow &w) { w.Comentario1Click(); }},
        {"Quitarcomentario1", nullptr, [](MainWindow &w) { w.Quitarcomentario1Click(); }},
        // Tables
        {"Matriz1", nullptr, [](MainWindow &w) { w.Matriz1Click(); }},
        // Search, the selection-only mode and the conversions
        {"Buscar1", nullptr, [](MainWindow &w) { w.Buscar1Click(); }},
        {"Reemplazar1", nullptr, [](MainWindow &w) { w.Reemplazar1Click(); }},
        {"Trabajarsolocontextoseleccionado1", nullptr,
         [](MainWindow &w) { w.Trabajarsolocontextoseleccionado1Click(); }},
        {"Trabajarcontodoeltexto1", nullptr, [](MainWindow &w) { w.todotextoClick(); }},
        {nullptr, "selectionOnlyButton", [](MainWindow &w) { w.tipotextoClick(); }},
        {"CambiardeTexaWindows1", nullptr, [](MainWindow &w) { w.CambiardeTexaWindows1Click(); }},
        {"Cambiarelpuntoporcomasenlosnmeros1", nullptr,
         [](MainWindow &w) { w.Cambiarelpuntoporcomasenlosnmeros1Click(); }},
        {"ConvertiraMaysculaMinscula1", nullptr,
         [](MainWindow &w) { w.ConvertiraMaysculaMinscula1Click(); }},
        {"Copiarcomounalnea1", nullptr, [](MainWindow &w) { w.Copiarcomounalnea1Click(); }},
        {"Convertiracentosalpegar1", nullptr,
         [](MainWindow &w) { w.Convertiracentosalpegar1Click(); }},
        // Multi-file documents and exam tools
        {"Unificar1", nullptr, [](MainWindow &w) { w.Unificar1Click(); }},
        {"Exportaraunarchivo1", nullptr, [](MainWindow &w) { w.Exportaraunarchivo1Click(); }},
        {"input1", nullptr, [](MainWindow &w) { w.input1Click(); }},
        {"Barajar1", nullptr, [](MainWindow &w) { w.Barajar1Click(); }},
        {"Cambiar1", "variantButton", [](MainWindow &w) { w.ConvertirClick(); }},
        {"AR1", nullptr, [](MainWindow &w) { w.AR1Click(); }},
        // Graphics
        {"Dibujo1", nullptr, [](MainWindow &w) { w.Dibujo1Click(); }},
        {"Insertargrficadesdeelportapapeles1", nullptr,
         [](MainWindow &w) { w.Insertargrficadesdeelportapapeles1Click(); }},
        {"Grficaseleccionadasiesbmp1", nullptr,
         [](MainWindow &w) { w.Grficaseleccionadasiesbmp1Click(); }},
        // Source view
        {"Nmerosdelnea1", nullptr, [](MainWindow &w) { w.Nmerosdelnea1Click(); }},
        {"Resaltarlasintaxis1", nullptr, [](MainWindow &w) { w.Resaltarlasintaxis1Click(); }},
        {"Revisarlaortografa1", nullptr, [](MainWindow &w) { w.Revisarlaortografa1Click(); }},
        {"Letradeanchofijo1", nullptr, [](MainWindow &w) { w.Letradeanchofijo1Click(); }},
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
    setupCompletionActions();
    setupMarkupActions();
    setupPaletteActions();
    setupExamActions();
}

void MainWindow::createControllers()
{
    // One controller per feature, each a child of the window, reaching the rest of the
    // program through the workspace; the window connects them.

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

    // ---- markup and palette ----

    // ---- search and conversions ----

    // ---- tables, multi-file documents and exam tools ----

    // ---- graphics and source view ----

    // ---- editing and view ----

    // ---- end of controllers ----
}

void MainWindow::connectOptions()
{
    // The check marks of Opciones and Ver show the options model.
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
        // Options that are not kept between runs follow their entry's own switch.
        if (app::Options::key(option).isEmpty()) {
            const Option o = option;
            connect(a, &QAction::toggled, this, [this, o](bool on) { m_options->set(o, on); });
        }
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
    const app::StartupLayout layout = app::startupLayout(m_screen.width(), m_screen.height());
    place(commandPopup, layout.commandPopup);
    inicioClick();
    startSourceView();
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

    place(Panel9, layout.fileBrowser);
    fl->setGeometry(0, 0, Panel9->width(), 80);
    re1->setGeometry(0, 80, Panel9->width() - 2 * Button15->width() - 4, Panel9->height() - 80);
    Panel9->raise();
    Panel9->hide();
    Button15->move(Panel9->width() - 2 * Button15->width(), Button15->height() - 5);
    Button16->move(Button15->x(), 2 * Button15->height());
    // Below the list and the preview, as far as the panel reaches.
    Button17->move(Button15->x(), qMin(fl->height() + re1->height() + 4 * Button17->height(),
                                       Panel9->height() - Button17->height() - 5));

    m_startDate = now().date();

    Button12->move(0, 0);
    place(Panel8, layout.picturePanel);
    Image1->setGeometry(Panel8->rect());
    Image1->lower();
    Panel8->raise();
    Panel8->hide();

    action(QStringLiteral("Serie1"))
        ->setText(app::serialCaption(platform::DateToStr(now().date()),
                                     platform::TimeToStr(now().time())));

    place(Panel6, layout.searchPanel);

    DataFolder = defaultDataFolder();
    if (!QDir().mkpath(DataFolder))
        dialogs().ShowMessage(
            QStringLiteral("No se pudo crear la carpeta de datos «%1».").arg(DataFolder));
    m_workspace->setDataFolder(DataFolder);
    m_options->load(DataFolder + QStringLiteral("/vista.ini"));
    // The placeholder numbering, the flags and the backup folder start here.
    m_documents->startUp();
    loadConvertOptions();

    for (QToolButton *m : memoryButtons)
        ui::setHint(m, memoryHint);

    tablePanel->startUp(layout.tablePanel);

    loadPersonalCommands();

    place(Panel1, layout.commandListPanel);
    CargbotonClick();
}

void MainWindow::loadPersonalCommands()
{
    // A first run gets the lists the program comes with; a failed copy shows as a failed load.
    completion::installDefaultLists(DataFolder);
    Usandocomandospersonales1Click();
}

// ---------------------------------------------------------------------------------------
// Leaving

void MainWindow::FileExit()
{
    if (!m_documents->closeAll())
        return;
    SalBotonClick();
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
    if (m_help)
        m_help->close();
    QMainWindow::closeEvent(e);
}
