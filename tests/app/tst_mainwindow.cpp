// The main window through its real widgets: start-up state and layout, the captions, the menus
// in order, accessible names, the caret display, the view toggles and options, the personal
// command list at start-up, help and exit.

#include "mainwindowfixture.h"

#include "app/options.h"
#include "app/ui/editcontroller.h"
#include "app/ui/editor.h"
#include "app/ui/editorworkspace.h"
#include "app/ui/statustext.h"
#include "app/ui/viewcontroller.h"
#include "completion/ui/commandpopup.h"
#include "documents/session.h"
#include "documents/ui/documentscontroller.h"
#include "markup/ui/markupcontroller.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

// Drives the real main window the way a user would, with key presses, clicks and triggered menu
// entries, then compares widgets, models and files with literal expected values. A test builds its
// own window, mostly through a FormFixture; the personal-list cases also build one by hand,
// because the data folder has to be prepared before the window starts. Message boxes go to a
// scripted object that records them, so a test can also assert that nothing but the welcome
// message appeared. State shared between tests is the application object, set up once, and the
// clipboard, cleared before each test.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // The window runs under the program's own application settings.
    void initTestCase() { ui::prepareApplication(*qApp); }
    // Qt Test calls this before each test function. The clipboard belongs to the whole process, so
    // text left by one test would otherwise reach the next; startupState, for one, expects the
    // saved clipboard text to be empty.
    void init() { QGuiApplication::clipboard()->clear(); }
    void startupState();
    void captionsReachTheWindowSystemAsBuilt();
    void menuEntriesInMenuOrder();
    void everyVisibleControlHasAnAccessibleName();
    void screenReaderHearsWhatTheControlsShow();
    void statusFollowsTheCaret();
    void viewTogglesAndOptions();
    void theViewFollowsTheOptionsModel();
    void personalListMissingOrUnreadable();
    void helpOpensTheHelpPage();
    void helpBelongsToTheMainWindow();
    void exitClosesTheWindow();
};

