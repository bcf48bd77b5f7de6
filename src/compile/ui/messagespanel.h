#pragma once
// The "Mensajes" panel under the editor: the messages of the last compile, the errors first
// with the follow-ons of each under it, then the warnings and (when its check box asks for
// them) the box notes; each entry shows its kind, file, line, the Spanish explanation and
// TeX's own message. Enter or a double-click on an entry asks to go to its place.

#include "compile/logparser.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace compile {

class MessagesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MessagesPanel(QWidget *parent = nullptr);

    // Lists the report's messages of the log of rootFile; box notes only when showBoxNotes.
    void showReport(const LogReport &report, const QString &rootFile, bool showBoxNotes);
    void clearList();
    QTreeWidget *list() const { return m_list; }
    QCheckBox *boxNotesCheck() const { return m_boxNotes; }

    // The full path and line an entry stands for.
    static QString pathOf(const QTreeWidgetItem *item);
    static int lineOf(const QTreeWidgetItem *item);

signals:
    // An entry was chosen: its file (a full path) and line (0 when the log gives none).
    void goTo(const QString &path, int line);
    void boxNotesToggled(bool on);
    void closeRequested();
    void leaveRequested(); // Escape in the list: the keyboard back to the editor

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QLabel *m_title;
    QTreeWidget *m_list;
    QCheckBox *m_boxNotes;
};

} // namespace compile
