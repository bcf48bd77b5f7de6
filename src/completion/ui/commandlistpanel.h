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
    // Shows the panel over its siblings with the entries in the memo, which takes the focus;
    // edits not saved since the last opening are dropped.
    void open(const QStringList &commands);

signals:
    // "Salvar" was clicked: the memo's lines as entries, as the user left them.
    void commandsSaved(const QStringList &commands);
    // "Salir" was clicked.
    void closeRequested();

private:
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_saveButton = nullptr, *m_closeButton = nullptr;
};

} // namespace completion