// Checks run from what must not exist yet to what exists once asked for. The absence loop has to
// stay ahead of the geometry checks, because the lookups after it return the very panels it found
// missing.
void TestMainWindow::startupState()
{
    FormFixture f(false);
    TestWindow &w = *f.form;
    EditController &edit = f.controller<EditController>();
    // The welcome message was shown while the window was still hidden.
    QCOMPARE(f.dialogs.messages, QStringList{welcomeMessage});
    QVERIFY(w.windowTitle().startsWith("Zembra ("));
    QCOMPARE(f.widget<QLineEdit>("documentFlags")->text(), QString(101, u's'));
    // Nothing has used up a number yet. The first typed character gives the document its name, as
    // captionsReachTheWindowSystemAsBuilt shows with "Sin nombre 01".
    QCOMPARE(f.controller<DocumentsController>().session().nextUnnamedNumber(), 1);
    QCOMPARE(w.dataFolder(), f.home.dataFolder());
    QVERIFY(QFileInfo(w.dataFolder()).isDir());
    // The digits are day, month, year, hour, minute and second: 21 12 2000 10 15 30. The calendar
    // below has to open on that same day, 21 December 2000, so both follow one fixed start time
    // and not the real clock.
    QCOMPARE(w.action("Serie1")->text(), u"21122000101530"_qs);
    // The panels and dialogs that are hidden at the start are made when first opened.
    for (const char *later : {"tablePanel", "searchPanel", "picturePanel", "fileBrowser",
                              "commandListPanel", "calendar"})
        QVERIFY2(!w.findChild<QWidget *>(QString::fromLatin1(later)), later);

    QCalendarWidget *calendar = controllerOf<MarkupController>(w).calendar();
    QCOMPARE(calendar->selectedDate(), QDate(2000, 12, 21));

    // The full rectangles checked here are centred in 1024 x 768, so the origin follows from the
    // size. For this popup x = (1024 - 204) / 2 = 410 and y = (768 - 384) / 2 = 192; for the file
    // browser x = (1024 - 614) / 2 = 205 and y = (768 - 460) / 2 = 154. A changed size therefore
    // needs a changed origin too.
    QCOMPARE(named(w, "commandPopup").geometry(), QRect(410, 192, 204, 384));
    QCOMPARE(f.widget("fileBrowser")->geometry(), QRect(205, 154, 614, 460));
    QWidget *insertInput = f.widget("insertInputButton");
    // 614 repeats the file browser's width from the check above. The button's own width is read at
    // run time, so the expected x holds whatever width the button gets: at 80 pixels it would be
    // 614 - 160 = 454.
    QCOMPARE(insertInput->pos(), QPoint(614 - 2 * insertInput->width(), 20));
    QCOMPARE(f.widget("picturePanel")->geometry(), QRect(205, 115, 614, 538));
    QCOMPARE(f.widget("closePictureButton")->pos(), QPoint(0, 0));
    QCOMPARE(searchPanel(w)->pos(), QPoint(372, 292));
    QCOMPARE(calendar->pos(), QPoint(412, 304));
    QCOMPARE(f.widget("tablePanel")->geometry(), QRect(171, 192, 682, 384));
    QCOMPARE(named(w, "commandListPanel").geometry(), QRect(256, 192, 512, 384));
    const QTableWidget *grid = f.widget<QTableWidget>("tableGrid");
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->columnWidth(0), 20);
    // The comparison is exact, so the leading space is part of the expected cell text.
    QCOMPARE(grid->item(0, 1)->text(), u" c"_qs);

    // The small symbol buttons: two columns, rows 14 apart from 176.
    QCOMPARE(w.symbolButton(11)->geometry(), QRect(0, 176, 12, 12));
    QCOMPARE(w.symbolButton(12)->geometry(), QRect(13, 176, 12, 12));
    // Odd numbers stand in the left column at x = 0 and even ones at x = 13. Button 25 is in row
    // (25 - 11) / 2 = 7, so y = 176 + 7 * 14 = 274.
    QCOMPARE(w.symbolButton(25)->geometry(), QRect(0, 274, 12, 12));
    QCOMPARE(w.symbolButton(26)->geometry(), QRect(13, 274, 12, 12));
    // Button 10 lies above the two-column grid and is as wide as both columns together: 13 + 12 =
    // 25. It ends at 144 + 22 = 166, ten pixels above the first row.
    QCOMPARE(w.symbolButton(10)->geometry(), QRect(0, 144, 25, 22));

    for (int i = 1; i <= 5; ++i) {
        // qPrintable points into a temporary string that lives until the end of this statement,
        // which is long enough for the lookup. Storing the pointer for later use would leave it
        // dangling.
        const auto *m = f.widget<QToolButton>(qPrintable(QStringLiteral("memoryButton%1").arg(i)));
        QVERIFY(m->toolTip().startsWith("Marque el texto y dé click (der)"));
    }
    QVERIFY(!w.button("saveButton")->isEnabled());
    // isVisibleTo(&w) tells whether a widget would be seen if the window were shown, so the answer
    // does not depend on the window being on screen. isVisible() would be false for every child of
    // a hidden window and the check for the shown bars below could not pass.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             f.widget("documentsBar"), &named(w, "commandPopup"), &named(w, "commandListPanel"),
             f.widget("tablePanel"), searchPanel(w), f.widget("picturePanel"),
             f.widget("fileBrowser"), calendar, f.widget("documentFlags")})
        QVERIFY2(!hidden->isVisibleTo(&w), qPrintable(hidden->objectName()));
    for (QWidget *shown :
         std::initializer_list<QWidget *>{w.widget("fileToolbar"), w.widget("markupToolbar"),
                                          w.widget("symbolColumn"), w.editor()})
        QVERIFY2(shown->isVisibleTo(&w), qPrintable(shown->objectName()));
    QVERIFY(w.editor()->toPlainText().isEmpty());
    QVERIFY(edit.savedClipboardText().isEmpty());
}

// Titles are read from the native window handle and not from the widget. A widget has no handle
// until its native window is made, so this test needs a window that is really shown.
void TestMainWindow::captionsReachTheWindowSystemAsBuilt()
{
    // On X11 and Wayland Qt appends " — " and the application's display name to every
    // title that does not end with it; with no display name the titles stay as built.
    QVERIFY2(QGuiApplication::applicationDisplayName().isEmpty(),
             qPrintable(QGuiApplication::applicationDisplayName()));
    FormFixture f;
    TestWindow &w = *f.form;
    QCOMPARE(w.windowHandle()->title(), u"Zembra (editor de LaTeX para matemáticas"_qs);
    // One typed character is enough to turn the start-up title into the document's title, with the
    // number written in two digits.
    QTest::keyClicks(w.editor(), "x");
    QCOMPARE(w.windowHandle()->title(), u"Zembra: Sin nombre 01"_qs);
    w.action("Ayuda1")->trigger();
    QWidget *help = shownHelp();
    QVERIFY(help);
    QCOMPARE(help->windowHandle()->title(), u"Ayuda de Zembra"_qs);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome message alone
}

