#include "search/ui/searchpanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

SearchPanel::SearchPanel(Host host, QWidget *parent) : QFrame(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("Panel6"));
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
        e->installEventFilter(this);
        return e;
    };
    Edit3 = field(QStringLiteral("Buscar"), QStringLiteral("Edit3"));
    Edit4 = field(QStringLiteral("Reemplazar con"), QStringLiteral("Edit4"));
    auto push = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        return b;
    };
    Button10 = push("Button10", QStringLiteral("Buscar Próx."));
    Button11 = push("Button11", QStringLiteral("Reemplazar"));
    todas = push("todas", QStringLiteral("Todas"));
    Button13 = push("Button13", QStringLiteral("Salir"));
    Button13->setAccessibleName(QStringLiteral("Cerrar el panel"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button10, Button11, todas, Button13})
        buttons->addWidget(b);
    g->addLayout(buttons);
    auto check = [&](const char *name, const QString &caption, bool on) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setAccessibleName(caption);
        c->setChecked(on);
        return c;
    };
    cb = check("cb", QStringLiteral("Intercambiar"), false);
    caseBox = check("mayusculas", QStringLiteral("Mayúsculas y minúsculas"), true);
    regexBox = check("expresion", QStringLiteral("Expresión regular"), false);
    ts = check("ts", QStringLiteral("Trabajar con texto seleccionado"), false);
    ts->hide();
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(cb);
    boxes->addWidget(caseBox);
    g->addLayout(boxes);
    g->addWidget(regexBox);
    g->addWidget(ts);
    setMinimumSize(g->minimumSize());
    resize(281, 185);
    hide();

    connect(Button10, &QPushButton::clicked, this, &SearchPanel::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &SearchPanel::Button11Click);
    connect(todas, &QPushButton::clicked, this, &SearchPanel::todasClick);
    connect(Button13, &QPushButton::clicked, this, &SearchPanel::Button13Click);
    connect(cb, &QCheckBox::clicked, this, &SearchPanel::cbClick);
    // Every change of the mode box's state, by a click or by the program, runs the mode.
    connect(ts, &QCheckBox::toggled, this, [this](bool on) { m_host.selectionOnly(on); });
}

search::Options SearchPanel::options() const
{
    return {caseBox->isChecked(), regexBox->isChecked()};
}

bool SearchPanel::exchanging() const
{
    return cb->isChecked();
}

void SearchPanel::open(const QString &selection)
{
    if (!selection.isEmpty())
        Edit3->setText(selection);
    show();
    raise();
    if (isWindow())
        activateWindow();
    if (Edit3->isEnabled())
        Edit3->setFocus();
}

void SearchPanel::Button10Click()
{
    searchText = Edit3->text();
    askFlag = 1;
    m_host.find(searchText, options());
}

void SearchPanel::Button11Click()
{
    m_host.replaceSelection(Edit4->text());
}

void SearchPanel::todasClick()
{
    const QString a = Edit3->text(), b = Edit4->text();
    m_host.replaceAll(a, b, exchanging(), options());
    Edit3->setText(a);
    Edit4->setText(b);
}

void SearchPanel::cbClick()
{
    Button10->setVisible(!cb->isChecked());
    Button11->setVisible(!cb->isChecked());
}

void SearchPanel::Button13Click()
{
    hide();
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyRelease) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == Edit3) { // Edit3KeyUp
            if (Edit4->isEnabled())
                Edit4->setFocus();
        } else if (enter && watched == Edit4) { // Edit4KeyUp
            if (Button10->isVisible() && Button10->isEnabled())
                Button10->setFocus();
            Button10Click();
        }
    } else if (e->type() == QEvent::KeyPress && watched == Edit3) { // Edit3KeyPress
        if (static_cast<QKeyEvent *>(e)->text() == QChar(27))
            hide();
    }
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
        if (client && !client->rect().contains(client->mapFromGlobal(global)))
            floatAt(global - m_grab);
    } else if (e->button() != Qt::LeftButton) { // Panel6MouseUp
        const QPoint p = e->position().toPoint();
        move(x() + p.x(), y() + p.y());
    }
    QFrame::mouseReleaseEvent(e);
}

void SearchPanel::floatAt(const QPoint &globalTopLeft)
{
    // A tool window stays above the main window and goes with it; it keeps its controls.
    const bool shown = isVisible();
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Buscar y reemplazar"));
    move(globalTopLeft);
    if (shown)
        show();
}
