/*
 * Builds the search panel's controls in code and turns clicks and the Enter key into signals that
 * carry the fields' text, so the searching happens in whoever is connected. State travels the
 * other way through the show methods, which set the boxes without emitting anything. The panel
 * keeps its own copy of the options so that each change is sent as a complete set. The mouse
 * handlers share a drag flag and a grab point between press, move and release, and a drop outside
 * the parent turns the panel into a window of its own.
 */
#include "search/ui/searchpanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

SearchPanel::SearchPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("searchPanel"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Buscar y reemplazar"));
    auto *g = new QVBoxLayout(this);
    g->setSpacing(3);
    auto field = [&](const QString &label, const QString &name) {
        auto *l = new QLabel(label, this);
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setAccessibleName(label);
        l->setBuddy(e);
        g->addWidget(l);
        g->addWidget(e);
        // The panel filters both fields' events, which is how eventFilter sees their Enter and
        // Escape.
        e->installEventFilter(this);
        return e;
    };
    m_findField = field(QStringLiteral("Buscar"), QStringLiteral("findField"));
    m_replaceField = field(QStringLiteral("Reemplazar con"), QStringLiteral("replaceField"));
    auto push = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        return b;
    };
    m_findNextButton = push("findNextButton", QStringLiteral("Buscar Próx."));
    m_replaceButton = push("replaceButton", QStringLiteral("Reemplazar"));
    m_replaceAllButton = push("replaceAllButton", QStringLiteral("Todas"));
    m_closeButton = push("closeButton", QStringLiteral("Salir"));
    // Replaces the name push() took from the caption, so assistive tools announce what the button
    // does.
    m_closeButton->setAccessibleName(QStringLiteral("Cerrar el panel"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_findNextButton, m_replaceButton, m_replaceAllButton, m_closeButton})
        buttons->addWidget(b);
    g->addLayout(buttons);
    auto check = [&](const char *name, const QString &caption, bool on) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setAccessibleName(caption);
        c->setChecked(on);
        return c;
    };
    m_exchangeBox = check("exchangeBox", QStringLiteral("Intercambiar"), false);
    m_caseSensitiveBox = check("caseSensitiveBox", QStringLiteral("Mayúsculas y minúsculas"),
                               m_options.caseSensitive);
    m_regularExpressionBox = check("regularExpressionBox", QStringLiteral("Expresión regular"),
                                   m_options.regularExpression);
    m_selectionOnlyBox =
        check("selectionOnlyBox", QStringLiteral("Trabajar con texto seleccionado"), false);
    m_selectionOnlyBox->hide();
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_exchangeBox);
    boxes->addWidget(m_caseSensitiveBox);
    g->addLayout(boxes);
    g->addWidget(m_regularExpressionBox);
    g->addWidget(m_selectionOnlyBox);
    setMinimumSize(g->minimumSize());
    resize(281, 185);
    hide();

    connect(m_findNextButton, &QPushButton::clicked, this, &SearchPanel::requestFindNext);
    connect(m_replaceButton, &QPushButton::clicked, this,
            [this] { emit replaceRequested(m_replaceField->text()); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, &SearchPanel::requestReplaceAll);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    // The boxes are wired through clicked, which setChecked does not emit; with toggled, each show
    // method would send its state back as if the user had changed it.
    connect(m_exchangeBox, &QCheckBox::clicked, this, &SearchPanel::exchangingToggled);
    connect(m_caseSensitiveBox, &QCheckBox::clicked, this, [this](bool on) {
        m_options.caseSensitive = on;
        emit optionsChanged(m_options);
    });
    connect(m_regularExpressionBox, &QCheckBox::clicked, this, [this](bool on) {
        m_options.regularExpression = on;
        emit optionsChanged(m_options);
    });
    connect(m_selectionOnlyBox, &QCheckBox::clicked, this, &SearchPanel::selectionOnlyToggled);
}