// Turns every menu into a list of short strings and compares it with the table, so a moved,
// renamed, hidden or added entry fails, as does a changed shortcut. A new menu entry has to be
// added to the table at its exact place.
void TestMainWindow::menuEntriesInMenuOrder()
{
    FormFixture f(false);
    // Caption, then the shortcut it shows; "-" is a separator; "(oculto)" marks hidden ones.
    const QList<QPair<QString, QStringList>> expected = {
        {"&Archivo",
         {"&Nuevo", "&Abrir...|Ctrl+O", "&Salvar|Ctrl+S", "Salve &como...", "Cerrar|Ctrl+F4", "-",
          "&Imprima", "Con&figurar impresora..", "-", "Ultimo archivo usado|Ctrl+U", "Sa&lir"}},
        {"&Editar",
         {"&Deshacer|Ctrl+Z",
          "Rehacer|Ctrl+Y; Ctrl+Shift+Z",
          "-",
          "Cor&tar|Ctrl+X",
          "&Copiar|Ctrl+C",
          "Copiar como una línea",
          "&Pegar|Ctrl+V",
          "Editar comandos",
          "Quitar comentario",
          "Usando comandos personales|Alt+P",
          "Usando comandos LaTeX|Alt+L",
          "Usando comandos TeX|Alt+T",
          "Buscar|Ctrl+B",
          "Buscar y reemplazar|Ctrl+R",
          "Trabajar solo con texto seleccionado(oculto)",
          "Trabajar con todo el texto",
          "Seleccionar todo|Ctrl+A",
          "Convertir a Mayúscula/Minúscula|Ctrl+M",
          "Cambiar caracteres de español a TeX|Ctrl+Z",
          "Cambiar de Tex a Windows|Ctrl+W",
          "Entrecomillar|Ctrl+E",
          "Encerrar texto en \\mbox{}|Ctrl+D",
          "Quitar comando seleccionado|Ctrl+Q",
          "Cambiar el punto  por comas en los números",
          "Exportar a un archivo|Ctrl+I"}},
        {"Insertar",
         {"Gráfica desde archivo|Ctrl+H", "Gráfica desde el portapapeles|Ctrl+G", "Viñetas|Alt+V",
          "Tabla/Matriz|Ctrl+T", "Comando", "Salto de página", "Poner como comentario",
          "Encabezado/Texto|Alt+E", "Fecha/ Doble Click para elegir",
          "Poner texto dentro de \\mbox{}|F9", "Poner texto en ambiente matemático|F10",
          "\\input{??}|F12"}},
        {"Ver",
         {"Barrar # 1", "Barra # 2", "Barra # 3", "Gráfica seleccionada (si es bmp)",
          "Números de línea", "Resaltar la sintaxis", "-",
          "Acercar|Ctrl++; Ctrl+=", "Alejar|Ctrl+-", "Tamaño normal|Ctrl+0", "-",
          "Vista previa|Ctrl+Shift+P", "Ver en el PDF|Ctrl+Shift+J"}},
        {"Opciones",
         {"Cerrar llaves automáticamente", "Colocar ^{} y _{} automáticamente(oculto)", "WordWrap",
          "Backslash activo", "Escribir \"viene item\" en las viñetas",
          "Convertir acentos al pegar", "Revisar la ortografía", "Letra de ancho fijo"}},
        {"Unificar", {}},
        {"&Window",
         {"&Tile", "&Cascade", "&Arrange All", "-", "Documento siguiente|Ctrl+Tab; Ctrl+PgDown",
          "Documento anterior|Ctrl+Shift+Tab; Ctrl+Shift+Backtab; Ctrl+PgUp"}},
        {"Ayuda", {}},
        {"21122000101530", {}}, // "Serie": its caption is the start time
        {"&Barajar(oculto)", {}},
        {"&Cambiar(oculto)", {}},
        {"AR(oculto)", {}},
        {"Compilar",
         {"Compilar|Ctrl+Shift+Return; Ctrl+Shift+Enter", "Detener", "Ver el registro",
          "Ir a los mensajes|Ctrl+Shift+M",
          "Abrir el PDF", "-", "pdfLaTeX", "XeLaTeX", "LuaLaTeX", "-", "Límite de tiempo...", "-",
          "Instalar las macros de Zembra"}},
    };
    const QList<QAction *> top = f.form->menuBar()->actions();
    // The sizes are compared first because the loop below indexes expected with positions from
    // top. QCOMPARE leaves the function on failure, so a missing or extra menu cannot lead to an
    // index past the end.
    QCOMPARE(top.size(), expected.size());
    // Builds "caption|keys(oculto)", leaving out the parts that do not apply. An entry with two
    // shortcuts gives "Rehacer|Ctrl+Y; Ctrl+Shift+Z", and a hidden one without keys "Trabajar solo
    // con texto seleccionado(oculto)".
    auto describe = [](QAction *a) {
        if (a->isSeparator())
            return QStringLiteral("-");
        // A label "caption<TAB>keys" shows keys it does not hold; a held key shows as well.
        QString caption = a->text().section(u'\t', 0, 0);
        // Keys written after a tab in the label win over the shortcuts the action holds. This lets
        // two entries show Ctrl+Z while one holds it: Qt treats a shortcut held by two active
        // actions as ambiguous and triggers neither.
        QString keys = a->text().section(u'\t', 1);
        // listToString writes the portable form by default, with "; " between sequences, so the
        // expected text does not change with the language of the system.
        if (keys.isEmpty())
            keys = QKeySequence::listToString(a->shortcuts());
        QString d = caption;
        if (!keys.isEmpty())
            d += u'|' + keys;
        if (!a->isVisible())
            d += QStringLiteral("(oculto)");
        return d;
    };
    for (qsizetype i = 0; i < top.size(); ++i) {
        QAction *menuAction = top[i];
        QString title = menuAction->text();
        if (!menuAction->isVisible())
            title += QStringLiteral("(oculto)");
        QCOMPARE(title, expected[i].first);
        QStringList entries;
        // An action without a menu leaves the list empty, and so does a menu without entries. An
        // expected {} therefore accepts both, as for "Unificar" or the start-time caption.
        if (QMenu *menu = menuAction->menu()) {
            for (QAction *a : menu->actions())
                entries += describe(a);
        }
        QCOMPARE(entries, expected[i].second);
    }
    // Checked at start as designed.
    for (const char *name : {"Barrar11", "Barra21", "Cerrasllavesautomticamente1", "WordWrap1",
                             "Backslashactivo1", "Convertiracentosalpegar1"})
        QVERIFY2(f.form->action(name)->isChecked(), name);
    for (const char *name : {"Barra31", "Colocaryautomticamente1", "Escribirvieneitemenlasvietas1"})
        QVERIFY2(!f.form->action(name)->isChecked(), name);
    // Only the first of two entries showing Ctrl+Z holds it.
    QVERIFY(f.form->action("CambiarcaracteresdeespaolaTeX1")->shortcut().isEmpty());
}

