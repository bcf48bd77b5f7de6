/*
 * Builds the editor's main window, connects its commands to their handlers, and takes it through
 * start-up and closing. The constructor makes the editor stack, toolbars, symbol column, panels
 * and menus in that order, then does the wiring, which finds entries and buttons by object name.
 * Many of those names are derived from the menu captions, so the texts in the menu table are part
 * of the wiring. FormCreate then greets the user, lays out the panels for the screen size, sets
 * DataFolder and goes on to what is loaded from there. Leaving by the menu or by the window frame
 * goes through FileExit, and m_leaving tells closeEvent that the documents have been dealt with.
 */
#include "app/ui/mainform.h"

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
#include "multifile/ui/filebrowser.h"
#include "graphics/ui/picturepanel.h"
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
    // Q_INIT_RESOURCE declares a function and cannot be used inside a namespace, which is why this
    // wrapper stands outside the unnamed one below.
    Q_INIT_RESOURCE(zembra);
}

namespace {

const QString creditText = QStringLiteral("editor de LaTeX para matemáticas");
const QString memoryHint = QStringLiteral(
    "Marque el texto y dé click (der) aquí para memorizar, luego dé click (izq) para pegar");

// The object name of a menu entry: its caption's ASCII letters and digits, then "1".
QString entryName(const QString &caption)
{
    // Characters outside ASCII are dropped, not converted: "Números de línea" gives
    // "Nmerosdelnea1" and "Con&figurar impresora.." gives "Configurarimpresora1". A digit in the
    // caption stays in front of the added one, so "Barra # 2" becomes "Barra21". setupActions
    // looks entries up by these results, so a changed caption also changes the name it has to use.
    QString name;
    for (const QChar c : caption) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
    }
    return name + u'1';
}

// Shared by both toolbars and the symbol column. The new button belongs to parent but is in no
// layout; the caller adds it to one or moves it by hand. An empty hint sets no hint at all.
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
    // Captions such as "$$" or the empty one of an icon button tell a screen reader little, so the
    // spoken name replaces the caption when one is given.
    b->setAccessibleName(spoken.isEmpty() ? caption : spoken);
    return b;
}

QPushButton *makePush(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

void place(QWidget *w, const QRect &r)
{
    w->setGeometry(r);
}

} // namespace

// The dialogs object is only pointed to, so it must outlive the window; main ensures this by
// declaring it first. The screen size and the clock are optional: an empty size is replaced below,
// and now() falls back to the system clock.
TMainForm::TMainForm(const MainFormSetup &setup, QWidget *parent)
    : QMainWindow(parent), m_startProgram(setup.startProgram), m_dialogs(setup.dialogs),
      m_screen(setup.screen), m_now(setup.now)
{
    // The dialogs are needed before this constructor ends, because FormCreate shows the welcome
    // message through them.
    Q_ASSERT(m_dialogs);
    registerResources();
    // QSize counts as empty when either side is zero or less, so a size with only one usable side
    // is replaced too. The result feeds app::startupLayout, which places the panels.
    if (m_screen.isEmpty() && QGuiApplication::primaryScreen())
        m_screen = QGuiApplication::primaryScreen()->geometry().size();
    // Reached when the setup gave no size and there is no primary screen, or its size is empty;
    // the layout then still has real numbers to work with.
    if (m_screen.isEmpty())
        m_screen = QSize(1024, 768);

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zembra (") + creditText);
    setWindowIcon(icons::tool(icons::Tool::App));
    resize(650, 436);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // One editor per open document, the current one shown: switching then lays out nothing.
    m_editors = new QStackedWidget(client);
    m_editors->setObjectName(QStringLiteral("editores"));
    m_sourceViews = new SourceViews(this);
    // newEditor adds the editor to m_editors and attaches it to m_sourceViews, so both must exist
    // before this call.
    editor = newEditor();

    buildToolbars();
    buildSymbolColumn();

    // Only the three bars, the symbol column and the editor stack are managed by this layout. The
    // panels made in buildPanels are children of client too, but they get fixed geometry and lie
    // over the editor, so showing one does not push the text aside.
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SpeedBar);
    column->addWidget(Panel5);
    column->addWidget(Panel7);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(Panel10);
    row->addWidget(m_editors, 1);
    column->addLayout(row, 1);

    SB = new StatusText(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setAccessibleDescription(QStringLiteral("Posición del cursor")); // its name is its text
    statusBar()->addWidget(SB, 1);
    statusBar()->setSizeGripEnabled(false);

    // The order matters: setupActions looks up its names and asserts that they exist. The button
    // "tipotexto" comes from buildPanels and the entries come from buildMenus, so both must have
    // run.
    buildPanels();
    buildMenus();
    setupActions();

    updateCaretText();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMainForm::captureClipboard);
    // Installed on the application, not on one widget, because a key press goes to whichever child
    // has the focus. eventFilter itself leaves out keys meant for other windows.
    qApp->installEventFilter(this);

    // Comes after the building steps because it places panels, changes a menu entry's text and
    // loads settings. As it still runs inside the constructor, the welcome message is asked for
    // before main shows the window.
    FormCreate();
    editor->setFocus();
}

TMainForm::~TMainForm()
{
    // Taken off first, so that no key event enters the filter while endDocuments and the members'
    // destruction are taking the window's state apart.
    qApp->removeEventFilter(this);
    endDocuments();
}

