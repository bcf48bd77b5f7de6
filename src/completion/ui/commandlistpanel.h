#pragma once
// The command-list editor, a panel laid over the editor: a strip with "Salvar" and "Salir"
// above a memo that holds one command per line. It is not modal.

#include <QFrame>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace completion {

class CommandListPanel : public QFrame
{
    Q_OBJECT
public:
    explicit CommandListPanel(QWidget *parent = nullptr);

    // Fills the memo with the entries, one a line, replacing whatever it held.
    void setCommands(const QStringList &commands);
    // The memo's lines as entries (see memoLines).
    QStringList commands() const;

    // "Salir": hides the panel; edits not saved are overwritten at the next opening.
    void SalirClick() { hide(); }

    QPlainTextEdit *ec = nullptr;
    QPushButton *Salvar = nullptr, *Salir = nullptr;

signals:
    void saveRequested(); // "Salvar" was clicked
};

} // namespace completion