// Walks the widget tree and requires an accessible name on the controls a user can reach. A new
// button without a name fails here, and the failure prints its object name.
void TestMainWindow::everyVisibleControlHasAnAccessibleName()
{
    FormFixture f;
    const auto widgets = f.form->findChildren<QWidget *>();
    int checked = 0;
    for (QWidget *w : widgets) {
        // The kinds of control are listed by base class, so subclasses such as QToolButton and
        // QPushButton count as buttons. Line edits are left out of this pass and come in with the
        // panels below.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QListView *>(w);
        // Qt's own parts of composite widgets (the calendar's buttons) name themselves.
        if (!control || !w->isVisibleTo(f.form.get()) || w->objectName().startsWith("qt_"))
            continue;
        // The calendar's own buttons sit two levels below it, hence the grandparent. Only the
        // first parent needs a null check, since qobject_cast of a null pointer gives null.
        if (w->parentWidget() && qobject_cast<QCalendarWidget *>(w->parentWidget()->parentWidget()))
            continue;
        ++checked;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    // Guards the loop itself: if the filters skipped too much, or the window had few children, all
    // the name checks would pass without having looked at anything.
    QVERIFY(checked > 50);
    // The panels that commands show name their controls too.
    for (QWidget *panel : std::initializer_list<QWidget *>{
             &named(*f.form, "commandListPanel"), f.widget("tablePanel"), searchPanel(*f.form),
             f.widget("picturePanel"), f.widget("fileBrowser")}) {
        panel->show();
        for (QWidget *w : panel->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) ||
                                 qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) ||
                                 qobject_cast<QPlainTextEdit *>(w) ||
                                 qobject_cast<QAbstractItemView *>(w);
            // Item views, spin boxes and combo boxes contain helper widgets of their own, such as
            // the line edit inside a spin box. The name belongs on the outer control, so children
            // whose direct parent is one of these are skipped.
            if (!control || !w->isVisibleTo(panel) || w->objectName().startsWith("qt_") ||
                qobject_cast<QAbstractItemView *>(w->parentWidget()) ||
                qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
                qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            // Object names may be empty for inner widgets, so the message also gives the panel and
            // the class, which is enough to find the control.
            QVERIFY2(!w->accessibleName().isEmpty(),
                     qPrintable(panel->objectName() + "/" + w->objectName() + " " +
                                w->metaObject()->className()));
        }
        panel->hide();
    }
    QCOMPARE(f.form->symbolButton(5)->accessibleName(), u"Fracción"_qs);
    QCOMPARE(f.form->button("centerButton")->accessibleDescription(), u"Centrar"_qs);
    QCOMPARE(f.form->button("openButton")->toolTip(), u"Abrir"_qs);
}