QDateTime TMainForm::now() const
{
    // An empty clock function means the system time. The start date and the "Serie" caption both
    // read the time through here, so a clock given in the setup governs both.
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QCalendarWidget *TMainForm::calendar()
{
    // Built on the first request and kept afterwards, with the central widget as owner. It is
    // returned hidden the first time, so the caller has to show it.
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
        // m_startDate is set by inicioClick, so the calendar opens on the day the program was
        // started, even when it is first asked for after midnight.
        m_cal->setSelectedDate(m_startDate);
        place(m_cal, app::startupLayout(m_screen.width(), m_screen.height()).cal);
        m_cal->hide();
        connect(m_cal, &QCalendarWidget::activated, this, &TMainForm::calDblClick);
    }
    return m_cal;
}

QAction *TMainForm::action(const QString &name) const
{
    // Handlers look entries up on every key press: a table, not a search of the window.
    if (QAction *a = m_actions.value(name))
        return a;
    // Reached for names that are not in the table, such as "Archivo1Menu", the action of a whole
    // menu, which buildMenus names but does not insert. An unknown name gives null, and callers
    // here use the result without a test, so their names must exist.
    return findChild<QAction *>(name);
}

QToolButton *TMainForm::BitBtn(int n) const
{
    // Button numbers start at 4 and array slots at 0: button 4 is in slot 0 and button 26 in slot
    // 22. A number outside that range gives null instead of reading past the array.
    return n >= 4 && n <= 26 ? m_symbols[n - 4] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Building the window

void TMainForm::buildToolbars()
{
    using icons::Tool;
    const QSize sq(25, 25);

    SpeedBar = new QFrame(centralWidget());
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setFixedHeight(33);
    SpeedBar->setAccessibleName(QStringLiteral("Barra de archivos y edición"));
    auto *bar1 = new QHBoxLayout(SpeedBar);
    bar1->setContentsMargins(2, 2, 2, 2);
    bar1->setSpacing(1);
    // Hands the button back so that it can be added to the bar and stored in its field in one
    // expression. The order of these calls is the order on the bar, from left to right.
    auto add1 = [&](QToolButton *b) {
        bar1->addWidget(b);
        return b;
    };
    auto iconButton = [&](const QString &name, Tool icon, const QString &hint,
                          const QString &spoken) {
        QToolButton *b = makeButton(SpeedBar, name, {}, sq, hint, spoken);
        b->setIcon(icons::tool(icon));
        return add1(b);
    };
    SpeedButton1 = iconButton("SpeedButton1", Tool::New, "Nuevo archivo", "Nuevo archivo");
    SpeedButton2 = iconButton("SpeedButton2", Tool::Open, "Abrir|", "Abrir");
    ua = add1(makeButton(SpeedBar, "ua", "UA", sq, "Ultimo archivo usado"));
    SpeedButton3 = iconButton("SpeedButton3", Tool::Save, {}, "Salvar");
    SpeedButton3->setEnabled(false);
    SpeedButton4 = iconButton("SpeedButton4", Tool::SaveAs, {}, "Salvar como");
    SpeedButton5 = iconButton("SpeedButton5", Tool::Print, "Imprimir|", "Imprimir");
    SpeedButton6 = iconButton("SpeedButton6", Tool::PrintSetup, "Configurar impresora|",
                              "Configurar impresora");
    SpeedButton8 = iconButton("SpeedButton8", Tool::Undo, "Deshacer", "Deshacer");
    SpeedButton9 = iconButton("SpeedButton9", Tool::Cut, "Cortar", "Cortar");
    SpeedButton10 = iconButton("SpeedButton10", Tool::Copy, "Copiar|", "Copiar");
    SpeedButton11 =
        iconButton("SpeedButton11", Tool::Paste, "Pegar (local) Use Ctrl-V para global| ", "Pegar");
    const std::array<std::pair<QString, QString>, 5> quick{
        {{"%", "\\%"}, {"ñ", "\\~n"}, {"í", "\\'{\\i}"}, {"¿?", "?`?"}, {"\"", "``''"}}};
    // The object names run from "Button5" for i = 0 to "Button9" for i = 4. The caption shows the
    // plain character and the hint its TeX form, as in "ñ" with "\~n".
    for (int i = 0; i < 5; ++i) {
        quickButtons[i] = add1(makeButton(SpeedBar, QStringLiteral("Button%1").arg(i + 5),
                                          quick[i].first, sq, quick[i].second));
        quickButtons[i]->setAutoRaise(false);
    }
    quite = add1(
        makeButton(SpeedBar, "quite", "Quite", QSize(41, 20), "Remueve el comando seleccionado"));
    quite->setAutoRaise(false);
    // Named "M1" to "M5", with the accessible names "Memoria 1" to "Memoria 5". Their shared hint
    // is not set here but in inicioClick.
    for (int i = 0; i < 5; ++i) {
        const QString caption = QStringLiteral("M%1").arg(i + 1);
        memoryButtons[i] = add1(makeButton(SpeedBar, caption, caption, QSize(24, 17)));
        memoryButtons[i]->setAutoRaise(false);
        memoryButtons[i]->setAccessibleName(QStringLiteral("Memoria %1").arg(i + 1));
    }
    // Takes up the spare width, so the exit button added after it stands apart at the right end of
    // the bar.
    bar1->addStretch(1);
    // Told apart from the panels' "Salir", which close the panel alone.
    SpeedButton7 = iconButton("SpeedButton7", Tool::Exit, "Exit|", "Salir del programa");
    // Made without add1, so it takes no room in the layout. It still has to exist, because
    // setupActions finds it by name and gives it the same command as the entry "Cambiar1".
    Convertir = makeButton(SpeedBar, "Convertir", "C", sq, "tp = 1"); // hidden inside the bar
    Convertir->hide();

    Panel5 = new QFrame(centralWidget());
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(32);
    Panel5->setAccessibleName(QStringLiteral("Barra de marcas"));
    auto *bar2 = new QHBoxLayout(Panel5);
    bar2->setContentsMargins(2, 2, 2, 2);
    bar2->setSpacing(1);
    auto add2 = [&](const QString &name, const QString &caption, QSize size,
                    const QString &hint = {}, const QString &spoken = {}) {
        QToolButton *b = makeButton(Panel5, name, caption, size, hint, spoken);
        b->setAutoRaise(false);
        bar2->addWidget(b);
        return b;
    };
    SpeedButton13 = add2("SpeedButton13", "$$", sq, {}, "Matemática en despliegue");
    SpeedButton15 = add2("SpeedButton15", "$", sq,
                         "\\newcommand{\\mate}[1]{$\\displaystyle #1 $} (Dé click derecho "
                         "para insertar este código)",
                         "Matemática en el texto");
    texto = add2("texto", "T", sq, "Texto", "Texto dentro de mbox");
    l1 = add2("l1", "(..)", QSize(30, 25), {}, "Paréntesis ajustables");
    l2 = add2("l2", "[..]", QSize(30, 25), {}, "Corchetes ajustables");
    l3 = add2("l3", "{..}", QSize(30, 25), {}, "Llaves ajustables");
    Button3 = add2("Button3", "{}", sq, {}, "Llaves");
    SpeedButton14 = add2("SpeedButton14", "Viñeta", QSize(41, 25), {}, "Viñetas");
    SpeedButton14->setProperty("tag", 0);
    Button2 = add2("Button2", "\\", QSize(26, 25), {}, "Lista de comandos");
    Button1 =
        add2("Button1", "N", QSize(22, 25), "Deja en negrita el texto seleccionado", "Negrita");
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    BitBtn1 = add2("BitBtn1", {}, QSize(27, 28), "Justificar a la izquierda",
                   "Justificar a la izquierda");
    BitBtn1->setIcon(icons::tool(Tool::AlignLeft));
    BitBtn2 = add2("BitBtn2", {}, QSize(27, 28), "Centrar", "Centrar");
    BitBtn2->setIcon(icons::tool(Tool::AlignCenter));
    BitBtn3 =
        add2("BitBtn3", {}, QSize(27, 28), "Justificar a la derecha", "Justificar a la derecha");
    BitBtn3->setIcon(icons::tool(Tool::AlignRight));

    tam = new QComboBox(Panel5);
    tam->setObjectName(QStringLiteral("tam"));
    tam->setFixedWidth(100);
    // Its width is fixed: its size hint need not measure every entry, as it would by default.
    tam->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tam->setFocusPolicy(Qt::NoFocus);
    tam->addItems({"\\tiny", "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize", "\\large",
                   "\\Large", "\\LARGE", "\\huge", "\\Huge"});
    tam->setPlaceholderText(QStringLiteral("Tamaño"));
    // Adding items to an empty combo box selects the first one. Going back to -1 clears that, and
    // only without a selection does the placeholder text show.
    tam->setCurrentIndex(-1);
    tam->setAccessibleName(QStringLiteral("Tamaño"));
    bar2->addWidget(tam);
    Tipo = new QComboBox(Panel5);
    Tipo->setObjectName(QStringLiteral("Tipo"));
    Tipo->setFixedWidth(145);
    Tipo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Tipo->setFocusPolicy(Qt::NoFocus);
    // Apart from the two empty rows at the end, an entry is a command, some blanks and a
    // description after a percent sign, which TeX reads as the start of a comment. Code that takes
    // an entry's text as a command has to allow for both the description and the empty rows.
    Tipo->addItems({"\\rm           % Romano\t ",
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
    Tipo->setPlaceholderText(QStringLiteral("Tipo"));
    Tipo->setCurrentIndex(-1);
    Tipo->setAccessibleName(QStringLiteral("Tipo de letra"));
    bar2->addWidget(Tipo);
    bar2->addStretch(1);

    Panel7 = new QFrame(centralWidget());
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedHeight(32);
    Panel7->setAccessibleName(QStringLiteral("Archivos abiertos"));
    auto *bar3 = new QHBoxLayout(Panel7);
    bar3->setContentsMargins(2, 2, 2, 2);
    larch = new QComboBox(Panel7);
    larch->setObjectName(QStringLiteral("larch"));
    larch->setMinimumWidth(300);
    larch->setAccessibleName(QStringLiteral("Archivos abiertos"));
    Cerrar = makePush(Panel7, "Cerrar", "<Cerrar este archivo");
    arsal = new QLineEdit(Panel7);
    arsal->setObjectName(QStringLiteral("arsal"));
    arsal->hide();
    bar3->addWidget(larch);
    bar3->addWidget(Cerrar);
    bar3->addStretch(1);
    // The third bar starts hidden, in step with the entry "Barra # 3", which buildMenus leaves
    // unchecked while the entries of the other two bars start checked.
    Panel7->hide();
}

void TMainForm::buildSymbolColumn()
{
    Panel10 = new QFrame(centralWidget());
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->setFixedWidth(25);
    Panel10->setAccessibleName(QStringLiteral("Símbolos matemáticos"));
    for (const palette::Symbol &s : palette::symbolColumn) {
        // Must lie between 4 and 26, because n - 4 is the slot in m_symbols: number 11 becomes
        // "BitBtn11" in slot 7. Numbers 4 to 9 are 25 x 20 pixels, number 10 is 25 x 22, and the
        // rest are 12 x 12.
        const int n = s.number;
        // The tall buttons stand one per row; the small ones are laid out by inicioClick.
        const QSize size = n <= 10 ? QSize(25, n == 10 ? 22 : 20) : QSize(12, 12);
        const QString name = QString::fromUtf16(s.spokenName);
        QToolButton *b = makeButton(Panel10, QStringLiteral("BitBtn%1").arg(n), {}, size, {}, name);
        b->setToolTip(name); // the picture alone is hard to tell at 12 pixels
        b->setIcon(icons::symbol(n, size));
        // Leaves one pixel free on each side, so a 12 x 12 button shows its picture at 10 x 10.
        b->setIconSize(size - QSize(2, 2));
        // The tall buttons stand 24 pixels apart: number 4 at y = 0 and number 10 at y = 144,
        // ending at 166, just above the small ones that begin at 176. Numbers from 12 up get no
        // position here and stay in the corner until inicioClick spreads them out.
        if (n <= 10)
            b->move(0, (n - 4) * 24);
        else if (n == 11)
            b->move(0, 176);
        // Converted once and captured by value, so the click handler keeps its own text and does
        // not depend on the loop variable.
        const QString text = QString::fromUtf16(s.text);
        connect(b, &QToolButton::clicked, this, [this, text] { InsClick(text); });
        m_symbols[n - 4] = b;
    }
}

void TMainForm::buildPanels()
{
    QWidget *client = centralWidget();

    cds = new completion::CommandPopup(client);
    cds->setObjectName(QStringLiteral("cds"));
    QFont cdsFont(QStringLiteral("Times New Roman"));
    cdsFont.setPixelSize(16);
    cds->setFont(cdsFont);
    QPalette blue = cds->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    cds->setPalette(blue);
    cds->setAccessibleName(QStringLiteral("Lista de comandos"));
    cds->hide();

    {
        // The window keeps direct pointers to widgets inside the panel, here and for the panels
        // below. The panels' widgets are not made by this class, so such a pointer must not be
        // used after its panel is gone.
        auto *panel = new completion::CommandListPanel(client);
        Panel1 = panel;
        ec = panel->ec;
        Salvar = panel->Salvar;
        Salir = panel->Salir;
    }

    // Panels reach the document through callbacks given here and need not know the window. The
    // table panel's text goes through PasteViaClipboard, while the file browser's goes through
    // InsClick.
    tablePanel = new TablePanel([this](const QString &t) { PasteViaClipboard(t); }, client);
    Panel3 = tablePanel;
    matriz = tablePanel->matriz;
    sp1 = tablePanel->sp1;
    sp2 = tablePanel->sp2;
    Edit1 = tablePanel->Edit1;
    Edit2 = tablePanel->Edit2;

    // The callbacks are matched by position: find, replace the selection, replace all, and the
    // on/off switch. The find callback leaves aside the string it receives and passes only the
    // options to BuscarClick.
    searchPanel = new SearchPanel(
        {[this](const QString &, const search::Options &o) { BuscarClick(o); },
         [this](const QString &t) { replaceSelection(t); },
         [this](const QString &a, const QString &b, bool exchange, const search::Options &o) {
             replaceAllClick(a, b, exchange, o);
         },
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
    tipotexto = makeButton(Panel5, "tipotexto", "S", QSize(25, 25),
                           "Trabajar con solo texto seleccionado");
    tipotexto->hide();

    // DataFolder is still unset at this point, as inicioClick fills it in later. The panel
    // therefore gets a function that reads the folder when it is needed; a plain string would
    // freeze the value it has now. The file browser is given OpenDialogFileName in the same way.
    picturePanel = new PicturePanel(
        dialogs(), m_screen, [this] { return DataFolder; }, m_startProgram, client);
    Panel8 = picturePanel;
    Image1 = picturePanel->Image1;
    Button12 = picturePanel->Button12;
    Editar = picturePanel->Editar;
    Button14 = picturePanel->Button14;
    mas = picturePanel->mas;

    fileBrowser = new FileBrowserPanel(
        dialogs(), [this](const QString &t) { InsClick(t); }, [this] { return OpenDialogFileName; },
        client);
    Panel9 = fileBrowser;
    fl = fileBrowser->fl;
    re1 = fileBrowser->re1;
    Button15 = fileBrowser->Button15;
    Button16 = fileBrowser->Button16;
    Button17 = fileBrowser->Button17;
}

void TMainForm::buildMenus()
{
    // Missing texts must be empty strings, never null, because the loop below tests their first
    // character with *e.name, *e.keys and *e.shown. The fields are filled by position, so a
    // checkable entry has to spell out those before it, as in {"WordWrap", "", "", "", false, 1}.
    struct Entry
    {
        const char *caption;    // "-" is a separator
        const char *name = "";  // empty: derived from the caption
        const char *keys = "";  // a working shortcut
        const char *shown = ""; // a shortcut shown in the label but held by another entry
        bool hidden = false;
        int check = -1; // -1 not checkable, 0 unchecked, 1 checked
    };
    // The hidden flag is read only for a title without entries, which becomes a plain command in
    // the menu bar. For a title with entries, visibility is set entry by entry.
    struct Menu
    {
        const char *title;
        std::vector<Entry> entries; // empty: the title itself is a command
        bool hidden = false;
        const char *name = "";
    };
    // Entries whose caption does not lead to the wanted name carry an explicit one: "Gráfica desde
    // archivo" is "Dibujo1". For the others, editing a caption renames the action, and the table
    // in setupActions has to follow.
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

    // Collects the shortcuts as they are set, so that the editors can be told which keys belong to
    // the menus.
    QList<QKeySequence> menuKeys;
    for (const Menu &m : menus) {
        const QString title = QString::fromUtf8(m.title);
        // A title without entries is clicked directly, so the action itself sits in the menu bar.
        // It goes into the same table as the entries: "Ayuda" is found as "Ayuda1".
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
            // Qt shows the text after a tab in the menu's shortcut column without making it a
            // shortcut. "Cambiar caracteres de español a TeX" displays Ctrl+Z this way while
            // "Deshacer" holds the key; giving it to both would make it ambiguous and run neither.
            if (*e.shown)
                label += u'\t' + QString::fromUtf8(e.shown);
            QAction *a = menu->addAction(label);
            // Derived from the caption and not from the label, so a key shown after the tab does
            // not end up in the name.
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
            // Names must be unique: a second action under the same name would replace the first in
            // the table, and its command would be connected to the wrong entry.
            m_actions.insert(a->objectName(), a);
        }
    }
    // Alt+E also opens "&Editar" by its mnemonic, and Qt would run neither on the
    // ambiguity: the entry gets the key through the event filter instead.
    QAction *header = action(QStringLiteral("EncabezadoTexto1"));
    // Only the action loses the key. The loop has already added Alt+E to menuKeys, so the editors
    // are still told about it along with the other menu keys.
    header->setShortcut({});
    header->setText(header->text() + QStringLiteral("\tAlt+E"));
    // Kept for editors made later, which newEditor hands the list to. The first editor was made
    // before the menus, when the list was still empty, so the loop below catches up for it.
    m_menuKeys = menuKeys;
    for (Editor *e : editors())
        e->setMenuShortcuts(menuKeys);
}

QList<Editor *> TMainForm::editors() const
{
    // Asks the stack each time instead of keeping a separate list, so a deleted editor drops out
    // by itself. Hidden editors are included.
    return m_editors->findChildren<Editor *>(Qt::FindDirectChildrenOnly);
}

Editor *TMainForm::newEditor()
{
    auto *e = new Editor(m_editors);
    // A new document takes the wrapping of the one being shown, so the WordWrap choice carries
    // over. The first editor has none to copy and wraps at the window's width, which matches the
    // entry starting out checked.
    e->setLineWrapMode(editor ? editor->lineWrapMode() : QPlainTextEdit::WidgetWidth);
    e->setTabChangesFocus(false);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont editorFont(QStringLiteral("Times New Roman"));
    editorFont.setPixelSize(16);
    e->setFont(editorFont);
    e->setAccessibleName(QStringLiteral("Documento"));
    e->setMenuShortcuts(m_menuKeys);
    m_editors->addWidget(e);
    m_sourceViews->attach(e); // line numbers, colouring, brackets, spelling; sets the face
    connect(e, &Editor::keyDown, this, &TMainForm::editorKeyDown);
    connect(e, &Editor::mouseDown, this, &TMainForm::editorMouseDown);
    connect(e, &Editor::mouseUp, this, &TMainForm::editorMouseUp);
    // The comparison is made when the signal arrives, not when it is connected. Switching
    // documents therefore only has to change the editor pointer, and a caret moving in a hidden
    // document leaves the status bar alone.
    connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this, e] {
        if (e == editor)
            updateCaretText();
    });
    // Only the editor shown reports its changes (a hidden one changes only by the program).
    connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
        if (e == editor)
            editorChange();
    });
    return e;
}

