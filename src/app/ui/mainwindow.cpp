#include "app/ui/mainwindow.h"

#include "app/options.h"
#include "app/platform/backupfile.h"
#include "app/platform/dates.h"
#include "app/shell.h"
#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "app/ui/editorworkspace.h"
#include "app/ui/icons.h"
#include "app/ui/viewcontroller.h"
#include "compile/ui/compilecontroller.h"
#include "compile/ui/macroscontroller.h"
#include "compile/ui/messagescontroller.h"
#include "completion/ui/completioncontroller.h"
#include "convert/ui/convertcontroller.h"
#include "documents/documents.h"
#include "documents/session.h"
#include "documents/ui/documentsbar.h"
#include "documents/ui/documentscontroller.h"
#include "exam/ui/examcontroller.h"
#include "graphics/ui/graphicscontroller.h"
#include "markup/ui/markupcontroller.h"
#include "multifile/ui/multifilecontroller.h"
#include "palette/ui/palettecontroller.h"
#include "preview/ui/previewcontroller.h"
#include "search/ui/searchcontroller.h"
#include "sourceview/ui/sourceviewcontroller.h"
#include "tables/ui/tablecontroller.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// The help page and the command lists are built into the program (a static library's
// resources must be registered by hand).
static void registerResources()
{
    Q_INIT_RESOURCE(zembra);
}

MainWindow::MainWindow(const MainWindowSetup &setup, QWidget *parent)
    : QMainWindow(parent), m_dialogs(setup.dialogs), m_screen(setup.screen),
      m_startProgram(setup.startProgram)
{
    Q_ASSERT(m_dialogs);
    registerResources();
    if (m_screen.isEmpty() && QGuiApplication::primaryScreen())
        m_screen = QGuiApplication::primaryScreen()->geometry().size();
    if (m_screen.isEmpty())
        m_screen = QSize(1024, 768);

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zembra (editor de LaTeX para matemáticas"));
    setWindowIcon(icons::tool(icons::Tool::App));
    resize(650, 436);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    m_options = new app::Options(this);
    m_workspace = new EditorWorkspace({m_dialogs, m_options, client, m_screen, setup.now}, this);
    m_bars = buildToolbars(client, [this](const QString &t) { m_workspace->insertText(t); });
    m_documentsBar = new DocumentsBar(client);

    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bars.fileToolbar);
    column->addWidget(m_bars.markupToolbar);
    column->addWidget(m_documentsBar);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_bars.symbolColumn);
    // The editors, and under them the panels a command shows there (the messages of a
    // compile), which the user can make taller or shorter.
    m_editorSplit = new QSplitter(Qt::Vertical, client);
    m_editorSplit->setObjectName(QStringLiteral("editorSplit"));
    m_editorSplit->setChildrenCollapsible(false);
    m_editorSplit->addWidget(m_workspace->editorStack());
    row->addWidget(m_editorSplit, 1);
    column->addLayout(row, 1);
    statusBar()->addPermanentWidget(m_workspace->noteLabel());
    statusBar()->setSizeGripEnabled(false);

    createControllers();
    m_menus = buildMenus(*this, m_controllers);
    m_controllers.edit->updateUndoRedo(); // the entries exist now
    m_controllers.compile->attachEntries(m_menus.actions);
    // Alt+E belongs to "Encabezado/Texto" through the key filter below; no editor takes it.
    m_workspace->setMenuShortcuts(m_menus.keys + QList{QKeySequence(Qt::ALT | Qt::Key_E)});
    connectOptions();
    qApp->installEventFilter(this);

    startUp();
    m_workspace->editor().setFocus();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

Workspace &MainWindow::workspace() const
{
    return *m_workspace;
}

QAction *MainWindow::action(const QString &name) const
{
    // Handlers look entries up on every key press: a table, not a search of the window.
    if (QAction *a = m_menus.actions.value(name))
        return a;
    return findChild<QAction *>(name);
}

