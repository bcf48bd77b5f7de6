#pragma once
// A private home and data folder for one test, and small helpers for editor assertions.

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <memory>

class TestHome
{
public:
    // Points HOME and XDG_DATA_HOME at a new temporary folder until destroyed.
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data/Zembra"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldData;
};

// The editor's text with "|" at the caret, or "⟨" and "⟩" around the selection.
QString withCaret(const QPlainTextEdit *editor);
// Puts text in the editor with the caret where "|" stands (removed), or the selection
// between "⟨" and "⟩" (removed).
void setWithCaret(QPlainTextEdit *editor, const QString &marked);
