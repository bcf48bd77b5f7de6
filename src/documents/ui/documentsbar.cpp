/*
 * Builds the bar's widgets and copies the controller's names, current entry and flag letters into
 * them, touching only what differs. A pick travels the other way, from the combo box out through
 * documentPicked.
 */
#include "documents/ui/documentsbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

DocumentsBar::DocumentsBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("documentsBar"));
    setFixedHeight(32);
    setAccessibleName(QStringLiteral("Archivos abiertos"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("documentList"));
    m_list->setMinimumWidth(300);
    m_list->setAccessibleName(QStringLiteral("Archivos abiertos"));
    const QString close = QStringLiteral("<Cerrar este archivo");
    m_close = new QPushButton(close, this);
    m_close->setObjectName(QStringLiteral("closeDocumentButton"));
    m_close->setAccessibleName(close);
    m_flags = new QLineEdit(this);
    m_flags->setObjectName(QStringLiteral("documentFlags"));
    // Left out of the layout as well, so the field takes no room in the row and only stores the
    // letters.
    m_flags->hide();
    row->addWidget(m_list);
    row->addWidget(m_close);
    row->addStretch(1);
    hide();
    // Only a pick by the user counts; the program sets the list with signals blocked.
    connect(m_list, &QComboBox::activated, this, &DocumentsBar::documentPicked);
}

void DocumentsBar::setDocuments(const QStringList &names, int current)
{
    {
        const QSignalBlocker block(m_list);
        // A close from three names to two refills the list; a Save As that keeps the count
        // rewrites just the row whose name changed.
        if (m_list->count() != names.size()) {
            m_list->clear();
            m_list->addItems(names);
        } else {
            for (int i = 0; i < m_list->count(); ++i) {
                if (m_list->itemText(i) != names[i])
                    m_list->setItemText(i, names[i]);
            }
        }
    }
    // Needed after a refill, since Qt selects row 0 when items enter an empty combo box, even
    // where current is -1.
    setCurrent(current);
}

void DocumentsBar::setCurrent(int current)
{
    const QSignalBlocker block(m_list);
    if (m_list->currentIndex() != current)
        m_list->setCurrentIndex(current);
}

void DocumentsBar::setFlags(const QString &flags)
{
    if (m_flags->text() != flags)
        m_flags->setText(flags);
}