void MainWindow::createControllers()
{
    // Each controller is a child of the window and reaches the rest of the program through
    // the workspace. The source view comes first: it gives every editor, the first one too,
    // its own text document (line numbers, colouring, brackets, spelling and the face), so
    // whatever follows an editor's document connects to the one it keeps.
    Controllers &c = m_controllers;
    Workspace &w = *m_workspace;
    c.sourceView = new SourceViewController(w, this);

    c.documents = new DocumentsController(w, m_documentsBar, windowTitle(), this);
    connect(c.documents, &DocumentsController::currentChanged, this, [this] {
        if (windowTitle() != m_controllers.documents->caption())
            setWindowTitle(m_controllers.documents->caption());
    });
    connect(c.documents, &DocumentsController::modifiedChanged, m_bars.saveButton,
            &QWidget::setEnabled);
    m_workspace->currentFileNameService = [c = c.documents] { return c->currentFileName(); };
    m_workspace->lastChosenFileService = [c = c.documents] { return c->lastChosenFile(); };
    m_workspace->dialogFolderService = [c = c.documents](const QString &last) {
        return c->dialogFolder(last);
    };

    // Every editor's keys pass its typing aids; the picture of the caret's line comes first.
    c.completion = new completion::CompletionController(
        w, [this] { m_controllers.graphics->followCaretLine(); }, this);
    c.markup =
        new MarkupController(w,
                             {m_bars.inlineMathButton, m_bars.alignLeftButton, m_bars.centerButton,
                              m_bars.alignRightButton, m_bars.sizeBox, m_bars.typeStyleBox},
                             this);
    c.palette = new PaletteController(
        w, m_bars.quickButtons, m_bars.memoryButtons,
        [this] { m_controllers.edit->captureClipboard(); },
        [this] { m_controllers.edit->restoreClipboard(); }, this);
    c.search = new SearchController(
        w, [d = c.documents] { return d->session().backupFolder(); }, m_bars.markupToolbar, this);
    m_workspace->leaveSelectionOnlyService = [c = c.search] { return c->leaveSelectionOnly(); };
    c.convert = new ConvertController(w, this);
    c.tables = new TableController(w, this);
    c.multiFile = new MultiFileController(
        w, [d = c.documents] { return d->session().currentDocument().format; }, this);
    c.exam = new ExamController(w, m_bars.variantButton, this);
    c.graphics = new GraphicsController(w, m_startProgram, this);
    c.macros = new MacrosController(w, this);
    c.graphics->setNameDocument([d = c.documents] { return d->save(); });
    // Cut, Copy and Paste act on the file browser's preview while that panel is shown.
    c.edit = new EditController(
        w,
        {[this] { return m_controllers.multiFile->shownPreview(); },
         [this](bool joinPaste) { m_controllers.convert->pasteConversion(joinPaste); },
         [this](bool canUndo, bool canRedo) { showUndoRedo(canUndo, canRedo); }},
        this);
    c.view =
        new ViewController(w,
                           {statusBar(), m_bars.fileToolbar, m_bars.markupToolbar, m_documentsBar,
                            [this] { m_controllers.graphics->followCaretLine(); }},
                           this);
    // Ctrl+click in the preview shows the source file: the open document of that name, else
    // the file opened as Abrir would.
    c.preview = new PreviewController(
        w,
        {this,
         [d = c.documents](const QString &path) {
             const qsizetype open = d->session().indexOf(documents::withTexExtension(path));
             if (open >= 0)
                 d->pickDocument(int(open));
             else
                 d->openDocuments({path});
         },
         [this] {
             return m_controllers.compile ? m_controllers.compile->existingPdf() : QString();
         }},
        this);
    c.messages = new compile::MessagesController(
        w, *c.documents, c.sourceView->views(),
        [this](QWidget *panel) {
            m_editorSplit->addWidget(panel);
            m_editorSplit->setStretchFactor(0, 3);
            m_editorSplit->setStretchFactor(1, 1);
            // A quarter of the height at first; the user's drag holds after that.
            const int height = m_editorSplit->height();
            m_editorSplit->setSizes({height - height / 4, height / 4});
        },
        this);
    c.compile = new CompileController(w, *c.documents, m_startProgram, this);
    // A compile's messages: emptied when a run starts, read from its log when it ends, and
    // counted back into the status bar.
    connect(c.compile, &CompileController::runStarted, c.messages,
            &compile::MessagesController::clear);
    connect(c.compile, &CompileController::logWritten, c.messages,
            &compile::MessagesController::showLog);
    // The preview takes each PDF a run leaves whole; a run that failed keeps the last one.
    connect(c.compile, &CompileController::runFinished, c.preview,
            [preview = c.preview](const compile::RunResult &r) {
                if (r.succeeded() && QFileInfo::exists(r.pdfPath))
                    preview->showPdf(r.pdfPath);
                else if (!r.stopped)
                    preview->compileFailed();
            });
    connect(c.messages, &compile::MessagesController::logShown, c.compile,
            [compiler = c.compile, messages = c.messages] {
                compiler->showCounts(messages->report().errors, messages->report().warnings);
            });
    c.exit = [this] { exit(); };
}

