/*
 * Shows a parsed report as a tree and turns what the user does there into signals, leaving the
 * acting to whoever listens. showReport rebuilds the tree from scratch, each entry carrying its
 * resolved path and line as item data, and an activated entry is read back through pathOf and
 * lineOf for goTo. The panel keeps no copy of the report, so a change of the box notes check box
 * only emits a signal, and the list changes when showReport is called again.
 */
#include "compile/ui/messagespanel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace compile {

namespace {

// Starts above Qt::UserRole, clear of the roles Qt itself uses for display.
enum Role { PathRole = Qt::UserRole + 1, LineRole };

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::BoxNote:
        return QStringLiteral("Nota");
    }
    return {};
}

// Only 1 takes the singular, so 0 gives "0 errores". The words are decoded as UTF-8.
QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Builds the item and, by recursion, its follow-ons as children. The caller owns the returned item
// until it puts it in a tree.
QTreeWidgetItem *entry(const LogMessage &m, const QString &rootFile)
{
    // A message the log names no file for belongs to the root.
    const QString path = m.file.isEmpty() ? rootFile : resolveLogFile(rootFile, m.file);
    // The column keeps the log's own spelling, less a leading "./" ("./cap/uno.tex" shows as
    // "cap/uno.tex"), while the item data holds the resolved path.
    QString shown = m.file.isEmpty() ? QFileInfo(rootFile).fileName() : m.file;
    if (shown.startsWith(QStringLiteral("./")))
        shown = shown.mid(2);
    auto *item = new QTreeWidgetItem({kindName(m.kind), QDir::toNativeSeparators(shown),
                                      m.line > 0 ? QString::number(m.line) : QString(),
                                      m.explanation, m.text});
    // Both values sit on column 0, where pathOf and lineOf look whichever column was activated.
    item->setData(0, PathRole, path);
    item->setData(0, LineRole, m.line);
    item->setToolTip(4, m.text);
    item->setToolTip(3, m.explanation);
    for (const LogMessage &f : m.followOns)
        item->addChild(entry(f, rootFile));
    return item;
}

} // namespace

MessagesPanel::MessagesPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("messagesPanel"));
    setWindowTitle(QStringLiteral("Mensajes"));
    setAccessibleName(QStringLiteral("Mensajes"));

    m_title = new QLabel(QStringLiteral("Mensajes"), this);
    m_title->setObjectName(QStringLiteral("messagesTitle"));
    m_boxNotes = new QCheckBox(QStringLiteral("Mostrar las notas de cajas"), this);
    m_boxNotes->setObjectName(QStringLiteral("boxNotesCheck"));
    m_boxNotes->setAccessibleName(QStringLiteral("Mostrar las notas de cajas"));
    // Reached by Tab only, so a click on it does not take the keyboard from the list or the
    // editor.
    m_boxNotes->setFocusPolicy(Qt::TabFocus);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeMessagesButton"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Cerrar los mensajes"));
    close->setAccessibleName(QStringLiteral("Cerrar los mensajes"));
    close->setAutoRaise(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("messageList"));
    m_list->setAccessibleName(QStringLiteral("Mensajes"));
    m_list->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Archivo"),
                             QStringLiteral("Línea"), QStringLiteral("Explicación"),
                             QStringLiteral("Mensaje de TeX")});
    m_list->setRootIsDecorated(true);
    // Lets the view skip measuring every row, which holds only while all rows are equally high.
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // A double-click already activates the entry; it should not fold its follow-ons as well.
    m_list->setExpandsOnDoubleClick(false);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 2, 0);
    top->addWidget(m_title, 1);
    top->addWidget(m_boxNotes);
    top->addWidget(close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(m_list, 1);

    // The filter sees the list's keys before the list does, which is how Escape is caught.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { emit goTo(pathOf(item), lineOf(item)); });
    connect(m_boxNotes, &QCheckBox::toggled, this, &MessagesPanel::boxNotesToggled);
    connect(close, &QToolButton::clicked, this, &MessagesPanel::closeRequested);
}

void MessagesPanel::showReport(const LogReport &report, const QString &rootFile, bool showBoxNotes)
{
    {
        // Setting the box from code would otherwise emit boxNotesToggled and ask for a refill in
        // the middle of this one.
        const QSignalBlocker quiet(m_boxNotes);
        m_boxNotes->setChecked(showBoxNotes);
    }
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    // Only top-level messages are filtered; follow-ons come along with their parent.
    for (const LogMessage &m : report.messages)
        if (m.kind != MessageKind::BoxNote || showBoxNotes)
            items.append(entry(m, rootFile));
    m_list->addTopLevelItems(items);
    // Has to follow the insertion, as it acts on items already in the tree.
    m_list->expandAll();
    for (int c = 0; c < 3; ++c)
        m_list->resizeColumnToContents(c);
    m_list->setColumnWidth(3, qMax(m_list->columnWidth(3), 320));
    // Gives Enter an entry to act on as soon as the list gets the keyboard.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());

    // Counts come from the report, so hidden box notes still show in the title, as in "Mensajes: 1
    // error, 0 avisos, 3 notas de cajas".
    QStringList counts{plural(report.errors, "error", "errores"),
                       plural(report.warnings, "aviso", "avisos")};
    if (report.boxNotes > 0)
        counts << plural(report.boxNotes, "nota de caja", "notas de cajas");
    m_title->setText(QStringLiteral("Mensajes: %1").arg(counts.join(QStringLiteral(", "))));
    QWidget::show();
}

// Leaves visibility and the check box alone; hiding is up to the caller.
void MessagesPanel::clearList()
{
    m_list->clear();
    m_title->setText(QStringLiteral("Mensajes"));
}

bool MessagesPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_list && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        emit leaveRequested();
        // Swallows the key, so the list does not handle Escape too.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

QString MessagesPanel::pathOf(const QTreeWidgetItem *item)
{
    // A null item gives an empty path, which the controller's goTo ignores.
    return item ? item->data(0, PathRole).toString() : QString();
}

int MessagesPanel::lineOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, LineRole).toInt() : 0;
}

} // namespace compile