// Reads what assistive technology would get, through the accessibility interface, and compares it
// with the visible text. One interface pointer is kept for the whole test and asked again after
// each caret move, so a name fixed at creation would fail.
void TestMainWindow::screenReaderHearsWhatTheControlsShow()
{
    FormFixture f;
    TestWindow &w = *f.form;
    const ViewController &view = f.controller<ViewController>();
    // The caret position is a label whose name is the text shown, whatever moved the caret.
    QAccessibleInterface *position =
        QAccessible::queryAccessibleInterface(f.widget<StatusText>("caretStatus"));
    // queryAccessibleInterface may return null, and the pointer is used from here on. Qt keeps the
    // interface in its own cache, so the test must not delete it.
    QVERIFY(position);
    QCOMPARE(position->role(), QAccessible::StaticText);
    QTest::keyClicks(w.editor(), "ab");
    // Columns count from 1 and name the place of the caret, not the last character: after "ab" the
    // caret stands before column 3.
    QCOMPARE(position->text(QAccessible::Name), u"Línea: 1  Columna: 3"_qs);
    QTest::keyClick(w.editor(), Qt::Key_Home);
    QCOMPARE(position->text(QAccessible::Name), view.statusText());
    QCOMPARE(position->text(QAccessible::Name), u"Línea: 1  Columna: 1"_qs);
    QCOMPARE(position->text(QAccessible::Description), u"Posición del cursor"_qs);

    // The program's "Salir" and the panels' are told apart.
    QCOMPARE(spokenName(w.button("exitButton")), u"Salir del programa"_qs);
    // These buttons show the same word, "Salir", as the panels' way out, so the caption alone
    // would not tell a listener whether a panel or the program is about to close. The search
    // panel's button is looked up inside its own panel because its object name, "closeButton", is
    // a general one.
    for (QAbstractButton *closer : std::initializer_list<QAbstractButton *>{
             f.widget<QAbstractButton>("tableCloseButton"),
             &named<QAbstractButton>(w, "closeCommandsButton"),
             f.widget<QAbstractButton>("closePictureButton"),
             searchPanel(w)->findChild<QPushButton *>("closeButton"),
             f.widget<QAbstractButton>("fileBrowserCloseButton")}) {
        QCOMPARE(closer->text(), u"Salir"_qs);
        QCOMPARE(spokenName(closer), u"Cerrar el panel"_qs);
    }

    // Each symbol button's name is also its tooltip.
    for (int n = 4; n <= 26; ++n) {
        QToolButton *b = w.symbolButton(n);
        // Checked before the comparison because two empty strings are equal, and a button with
        // neither name nor tooltip would pass the next line.
        QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->toolTip(), spokenName(b));
    }
    QCOMPARE(w.symbolButton(17)->toolTip(), u"Menor o igual que"_qs);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome message alone
}