void MainWindow::showUndoRedo(bool canUndo, bool canRedo)
{
    // Run from the first editor's start too, before the menus are built.
    if (QAction *a = m_menus.actions.value(QStringLiteral("Deshacer1")))
        a->setEnabled(canUndo);
    if (QAction *a = m_menus.actions.value(QStringLiteral("Rehacer1")))
        a->setEnabled(canRedo);
    m_bars.undoButton->setEnabled(canUndo);
    m_bars.redoButton->setEnabled(canRedo);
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
                m_dialogs->ShowMessage(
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
            if (e->type() == QEvent::ShortcutOverride)
                e->accept(); // no shortcut lookup; the key press that follows lands here
            else
                action(QStringLiteral("EncabezadoTexto1"))->trigger();
            return e->type() == QEvent::KeyPress;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::startUp()
{
    m_dialogs->ShowMessage(QStringLiteral(
        "Bienvenido a Zembra, el editor de LaTeX para quien escribe matemáticas: apuntes, "
        "prácticas y exámenes.\n\nEscriba \\ para ver la lista de comandos; la columna de la "
        "izquierda inserta símbolos. La ayuda está en el menú \"Ayuda\"."));
    const app::StartupLayout layout = app::startupLayout(m_screen.width(), m_screen.height());
    const Controllers &c = m_controllers;
    layOutSmallSymbols(m_bars);
    c.multiFile->startUp(layout);
    c.markup->startUp(); // the calendar's day
    c.graphics->startUp(layout.picturePanel);
    const QDateTime now = m_workspace->now();
    action(QStringLiteral("Serie1"))
        ->setText(
            app::serialCaption(platform::DateToStr(now.date()), platform::TimeToStr(now.time())));
    c.search->startUp(layout.searchPanel);

    // A data folder that cannot be made or written, or whose disk is full, is said in the
    // status bar once everything is up: the editor works without it, the backup copies and
    // settings do not last.
    const QString dataFolder = defaultDataFolder();
    QString dataProblem;
    if (!QDir().mkpath(dataFolder))
        dataProblem = QStringLiteral("No se pudo crear la carpeta de datos «%1».").arg(dataFolder);
    else if (const QString why = platform::folderWriteProblem(dataFolder); !why.isEmpty())
        dataProblem = QStringLiteral("No se puede escribir en la carpeta de datos «%1»: %2. Las "
                                     "copias de respaldo y los ajustes no se guardarán.")
                          .arg(dataFolder, why);
    m_workspace->setDataFolder(dataFolder);
    m_options->load(dataFolder + QStringLiteral("/vista.ini"));
    restorePlace();
    // The placeholder numbering, the flags and the backup folder start here.
    c.documents->startUp();
    c.tables->startUp(layout);
    c.completion->startUp(layout);
    c.palette->loadButtons();
    // The source view: the dictionary and the personal words, once the data folder is set.
    c.sourceView->startUp();
    action(QStringLiteral("Revisarlaortografa1"))->setEnabled(c.sourceView->dictionaryFound());
    connect(c.sourceView, &SourceViewController::dictionaryLost, this,
            [this] { action(QStringLiteral("Revisarlaortografa1"))->setEnabled(false); });
    // An unreadable or damaged vista.ini: the defaults, and a note rather than a message.
    if (!m_options->loadProblem().isEmpty())
        m_workspace->note(m_options->loadProblem());
    if (!dataProblem.isEmpty())
        m_workspace->note(dataProblem);
    c.documents->offerRecovery();
}

void MainWindow::openDocuments(const QStringList &paths)
{
    m_controllers.documents->openDocuments(paths);
}

QString MainWindow::defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zembra");
}

void MainWindow::restorePlace()
{
    const std::optional<app::Options::WindowPlace> place = m_options->windowPlace(m_screen);
    m_startMaximised = !place || place->maximised;
    if (place)
        setGeometry(place->geometry);
}

void MainWindow::keepPlace()
{
    // The normal geometry, which a maximised window returns to; a window that was never
    // shown maximised has none apart from its geometry.
    const bool maximised = isMaximized();
    QRect normal = maximised ? normalGeometry() : geometry();
    if (!normal.isValid())
        normal = geometry();
    // Nothing to tell on the way out when it cannot be written: the next start takes the
    // defaults for the place.
    m_options->setWindowPlace({normal, maximised});
}

void MainWindow::showAtKeptPlace()
{
    if (!m_startMaximised) {
        show();
        return;
    }
    // Without a window manager nobody maximises the window: it takes the screen itself,
    // unless a normal geometry was kept for when it is restored.
    if (!m_options->windowPlace(m_screen))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
    showMaximized();
}

void MainWindow::exit()
{
    if (!m_controllers.documents->closeAll())
        return;
    m_controllers.palette->saveButtons();
    keepPlace();
    m_leaving = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // Closing through the window's frame takes the same steps as "Sa&lir". exit's own
    // close() does nothing while this close runs, so this one closes once the steps are done.
    if (!m_leaving) {
        exit();
        if (!m_leaving) {
            e->ignore(); // a document was kept open
            return;
        }
    }
    m_controllers.view->closeHelp();
    QMainWindow::closeEvent(e);
}
