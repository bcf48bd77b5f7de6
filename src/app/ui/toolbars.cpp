/*
 * Builds two horizontal toolbars and a vertical strip of symbol buttons as children of one parent
 * widget, and returns pointers to them in a plain struct. Small helpers create each button and
 * append it to its bar's row, so the order of the calls is the order on screen. The symbol strip
 * has no layout: its buttons are placed by coordinates, and the small ones get their final places
 * from a second function that must run after the build. The only clicks connected here are those
 * of the symbol buttons, which pass their text to the caller's callback; other buttons leave with
 * just an object name to be found by.
 */
#include "app/ui/toolbars.h"

#include "app/ui/controls.h"
#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "palette/symbols.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

// The parent owns the button, but the button is not put in any layout; the caller does that or
// positions it. A button with an empty caption needs a spoken text, or its accessible name ends up
// empty.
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
    // The caption stands in when no spoken text is given: lastFileButton is announced as "UA",
    // while an icon button has no caption and relies on its spoken text.
    b->setAccessibleName(spoken.isEmpty() ? caption : spoken);
    return b;
}

// A toolbar: a strip of the given height whose buttons stand in a row, 1 pixel apart.
QFrame *makeBar(QWidget *parent, const char *name, int height, const QString &spoken)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFixedHeight(height);
    bar->setAccessibleName(spoken);
    // Constructing the layout with the bar as parent also installs it there, which is what lets
    // buildToolbars fetch it back through layout().
    auto *row = new QHBoxLayout(bar);
    // The margins decide what fits: a bar 33 high leaves 29 pixels for its 25-pixel buttons, and
    // one 32 high leaves 28, exactly the height of the alignment buttons.
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    return bar;
}

} // namespace