// Moves the caret by typing, keys, an inserted command, a click and a change of document, and
// reads the status text straight after each step. No event loop runs between a step and its check,
// so the text has to be updated synchronously.
void TestMainWindow::statusFollowsTheCaret()
{
    FormFixture f;
    TestWindow &w = *f.form;
    const ViewController &view = f.controller<ViewController>();
    QCOMPARE(view.statusText(), u"Línea: 1  Columna: 1"_qs); // from the start
    QTest::keyClicks(w.editor(), "ab");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    QTest::keyClicks(w.editor(), "cde");
    QCOMPARE(view.statusText(), u"Línea: 2  Columna: 4"_qs);
    QTest::keyClick(w.editor(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.statusText(), u"Línea: 1  Columna: 1"_qs);
    // A key held down: each press moves the caret and the text follows before the release.
    QTest::keyPress(w.editor(), Qt::Key_Right);
    QCOMPARE(view.statusText(), u"Línea: 1  Columna: 2"_qs);
    QTest::keyRelease(w.editor(), Qt::Key_Right);

    // Whatever moves the caret shows at once: a command, a click, a generated table.
    w.workspace().insertText(u"\\frac{}{}"_qs);
    // The Right key left the caret after "a", so the command goes in there and the caret lands
    // inside the first pair of braces. In front of it stand "a" and the six characters of
    // "\frac{", seven in all, which gives column 8.
    QCOMPARE(withCaret(w.editor()), u"a\\frac{|}{}b\ncde"_qs);
    QCOMPARE(view.statusText(), u"Línea: 1  Columna: 8"_qs);
    // A cursor made from a block stands at the start of that block, so this rectangle marks the
    // first column of "cde". The rectangle is in viewport coordinates, which is why the click goes
    // to the viewport and not to the editor.
    const QRect lastLine = w.editor()->cursorRect(QTextCursor(w.editor()->document()->lastBlock()));
    QTest::mouseClick(w.editor()->viewport(), Qt::LeftButton, {}, lastLine.center());
    QCOMPARE(view.statusText(), u"Línea: 2  Columna: 1"_qs);
    w.action("Matriz1")->trigger();
    QTest::mouseClick(f.widget("generateButton"), Qt::LeftButton); // "Generar": six more lines
    QCOMPARE(view.statusText(), u"Línea: 7  Columna: 1"_qs);

    // A long wrapped paragraph is one line; a selection shows its end.
    setWithCaret(w.editor(), QString(3000, u'x') + u"\n⟨ab⟩c"_qs);
    QCOMPARE(view.statusText(), u"Línea: 2  Columna: 3"_qs);

    // Another document shown in the editor: the text still follows the caret.
    auto *other = new QTextDocument(w.editor());
    // A plain text editor accepts only a document with this kind of layout, so it has to be set
    // before setDocument. The new document has the editor as its parent and is deleted with it.
    other->setDocumentLayout(new QPlainTextDocumentLayout(other));
    other->setPlainText(u"uno\ndos"_qs);
    w.editor()->setDocument(other);
    QCOMPARE(view.statusText(), u"Línea: 1  Columna: 1"_qs);
    QTest::keyClick(w.editor(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.statusText(), u"Línea: 2  Columna: 4"_qs);
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome message alone
}

// Triggers the entries of the menus and checks the widget and the check mark together, since
// either could change without the other.
void TestMainWindow::viewTogglesAndOptions()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // The bar shown by another step: the entry hides it and checks itself.
    QWidget *documentsBar = f.widget("documentsBar");
    // Calling show() goes round the menu entry, so the bar is visible while the entry is still
    // unchecked. One trigger then hides the bar and yet checks the entry. The usual case, where
    // the first trigger shows the bar, is in theViewFollowsTheOptionsModel.
    documentsBar->show();
    w.action("Barra31")->trigger();
    QVERIFY(!documentsBar->isVisible());
    QVERIFY(w.action("Barra31")->isChecked());

    w.action("Barrar11")->trigger();
    QVERIFY(!w.widget("fileToolbar")->isVisible());
    QVERIFY(!w.action("Barrar11")->isChecked());
    // Two triggers bring the bar and the mark back to their start-up state, which shows that the
    // entry switches both ways.
    w.action("Barra21")->trigger();
    w.action("Barra21")->trigger();
    QVERIFY(w.widget("markupToolbar")->isVisible());
    QVERIFY(w.action("Barra21")->isChecked());

    w.action("WordWrap1")->trigger();
    QCOMPARE(w.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!w.action("WordWrap1")->isChecked());
    w.action("WordWrap1")->trigger();
    QCOMPARE(w.editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(w.action("WordWrap1")->isChecked());

    w.action("Backslashactivo1")->trigger();
    QVERIFY(!w.action("Backslashactivo1")->isChecked());
    w.action("Escribirvieneitemenlasvietas1")->trigger();
    QVERIFY(w.action("Escribirvieneitemenlasvietas1")->isChecked());

    // The three entries of the "Window" menu must leave the text and the caret as they were.
    setWithCaret(w.editor(), u"a|b"_qs);
    for (const char *name : {"Tile1", "Cascade1", "ArrangeAll1"})
        w.action(name)->trigger();
    QCOMPARE(withCaret(w.editor()), u"a|b"_qs);
}

// Changes options from both sides: through the model, where entries, editors and bars must follow,
// and through the menu, where the model must follow.
void TestMainWindow::theViewFollowsTheOptionsModel()
{
    FormFixture f;
    TestWindow &w = *f.form;
    // Both objects are found by type among the window's children and dereferenced at once, so they
    // have to stay children of the window for this test to run.
    app::Options &options = *w.findChild<app::Options *>();
    EditorWorkspace &workspace = *w.findChild<EditorWorkspace *>();
    // This editor exists before the change and has to be updated by it. The one created a few
    // lines below comes after the change and has to start with the current value, which is a
    // different path.
    Editor *second = workspace.createEditor();
    // Whatever sets an option, the entries' marks, every editor and the bars follow.
    QVERIFY(options.set(app::Option::WordWrap, false));
    QVERIFY(!w.action("WordWrap1")->isChecked());
    QCOMPARE(w.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(second->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(workspace.createEditor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    w.action("WordWrap1")->trigger();
    QVERIFY(options.value(app::Option::WordWrap));
    QCOMPARE(second->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    QVERIFY(options.set(app::Option::Toolbar2, false));
    QVERIFY(!w.widget("markupToolbar")->isVisible());
    QVERIFY(!w.action("Barra21")->isChecked());
    // The first bar stays: switching off one bar's option must not touch another.
    QVERIFY(w.widget("fileToolbar")->isVisible());
    w.action("Barra31")->trigger();
    QVERIFY(options.value(app::Option::Toolbar3));
    QVERIFY(f.widget("documentsBar")->isVisible());
    // Each of them is kept in vista.ini as it changes.
    const QSettings kept(f.home.dataFolder() + "/vista.ini", QSettings::IniFormat);
    // The values are compared as text because an INI file stores a boolean as the word true or
    // false.
    QCOMPARE(kept.value(u"Opciones/WordWrap"_qs).toString(), u"true"_qs);
    QCOMPARE(kept.value(u"Ver/Barra2"_qs).toString(), u"false"_qs);
    QCOMPARE(kept.value(u"Ver/Barra3"_qs).toString(), u"true"_qs);
}

// Starts the program on four states of cmd.txt: absent, written by the user, unreadable, and in a
// folder that cannot be made. The blocks keep the homes and windows apart, so one case is torn
// down before the next begins.
void TestMainWindow::personalListMissingOrUnreadable()
{
    {
        // First run: the list the program comes with is copied and loaded.
        FormFixture f(false);
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(QFile::exists(f.home.dataFolder() + "/cmd.txt"));
        const QAbstractItemModel *shown =
            named<completion::CommandPopup>(*f.form, "commandPopup").model();
        QVERIFY(shown->rowCount() > 20);
        // The search starts at row 0 and stops at the first hit. Entries are listed without their
        // backslash, hence "frac{}{}".
        QVERIFY(
            !shown->match(shown->index(0, 0), Qt::DisplayRole, u"frac{}{}"_qs, 1, Qt::MatchExactly)
                 .isEmpty());
    }
    {
        // A user's list is never overwritten.
        TestHome home;
        QDir().mkpath(home.dataFolder());
        QFile own(home.dataFolder() + "/cmd.txt");
        QVERIFY(own.open(QIODevice::WriteOnly));
        // The names are written out of order and with CRLF line ends. Row 0 must be exactly
        // "alfa", so the list is sorted and no carriage return stays in an entry. A count of 2
        // shows that the supplied list was not mixed in.
        own.write("zeta\r\nalfa\r\n");
        own.close();
        ScriptedDialogs dialogs;
        // Messages appear while the window is being constructed, so they have to be expected
        // before that. The dialogs object is declared ahead of the window because the setup holds
        // a pointer to it, and locals are destroyed in reverse order.
        dialogs.expectMessage(welcomeMessage);
        MainWindowSetup setup;
        setup.dialogs = &dialogs;
        TestWindow w(setup);
        QCOMPARE(named<completion::CommandPopup>(w, "commandPopup").model()->rowCount(), 2);
        QCOMPARE(named<completion::CommandPopup>(w, "commandPopup")
                     .model()
                     ->index(0, 0)
                     .data()
                     .toString(),
                 u"alfa"_qs);
    }
    {
        // Unreadable (a folder stands in its place): a message, an empty list, and
        // start-up goes on to the last steps.
        TestHome home;
        // Making a folder called cmd.txt also makes the data folder above it, so only the list
        // fails and not the folder.
        QVERIFY(QDir().mkpath(home.dataFolder() + "/cmd.txt"));
        ScriptedDialogs dialogs;
        dialogs.expectMessage(welcomeMessage);
        // Only the beginning is fixed: what follows the colon is left open, so the test does not
        // depend on the wording of the reason.
        dialogs.expectMessageStartingWith("No se pudo leer la lista de comandos personales «" +
                                          home.dataFolder() + "/cmd.txt»: ");
        MainWindowSetup setup;
        setup.dialogs = &dialogs;
        setup.screen = QSize(1024, 768);
        TestWindow w(setup);
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(dialogs.messages[1].contains("cmd.txt"));
        QCOMPARE(named<completion::CommandPopup>(w, "commandPopup").model()->rowCount(), 0);
        // With the screen set to 1024 x 768 the panel is centred: (1024 - 512) / 2 = 256 and (768
        // - 384) / 2 = 192. This and the filled table cell are the evidence that start-up did not
        // stop at the failed list.
        QCOMPARE(named(w, "commandListPanel").geometry(), QRect(256, 192, 512, 384));
        QCOMPARE(named<QTableWidget>(w, "tableGrid").item(0, 1)->text(), u" c"_qs);
    }
    {
        // The data folder cannot be made (a file stands where it goes).
        TestHome home;
        // An ordinary file now holds the name the data folder needs, so making the folder fails,
        // and cmd.txt below it does not exist. That is why the message says "not found" here and
        // "could not be read" in the case above.
        QFile blocker(home.dataFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(welcomeMessage);
        dialogs.expectMessage("No se encontró la lista de comandos personales «" +
                              home.dataFolder() + "/cmd.txt».");
        MainWindowSetup setup;
        setup.dialogs = &dialogs;
        TestWindow w(setup);
        // The data folder is said in the status bar, not in a message box.
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(w.workspace().noteText(),
                 "No se pudo crear la carpeta de datos «" + home.dataFolder() + "».");
        QCOMPARE(named<completion::CommandPopup>(w, "commandPopup").model()->rowCount(), 0);
    }
}

void TestMainWindow::helpOpensTheHelpPage()
{
    FormFixture f;
    f.form->action("Ayuda1")->trigger();
    QTextBrowser *help = shownHelp();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), u"Ayuda de Zembra"_qs);
    // The page is searched as plain text, so markup inside a phrase cannot hide it from
    // contains().
    const QString page = help->toPlainText();
    QVERIFY(page.contains("Encabezado/Texto"));
    QVERIFY(page.contains(".local/share/Zembra"));
    // Every entry of the "Compilar" menu is described, and so are Zembra's macro files.
    QMenu *compileMenu = f.form->findChild<QMenu *>(QStringLiteral("Compilar1"));
    QVERIFY(compileMenu);
    for (QAction *a : compileMenu->actions()) {
        if (a->isSeparator())
            continue;
        // Drops the shown keys after the tab and the "&" that marks the mnemonic, since the help
        // prints captions as the user sees them: "Con&figurar" would be looked for as
        // "Configurar". A new entry in this menu therefore needs its caption in the help page.
        const QString caption = a->text().section(u'\t', 0, 0).remove(u'&');
        QVERIFY2(page.contains(caption), qPrintable(caption));
    }
    for (const char *file : {"macro.tex", "setbmp.tex", "setwmf.tex", "Mensajes"})
        QVERIFY2(page.contains(QLatin1String(file)), file);
}

void TestMainWindow::helpBelongsToTheMainWindow()
{
    FormFixture f;
    TestWindow &w = *f.form;
    w.action("Ayuda1")->trigger();
    QTextBrowser *help = shownHelp();
    QVERIFY(help);
    // The window system reports activation later, through events, so the check is repeated until
    // it holds or times out. Without the wait, Escape might be sent before the help is the active
    // window.
    QTRY_COMPARE(QApplication::activeWindow(), help); // it takes the keyboard
    QTest::keyClick(help, Qt::Key_Escape);
    // Escape hides the help and does not delete it. The same pointer is used again below, and
    // opening the help a second time has to show this same object.
    QVERIFY(!help->isVisible());
    QVERIFY(w.isVisible());

    // "Sa&lir" with the help open: Qt ends the program when its last window closes, and no
    // window is left open.
    w.action("Ayuda1")->trigger();
    QVERIFY(help->isVisible());
    w.action("Salir1")->trigger();
    // topLevelWidgets also returns hidden windows, so each one is asked whether it is visible. One
    // window left open would keep the program running after "Salir".
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    QCOMPARE(help->parentWidget(), &w);     // and it goes with the main window
    QCOMPARE(f.dialogs.messages.size(), 1); // the welcome message alone
}

// Leaves by a real click on the toolbar button, where the test above uses the menu entry; both
// ways out have to close the window.
void TestMainWindow::exitClosesTheWindow()
{
    FormFixture f;
    QVERIFY(f.form->isVisible());
    QTest::mouseClick(f.form->button("exitButton"), Qt::LeftButton);
    QVERIFY(!f.form->isVisible());
}

// Widgets need a QApplication, which this macro creates before the tests run. The .moc file is
// included after it because a class with Q_OBJECT is declared in a .cpp file here.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
