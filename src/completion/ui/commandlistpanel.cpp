/*
 * Builds the list editor's widgets and turns a list into memo text and back. open() fills the memo
 * before showing it; a click on the save button sends the lines out through commandsSaved. Neither
 * button hides the panel or changes a list here: that is left to whoever receives the signals.
 */
#include "completion/ui/commandlistpanel.h"

#include "app/ui/editor.h"
#include "completion/commandlist.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace completion {

CommandListPanel::CommandListPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("commandListPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Editar comandos"));

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("commandListButtons"));
    auto *h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    auto button = [strip](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, strip);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        return b;
    };
    m_saveButton = button("saveCommandsButton", QStringLiteral("Salvar"));
    m_closeButton = button("closeCommandsButton", QStringLiteral("Salir"));
    m_closeButton->setAccessibleName(
        QStringLiteral("Cerrar el panel")); // not the program's "Salir"
    h->addWidget(m_saveButton);
    h->addWidget(m_closeButton);
    h->addStretch(1);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("commandsMemo"));
    // An entry wider than the memo scrolls sideways, so one visible row is still one entry.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setAccessibleName(QStringLiteral("Comandos"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(strip);
    v->addWidget(m_memo, 1);

    // The memo is read at the click, so the signal carries the text as it then stands.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { emit commandsSaved(commands()); });
    connect(m_closeButton, &QPushButton::clicked, this, &CommandListPanel::closeRequested);
    // A child not hidden explicitly would appear together with its parent.
    hide();
}

void CommandListPanel::setCommands(const QStringList &commands)
{
    // No line break follows the last entry: {"a", "b"} becomes "a\nb". A last entry that is empty
    // does not come back, since {"a", ""} becomes "a\n" and memoLines drops the remainder.
    m_memo->setPlainText(commands.join(u'\n'));
}

QStringList CommandListPanel::commands() const
{
    return memoLines(Editor::text(m_memo->document()));
}

void CommandListPanel::open(const QStringList &commands)
{
    setCommands(commands);
    show();
    // Showing a widget does not change its place among its siblings, so one raised earlier could
    // still cover it.
    raise();
    m_memo->setFocus();
}

} // namespace completion
