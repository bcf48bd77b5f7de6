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
    setObjectName(QStringLiteral("Panel1"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Editar comandos"));

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Panel2"));
    auto *h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    auto button = [strip](const QString &caption) {
        auto *b = new QPushButton(caption, strip);
        b->setObjectName(caption);
        b->setAccessibleName(caption);
        return b;
    };
    Salvar = button(QStringLiteral("Salvar"));
    Salir = button(QStringLiteral("Salir"));
    Salir->setAccessibleName(QStringLiteral("Cerrar el panel")); // not the program's "Salir"
    h->addWidget(Salvar);
    h->addWidget(Salir);
    h->addStretch(1);

    ec = new QPlainTextEdit(this);
    ec->setObjectName(QStringLiteral("ec"));
    ec->setLineWrapMode(QPlainTextEdit::NoWrap);
    ec->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ec->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ec->setAccessibleName(QStringLiteral("Comandos"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(strip);
    v->addWidget(ec, 1);

    connect(Salvar, &QPushButton::clicked, this, &CommandListPanel::saveRequested);
    connect(Salir, &QPushButton::clicked, this, &CommandListPanel::SalirClick);
    hide();
}

void CommandListPanel::setCommands(const QStringList &commands)
{
    ec->setPlainText(commands.join(u'\n'));
}

QStringList CommandListPanel::commands() const
{
    return memoLines(Editor::text(ec->document()));
}

} // namespace completion
