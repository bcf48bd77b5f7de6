#pragma once
// The open-documents bar ("Barra # 3"): the list of open documents, "<Cerrar este archivo"
// and the hidden flag letters. It shows what the documents controller tells it and reports
// the user's pick; the program's own changes of the list never count as a pick.

#include <QFrame>

class QComboBox;
class QLineEdit;
class QPushButton;

class DocumentsBar : public QFrame
{
    Q_OBJECT
public:
    explicit DocumentsBar(QWidget *parent);

    // The names in their order and the entry shown (-1: none).
    void setDocuments(const QStringList &names, int current);
    void setCurrent(int current);
    // One letter per entry, "s" saved and "t" modified (the hidden field keeps them).
    void setFlags(const QString &flags);

signals:
    // The user picked the entry at index in the list.
    void documentPicked(int index);

private:
    QComboBox *m_list;
    QPushButton *m_close;
    QLineEdit *m_flags;
};
