#pragma once
// The status bar's text. A plain label would ask the status bar to lay itself out again at
// every change, which costs more than the key press that caused it; this one only repaints.
// To a screen reader it is a label whose name is its text, and it announces every change.

#include <QWidget>

class StatusText : public QWidget
{
    Q_OBJECT
public:
    explicit StatusText(QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};