void SearchPanel::open(const QString &selection)
{
    // With nothing selected, the text of the previous search stays in the field.
    if (!selection.isEmpty())
        m_findField->setText(selection);
    show();
    raise();
    // Once floated, the panel needs its window activated before the field can receive keys.
    if (isWindow())
        activateWindow();
    if (m_findField->isEnabled())
        m_findField->setFocus();
}

void SearchPanel::showOptions(const search::Options &options)
{
    // The copy keeps the option that is not clicked: with caseSensitive true and regularExpression
    // false, ticking the expression box emits true for both.
    m_options = options;
    m_caseSensitiveBox->setChecked(options.caseSensitive);
    m_regularExpressionBox->setChecked(options.regularExpression);
}

void SearchPanel::showExchanging(bool on)
{
    m_exchangeBox->setChecked(on);
    m_findNextButton->setVisible(!on);
    m_replaceButton->setVisible(!on);
}

void SearchPanel::showSelectionOnly(bool on)
{
    m_selectionOnlyBox->setChecked(on);
}

void SearchPanel::requestFindNext()
{
    emit findNextRequested(m_findField->text());
}

void SearchPanel::requestReplaceAll()
{
    // Both texts are read before the signal, because directly connected slots run inside the emit;
    // writing them back leaves the fields as they were when the request was made.
    const QString a = m_findField->text(), b = m_replaceField->text();
    emit replaceAllRequested(a, b);
    m_findField->setText(a);
    m_replaceField->setText(b);
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyRelease) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // A key held down repeats its press and release; only the one release of the key
        // itself counts, so holding Enter moves on or finds once.
        const bool enter =
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->isAutoRepeat();
        // Enter in the text to find goes on to the replacement; in the replacement it finds.
        if (enter && watched == m_findField) {
            if (m_replaceField->isEnabled())
                m_replaceField->setFocus();
        } else if (enter && watched == m_replaceField) {
            // While exchanging the button is hidden, so focus stays in the field, but the search
            // is still requested.
            if (m_findNextButton->isVisible() && m_findNextButton->isEnabled())
                m_findNextButton->setFocus();
            requestFindNext();
        }
    } else if (e->type() == QEvent::KeyPress && watched == m_findField) { // Escape closes
        if (static_cast<QKeyEvent *>(e)->text() == QChar(27))
            hide();
    }
    // Handled keys are passed on too, so the fields keep their normal editing behaviour.
    return QFrame::eventFilter(watched, e);
}

void SearchPanel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && !isWindow()) {
        m_dragging = true;
        m_grab = e->position().toPoint();
    }
    QFrame::mousePressEvent(e);
}

void SearchPanel::mouseMoveEvent(QMouseEvent *e)
{
    // Keeps the grabbed point under the pointer: a panel at (100, 50) grabbed at (10, 5), with the
    // pointer now at (30, 15) inside it, goes to (130, 65) - (10, 5) = (120, 60).
    if (m_dragging)
        move(mapToParent(e->position().toPoint()) - m_grab);
    QFrame::mouseMoveEvent(e);
}

void SearchPanel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        // Dropped where the window is not, it floats there in a window of its own.
        QWidget *client = parentWidget();
        const QPoint global = e->globalPosition().toPoint();
        // The pointer decides, not the frame: a panel hanging over the edge stays inside the
        // parent if the button is released within it.
        if (client && !client->rect().contains(client->mapFromGlobal(global)))
            floatAt(global - m_grab);
    } else if (e->button() != Qt::LeftButton) {
        // The top left corner lands on the release point: from (100, 50), a release at (20, 10)
        // moves the panel to (120, 60).
        const QPoint p = e->position().toPoint();
        move(x() + p.x(), y() + p.y());
    }
    QFrame::mouseReleaseEvent(e);
}

void SearchPanel::floatAt(const QPoint &globalTopLeft)
{
    // A tool window stays above the main window and goes with it; it keeps its controls.
    const bool shown = isVisible();
    // Changing the flags hides the widget, so its visibility is read beforehand and restored at
    // the end. The move comes after, when the position counts in screen coordinates rather than
    // the parent's.
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Buscar y reemplazar"));
    move(globalTopLeft);
    if (shown)
        show();
}