void TMainForm::setupActions()
{
    // Every menu entry and button whose command needs nothing but the window, in one table:
    // the entry's object name, the button's object name, the command.
    struct Wiring
    {
        const char *entry;  // null: no menu entry runs it
        const char *button; // null: no button runs it
        void (*run)(TMainForm &);
    };
    // The lambdas capture nothing, so they convert to plain function pointers, and the table can
    // be static while the window is passed in at the call. A row that names both an entry and a
    // button gives them one command, so the two cannot drift apart. Two entries may share a
    // command as well, as both \mbox entries do with textoClick.
    static const Wiring wiring[] = {
        // Editing, view, window menu and help
        {"Deshacer1", "SpeedButton8", [](TMainForm &w) { w.Deshacer1Click(); }},
        {"Cortar1", "SpeedButton9", [](TMainForm &w) { w.Cortar1Click(); }},
        {"Copiar1", "SpeedButton10", [](TMainForm &w) { w.Copiar1Click(); }},
        {"Pegar1", "SpeedButton11", [](TMainForm &w) { w.Pegar1Click(); }},
        {"Seleccionartodo1", nullptr, [](TMainForm &w) { w.Seleccionartodo1Click(); }},
        {"Salir1", "SpeedButton7", [](TMainForm &w) { w.FileExit(); }},
        {"Barrar11", nullptr, [](TMainForm &w) { w.Barrar11Click(); }},
        {"Barra21", nullptr, [](TMainForm &w) { w.Barra21Click(); }},
        {"Barra31", nullptr, [](TMainForm &w) { w.Barra31Click(); }},
        // The options are checkable entries that switch their own mark; the commands read it.
        {"WordWrap1", nullptr, [](TMainForm &w) { w.WordWrap1Click(); }},
        {"Tile1", nullptr, [](TMainForm &w) { w.WindowTile(); }},
        {"Cascade1", nullptr, [](TMainForm &w) { w.WindowCascade(); }},
        {"ArrangeAll1", nullptr, [](TMainForm &w) { w.WindowArrange(); }},
        {"Ayuda1", nullptr, [](TMainForm &w) { w.Ayuda1Click(); }},
        {"CambiarcaracteresdeespaolaTeX1", nullptr,
         [](TMainForm &w) { w.CambiarcaracteresdeespaolaTeX1Click(); }},
        // Documents
        {"Nuevo1", "SpeedButton1", [](TMainForm &w) { w.Nuevo1Click(); }},
        {"Abrir1", "SpeedButton2", [](TMainForm &w) { w.Abrir1Click(); }},
        {"Salvar1", "SpeedButton3", [](TMainForm &w) { w.Salvar1Click(); }},
        {"Salvecomo1", "SpeedButton4", [](TMainForm &w) { w.Salvecomo1Click(); }},
        {"Cerrar1", "Cerrar", [](TMainForm &w) { w.CerrarClick(); }},
        {"Imprima1", "SpeedButton5", [](TMainForm &w) { w.Imprima1Click(); }},
        {"Configurarimpresora1", "SpeedButton6",
         [](TMainForm &w) { w.Configurarimpresora1Click(); }},
        {"Ultimoarchivousado1", "ua", [](TMainForm &w) { w.Ultimoarchivousado1Click(); }},
        // Command completion
        {"Usandocomandospersonales1", nullptr,
         [](TMainForm &w) { w.Usandocomandospersonales1Click(); }},
        {"UsandocomandosLaTeX1", nullptr, [](TMainForm &w) { w.UsandocomandosLaTeX1Click(); }},
        {"UsandocomandosTeX1", nullptr, [](TMainForm &w) { w.UsandocomandosTeX1Click(); }},
        {"Agregarcomando1", nullptr, [](TMainForm &w) { w.Agregarcomando1Click(); }},
        {"Comandos1", nullptr, [](TMainForm &w) { w.Comandos1Click(); }},
        {nullptr, "Button2", [](TMainForm &w) { w.Button2Click(); }},
        // Markup
        {nullptr, "SpeedButton13", [](TMainForm &w) { w.SpeedButton13Click(); }},
        {"Ponertextoenambientematemtico1", "SpeedButton15",
         [](TMainForm &w) { w.SpeedButton15Click(); }},
        {"Encerrartextoseleccionadoenmbox1", "texto", [](TMainForm &w) { w.textoClick(); }},
        {"Ponertextodentrodembox1", nullptr, [](TMainForm &w) { w.textoClick(); }},
        {nullptr, "Button3", [](TMainForm &w) { w.Button3Click(); }},
        {nullptr, "l1", [](TMainForm &w) { w.l1Click(); }},
        {nullptr, "l2", [](TMainForm &w) { w.l2Click(); }},
        {nullptr, "l3", [](TMainForm &w) { w.l3Click(); }},
        {"Entrecomillar1", nullptr, [](TMainForm &w) { w.Entrecomillar1Click(); }},
        {"Saltodepgina1", nullptr, [](TMainForm &w) { w.Saltodepgina1Click(); }},
        {"Vietas1", "SpeedButton14", [](TMainForm &w) { w.Vietas1Click(); }},
        {"EncabezadoTexto1", nullptr, [](TMainForm &w) { w.EncabezadoTexto1Click(); }},
        {"Fecha1", nullptr, [](TMainForm &w) { w.Fecha1Click(); }},
        {nullptr, "Button1", [](TMainForm &w) { w.Button1Click(); }},
        {"Quitarcomandoseleccionado1", "quite", [](TMainForm &w) { w.quiteClick(); }},
        {"Comentario1", nullptr, [](TMainForm &w) { w.Comentario1Click(); }},
        {"Quitarcomentario1", nullptr, [](TMainForm &w) { w.Quitarcomentario1Click(); }},
        // Tables
        {"Matriz1", nullptr, [](TMainForm &w) { w.Matriz1Click(); }},
        // Search, the selection-only mode and the conversions
        {"Buscar1", nullptr, [](TMainForm &w) { w.Buscar1Click(); }},
        {"Reemplazar1", nullptr, [](TMainForm &w) { w.Reemplazar1Click(); }},
        {"Trabajarsolocontextoseleccionado1", nullptr,
         [](TMainForm &w) { w.Trabajarsolocontextoseleccionado1Click(); }},
        {"Trabajarcontodoeltexto1", nullptr, [](TMainForm &w) { w.todotextoClick(); }},
        {nullptr, "tipotexto", [](TMainForm &w) { w.tipotextoClick(); }},
        {"CambiardeTexaWindows1", nullptr, [](TMainForm &w) { w.CambiardeTexaWindows1Click(); }},
        {"Cambiarelpuntoporcomasenlosnmeros1", nullptr,
         [](TMainForm &w) { w.Cambiarelpuntoporcomasenlosnmeros1Click(); }},
        {"ConvertiraMaysculaMinscula1", nullptr,
         [](TMainForm &w) { w.ConvertiraMaysculaMinscula1Click(); }},
        {"Copiarcomounalnea1", nullptr, [](TMainForm &w) { w.Copiarcomounalnea1Click(); }},
        {"Convertiracentosalpegar1", nullptr,
         [](TMainForm &w) { w.Convertiracentosalpegar1Click(); }},
        // Multi-file documents and exam tools
        {"Unificar1", nullptr, [](TMainForm &w) { w.Unificar1Click(); }},
        {"Exportaraunarchivo1", nullptr, [](TMainForm &w) { w.Exportaraunarchivo1Click(); }},
        {"input1", nullptr, [](TMainForm &w) { w.input1Click(); }},
        {"Barajar1", nullptr, [](TMainForm &w) { w.Barajar1Click(); }},
        {"Cambiar1", "Convertir", [](TMainForm &w) { w.ConvertirClick(); }},
        {"AR1", nullptr, [](TMainForm &w) { w.AR1Click(); }},
        // Graphics
        {"Dibujo1", nullptr, [](TMainForm &w) { w.Dibujo1Click(); }},
        {"Insertargrficadesdeelportapapeles1", nullptr,
         [](TMainForm &w) { w.Insertargrficadesdeelportapapeles1Click(); }},
        {"Grficaseleccionadasiesbmp1", nullptr,
         [](TMainForm &w) { w.Grficaseleccionadasiesbmp1Click(); }},
        // Source view
        {"Nmerosdelnea1", nullptr, [](TMainForm &w) { w.Nmerosdelnea1Click(); }},
        {"Resaltarlasintaxis1", nullptr, [](TMainForm &w) { w.Resaltarlasintaxis1Click(); }},
        {"Revisarlaortografa1", nullptr, [](TMainForm &w) { w.Revisarlaortografa1Click(); }},
        {"Letradeanchofijo1", nullptr, [](TMainForm &w) { w.Letradeanchofijo1Click(); }},
    };
    for (const Wiring &c : wiring) {
        // A local copy for the lambdas to capture by value; they then hold just the function
        // pointer and this window.
        const auto run = c.run;
        if (c.entry) {
            QAction *a = action(QString::fromLatin1(c.entry));
            // In a debug build, a name that matches no entry stops the program here and reports
            // that name. This is where a caption changed without its row shows up.
            Q_ASSERT_X(a, "setupActions", c.entry);
            // The signal triggered comes from the user or from trigger(), not from setChecked().
            // Code can therefore set an option's mark without running its command.
            connect(a, &QAction::triggered, this, [this, run] { run(*this); });
        }
        if (c.button) {
            // Searches the whole window for the common base class, so tool buttons and push
            // buttons such as "Cerrar" are both found. The first match wins, so button names must
            // be unique across bars and panels.
            auto *b = findChild<QAbstractButton *>(QString::fromLatin1(c.button));
            Q_ASSERT_X(b, "setupActions", c.button);
            connect(b, &QAbstractButton::clicked, this, [this, run] { run(*this); });
        }
    }

    setupDocumentsActions();
    setupCompletionActions();
    setupMarkupActions();
    setupPaletteActions();
    setupExamActions();
}