Toolbars buildToolbars(QWidget *parent, const std::function<void(const QString &)> &insert)
{
    // The struct holds plain pointers and owns nothing: the widgets belong to parent, directly or
    // through their bar, so copies of the struct are valid only while parent lives.
    Toolbars t;

    using icons::Tool;
    const QSize sq(25, 25);

    t.fileToolbar = makeBar(parent, "fileToolbar", 33, "Barra de archivos y edición");
    // The cast is unchecked and holds because makeBar installs a QHBoxLayout; giving the bar
    // another kind of layout means changing this too.
    auto *bar1 = static_cast<QHBoxLayout *>(t.fileToolbar->layout());
    auto add1 = [&](QToolButton *b) {
        bar1->addWidget(b);
        return b;
    };
    auto iconButton = [&](const QString &name, Tool icon, const QString &hint,
                          const QString &spoken) {
        QToolButton *b = makeButton(t.fileToolbar, name, {}, sq, hint, spoken);
        b->setIcon(icons::tool(icon));
        return add1(b);
    };
    t.newButton = iconButton("newButton", Tool::New, "Nuevo archivo", "Nuevo archivo");
    t.openButton = iconButton("openButton", Tool::Open, "Abrir|", "Abrir");
    t.lastFileButton =
        add1(makeButton(t.fileToolbar, "lastFileButton", "UA", sq, "Ultimo archivo usado"));
    t.saveButton = iconButton("saveButton", Tool::Save, {}, "Salvar");
    // Starts disabled, and nothing in this function enables it again.
    t.saveButton->setEnabled(false);
    t.saveAsButton = iconButton("saveAsButton", Tool::SaveAs, {}, "Salvar como");
    t.printButton = iconButton("printButton", Tool::Print, "Imprimir|", "Imprimir");
    t.printSetupButton = iconButton("printSetupButton", Tool::PrintSetup, "Configurar impresora|",
                                    "Configurar impresora");
    t.undoButton = iconButton("undoButton", Tool::Undo, "Deshacer", "Deshacer");
    t.redoButton = iconButton("redoButton", Tool::Redo, "Rehacer", "Rehacer");
    t.cutButton = iconButton("cutButton", Tool::Cut, "Cortar", "Cortar");
    t.copyButton = iconButton("copyButton", Tool::Copy, "Copiar|", "Copiar");
    t.pasteButton =
        iconButton("pasteButton", Tool::Paste, "Pegar (local) Use Ctrl-V para global| ", "Pegar");
    // The captions and texts of the quick-character and memory buttons come from the
    // palette's button model.
    const std::array<QString, 5> quick{"%", "ñ", "í", "¿?", "\""};
    // No spoken text is passed, so the accessible name is the caption: quickButton1 is announced
    // as "%". Object names count from 1, array positions from 0.
    for (int i = 0; i < 5; ++i) {
        t.quickButtons[i] = add1(
            makeButton(t.fileToolbar, QStringLiteral("quickButton%1").arg(i + 1), quick[i], sq));
        // Undoes the auto-raise set by makeButton, so the button shows its frame even when the
        // mouse is elsewhere.
        t.quickButtons[i]->setAutoRaise(false);
    }
    t.removeCommandButton = add1(makeButton(t.fileToolbar, "removeCommandButton", "Quite",
                                            QSize(41, 20), "Remueve el comando seleccionado"));
    t.removeCommandButton->setAutoRaise(false);
    for (int i = 0; i < 5; ++i) {
        const QString caption = QStringLiteral("M%1").arg(i + 1);
        t.memoryButtons[i] = add1(makeButton(
            t.fileToolbar, QStringLiteral("memoryButton%1").arg(i + 1), caption, QSize(24, 17)));
        t.memoryButtons[i]->setAutoRaise(false);
        // Replaces the name makeButton took from the caption, so M1 is announced as "Memoria 1".
        t.memoryButtons[i]->setAccessibleName(QStringLiteral("Memoria %1").arg(i + 1));
    }
    // The stretch takes up the spare width, so the buttons added after it stand at the right end
    // of the bar.
    bar1->addStretch(1);
    t.compileButton = add1(makeButton(t.fileToolbar, "compileButton", {}, sq,
                                      "Compilar (Ctrl+Mayús+Intro)", "Compilar"));
    t.compileButton->setIcon(t.compileButton->style()->standardIcon(QStyle::SP_MediaPlay));
    // Told apart from the panels' "Salir", which close the panel alone.
    t.exitButton = iconButton("exitButton", Tool::Exit, "Exit|", "Salir del programa");
    // Hidden inside the bar; the exam tools' controller shows their scheme on it.
    t.variantButton = makeButton(t.fileToolbar, "variantButton", "C", sq);
    // It was never added to the row, so it takes no room there and no layout positions it. The
    // explicit hide() also keeps it hidden when the bar itself is shown.
    t.variantButton->hide();

    t.markupToolbar = makeBar(parent, "markupToolbar", 32, "Barra de marcas");
    auto *bar2 = static_cast<QHBoxLayout *>(t.markupToolbar->layout());
    // Unlike add1, this one creates the button as well as appending it, and it leaves the frame
    // visible.
    auto add2 = [&](const QString &name, const QString &caption, QSize size,
                    const QString &hint = {}, const QString &spoken = {}) {
        QToolButton *b = makeButton(t.markupToolbar, name, caption, size, hint, spoken);
        b->setAutoRaise(false);
        bar2->addWidget(b);
        return b;
    };
    t.displayMathButton = add2("displayMathButton", "$$", sq, {}, "Matemática en despliegue");
    t.inlineMathButton = add2("inlineMathButton", "$", sq,
                              "\\newcommand{\\mate}[1]{$\\displaystyle #1 $} (Dé click derecho "
                              "para insertar este código)",
                              "Matemática en el texto");
    t.mboxButton = add2("mboxButton", "T", sq, "Texto", "Texto dentro de mbox");
    t.sizedParenthesesButton =
        add2("sizedParenthesesButton", "(..)", QSize(30, 25), {}, "Paréntesis ajustables");
    t.sizedBracketsButton =
        add2("sizedBracketsButton", "[..]", QSize(30, 25), {}, "Corchetes ajustables");
    t.sizedBracesButton = add2("sizedBracesButton", "{..}", QSize(30, 25), {}, "Llaves ajustables");
    t.bracesButton = add2("bracesButton", "{}", sq, {}, "Llaves");
    t.bulletsButton = add2("bulletsButton", "Viñeta", QSize(41, 25), {}, "Viñetas");
    t.commandListButton = add2("commandListButton", "\\", QSize(26, 25), {}, "Lista de comandos");
    t.boldButton =
        add2("boldButton", "N", QSize(22, 25), "Deja en negrita el texto seleccionado", "Negrita");
    t.boldButton->setFont(ui::boldOf(t.boldButton->font()));
    t.alignLeftButton = add2("alignLeftButton", {}, QSize(27, 28), "Justificar a la izquierda",
                             "Justificar a la izquierda");
    t.alignLeftButton->setIcon(icons::tool(Tool::AlignLeft));
    t.centerButton = add2("centerButton", {}, QSize(27, 28), "Centrar", "Centrar");
    t.centerButton->setIcon(icons::tool(Tool::AlignCenter));
    t.alignRightButton = add2("alignRightButton", {}, QSize(27, 28), "Justificar a la derecha",
                              "Justificar a la derecha");
    t.alignRightButton->setIcon(icons::tool(Tool::AlignRight));

    t.sizeBox = new QComboBox(t.markupToolbar);
    t.sizeBox->setObjectName(QStringLiteral("sizeBox"));
    t.sizeBox->setFixedWidth(100);
    // Its width is fixed: its size hint need not measure every entry, as it would by default.
    t.sizeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    t.sizeBox->setFocusPolicy(Qt::NoFocus);
    t.sizeBox->addItems({"\\tiny", "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                         "\\large", "\\Large", "\\LARGE", "\\huge", "\\Huge"});
    t.sizeBox->setPlaceholderText(QStringLiteral("Tamaño"));
    // Filling an empty combo box that has no placeholder yet selects its first entry, so the
    // selection is cleared after the entries are added; at -1 the box shows the placeholder
    // instead of "\tiny".
    t.sizeBox->setCurrentIndex(-1);
    t.sizeBox->setAccessibleName(QStringLiteral("Tamaño"));
    bar2->addWidget(t.sizeBox);
    t.typeStyleBox = new QComboBox(t.markupToolbar);
    t.typeStyleBox->setObjectName(QStringLiteral("typeStyleBox"));
    t.typeStyleBox->setFixedWidth(145);
    t.typeStyleBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    t.typeStyleBox->setFocusPolicy(Qt::NoFocus);
    // Each filled entry is a command followed by a TeX comment describing it, so the entry's text
    // is more than the command alone. The last two entries are empty, so a choice can also yield
    // an empty text.
    t.typeStyleBox->addItems({"\\rm           % Romano\t ",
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
    t.typeStyleBox->setPlaceholderText(QStringLiteral("Tipo"));
    t.typeStyleBox->setCurrentIndex(-1);
    t.typeStyleBox->setAccessibleName(QStringLiteral("Tipo de letra"));
    bar2->addWidget(t.typeStyleBox);
    bar2->addStretch(1);

    t.symbolColumn = new QFrame(parent);
    t.symbolColumn->setObjectName(QStringLiteral("symbolColumn"));
    t.symbolColumn->setFixedWidth(25);
    t.symbolColumn->setAccessibleName(QStringLiteral("Símbolos matemáticos"));
    // The numbers in the table must lie between 4 and 26: n - 4 indexes the 23 places of t.symbols
    // without a check, 4 going to place 0 and 26 to place 22.
    for (const palette::Symbol &s : palette::symbolColumn) {
        const int n = s.number;
        // The tall buttons stand one per row; the small ones are laid out by layOutSmallSymbols.
        const QSize size = n <= 10 ? QSize(25, n == 10 ? 22 : 20) : QSize(12, 12);
        const QString name = QString::fromUtf16(s.spokenName);
        QToolButton *b =
            makeButton(t.symbolColumn, QStringLiteral("symbolButton%1").arg(n), {}, size, {}, name);
        b->setToolTip(name); // the picture alone is hard to tell at 12 pixels
        b->setIcon(icons::symbol(n, size));
        // Leaves one pixel free on each side: 23 by 18 in a button of 25 by 20, 10 by 10 in a
        // small one.
        b->setIconSize(size - QSize(2, 2));
        // Tall buttons start 24 pixels apart: number 4 at 0, number 10 at 144, ending at 166 with
        // its height of 22. Of the small ones only 11 is placed here; 12 to 26 stay at the
        // column's corner until layOutSmallSymbols runs.
        if (n <= 10)
            b->move(0, (n - 4) * 24);
        else if (n == 11)
            b->move(0, 176);
        const QString text = QString::fromUtf16(s.text);
        // The callback and the text are captured by copy, because clicks arrive long after this
        // function has returned. Whatever the callback itself refers to must outlive the buttons.
        QObject::connect(b, &QToolButton::clicked, b, [insert, text] { insert(text); });
        t.symbols[n - 4] = b;
    }
    return t;
}

// Needs the struct filled by buildToolbars, since the pointers are used without a null check. The
// struct is const, but the buttons it points to are moved.
void layOutSmallSymbols(const Toolbars &t)
{
    // Two columns, eight rows, 14 pixels apart from 176.
    for (int n = 11; n <= 26; ++n) {
        // Integer division puts two numbers on each row: 11 and 12 on row 0, 25 and 26 on row 7.
        const int rowIndex = (n - 11) / 2;
        // Odd numbers go left and even ones right, where 13 + 12 just fills the column's width of
        // 25. Number 14 is on row 1, so it lands at x 13, y 190.
        t.symbols[n - 4]->setGeometry((n % 2 == 1) ? 0 : 13, 176 + 14 * rowIndex, 12, 12);
    }
}