// Alt+E passes through here in two steps. The ShortcutOverride is accepted but let through, which
// keeps Qt from opening "&Editar" by its mnemonic. The KeyPress that follows triggers the entry
// and returns true, so the focused widget does not receive it. Other events go on to the base
// class.
bool TMainForm::eventFilter(QObject *watched, QEvent *e)
{
    // Keys whose entry shares them with a menu mnemonic reach the entry from here.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        auto *w = qobject_cast<QWidget *>(watched);
        // Key events also pass through the native window object, which is not a QWidget; the cast
        // skips those, so the entry runs once. Comparing window() leaves out dialogs and other
        // windows, and the exact key combination leaves out Alt+Shift+E.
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

void TMainForm::FormCreate()
{
    dialogs().ShowMessage(QStringLiteral(
        "Bienvenido a Zembra, el editor de LaTeX para quien escribe matemáticas: apuntes, "
        "prácticas y exámenes.\n\nEscriba \\ para ver la lista de comandos; la columna de la "
        "izquierda inserta símbolos. La ayuda está en el menú \"Ayuda\"."));
    const app::StartupLayout layout = app::startupLayout(m_screen.width(), m_screen.height());
    place(cds, layout.cds);
    // Has to come before the two calls below: it sets DataFolder, starts the documents and loads
    // the options, so the session is recovered into a window that is already set up.
    inicioClick();
    startSourceView();
    recoverSession();
}

QString TMainForm::defaultDataFolder()
{
    // The generic location is the user's shared data folder and carries no program name, hence the
    // subfolder. main asks for this path before a window exists, to find a copy already running on
    // the same data, so it must not depend on any window's state.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zembra");
}

void TMainForm::inicioClick()
{
    const int W = m_screen.width();
    const int H = m_screen.height();
    const app::StartupLayout layout = app::startupLayout(W, H);

    // 1. The small symbol buttons: two columns, eight rows, 14 pixels apart from 176.
    for (int n = 11; n <= 26; ++n) {
        // Two buttons share a row, odd numbers on the left at x = 0 and even ones at x = 13.
        // Numbers 11 and 12 are in row 0 at y = 176; number 17 gives (17 - 11) / 2 = 3, so y =
        // 218; numbers 25 and 26 end the column in row 7 at y = 274.
        const int rowIndex = (n - 11) / 2;
        BitBtn(n)->setGeometry((n % 2 == 1) ? 0 : 13, 176 + 14 * rowIndex, 12, 12);
    }

    place(Panel9, layout.panel9);
    fl->setGeometry(0, 0, Panel9->width(), 80);
    // The list takes the top 80 pixels and the preview the rest of the height. On the right it
    // leaves a strip two buttons wide for Button15 to Button17, plus a gap of 4 pixels.
    re1->setGeometry(0, 80, Panel9->width() - 2 * Button15->width() - 4, Panel9->height() - 80);
    // The panel shares its parent with the editor stack, so it has to be stacked above it. Raising
    // it while it is about to be hidden is enough, as the order still holds when it is shown
    // later.
    Panel9->raise();
    Panel9->hide();
    Button15->move(Panel9->width() - 2 * Button15->width(), Button15->height() - 5);
    Button16->move(Button15->x(), 2 * Button15->height());
    // Below the list and the preview, as far as the panel reaches.
    Button17->move(Button15->x(), qMin(fl->height() + re1->height() + 4 * Button17->height(),
                                       Panel9->height() - Button17->height() - 5));

    m_startDate = now().date();

    Button12->move(0, 0);
    place(Panel8, layout.panel8);
    Image1->setGeometry(Panel8->rect());
    // The picture fills the whole panel and would otherwise cover the panel's buttons and take
    // their clicks.
    Image1->lower();
    Panel8->raise();
    Panel8->hide();

    // Only the text changes, to a caption made from the date and time of this start. The object
    // name stays "Serie1", so the entry can still be looked up and wired by it.
    action(QStringLiteral("Serie1"))
        ->setText(app::serialCaption(platform::DateToStr(now().date()),
                                     platform::TimeToStr(now().time())));

    place(Panel6, layout.panel6);

    // Set before the calls below that start the documents and load the options and command lists;
    // loadPersonalCommands passes this folder straight on.
    DataFolder = defaultDataFolder();
    // mkpath also succeeds when the folder is already there, so the message appears only when it
    // cannot be made. Start-up goes on in that case, and the loads below then have to cope without
    // the folder.
    if (!QDir().mkpath(DataFolder))
        dialogs().ShowMessage(
            QStringLiteral("No se pudo crear la carpeta de datos «%1».").arg(DataFolder));
    // The placeholder numbering, the flags and the backup folder start here.
    startDocuments();
    loadConvertOptions();

    for (QToolButton *m : memoryButtons)
        ui::setHint(m, memoryHint);

    tablePanel->startUp(layout.panel3);

    loadPersonalCommands();

    place(Panel1, layout.panel1);
    CargbotonClick();
}

void TMainForm::loadPersonalCommands()
{
    // A first run gets the lists the program comes with; a failed copy shows as a failed load.
    completion::installDefaultLists(DataFolder);
    // Runs the same command as the entry "Usando comandos personales", so start-up and Alt+P load
    // the list in one way. It follows the copying, because a first run has no lists to load before
    // that.
    Usandocomandospersonales1Click();
}

// ---------------------------------------------------------------------------------------
// Leaving

void TMainForm::FileExit()
{
    // False means that a document was kept open. Returning here leaves m_leaving false, which is
    // how closeEvent learns that the window has to stay.
    if (!closeAllDocuments())
        return;
    SalBotonClick();
    // Must be set before close(), which calls closeEvent straight away. With the flag still false,
    // closeEvent would start FileExit a second time.
    m_leaving = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    // Closing through the window's frame takes the same steps as "Sa&lir". FileExit's own
    // close() does nothing while this close runs, so this one closes once the steps are done.
    if (!m_leaving) {
        FileExit();
        // FileExit returns nothing, so the flag tells the outcome: still false means that it gave
        // up and the close has to be refused; true means that this same event may go on to the
        // end.
        if (!m_leaving) {
            e->ignore(); // a document was kept open
            return;
        }
    }
    // Closed here so that the help window does not stay behind once the main window is gone; null
    // means there is none to close. This comes after the check above, so a refused close leaves
    // the help open.
    if (m_help)
        m_help->close();
    QMainWindow::closeEvent(e);
}
