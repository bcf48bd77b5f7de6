/*
 * Gives a test its own home and data folders through the environment, and turns an editor's caret
 * or selection into marks in its text and back. TestHome keeps the former values and restores them
 * when destroyed, so it must outlive the code that reads those variables.
 */
#include "support/testenv.h"

#include <QDir>

TestHome::TestHome() : m_oldHome(qgetenv("HOME")), m_oldData(qgetenv("XDG_DATA_HOME"))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toLocal8Bit());
}

TestHome::~TestHome()
{
    qputenv("HOME", m_oldHome);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QString withCaret(const QPlainTextEdit *editor)
{
    const QTextCursor c = editor->textCursor();
    QString text = editor->toPlainText();
    if (c.hasSelection()) {
        // The later mark goes in first, so the start offset still fits the text.
        text.insert(c.selectionEnd(), u'⟩');
        text.insert(c.selectionStart(), u'⟨');
    } else {
        text.insert(c.position(), u'|');
    }
    return text;
}

void setWithCaret(QPlainTextEdit *editor, const QString &marked)
{
    QString text = marked;
    const qsizetype open = text.indexOf(u'⟨');
    const qsizetype close = text.indexOf(u'⟩');
    qsizetype anchor = -1, position = -1;
    if (open >= 0 && close > open) {
        text.remove(close, 1);
        text.remove(open, 1);
        anchor = open;
        // "x⟨sel⟩y" has its marks at 1 and 5; without them the selection runs from 1 to 4.
        position = close - 1;
    } else {
        position = anchor = text.indexOf(u'|');
        if (position >= 0)
            text.remove(position, 1);
        else
            position = anchor = text.size();
    }
    editor->setPlainText(text);
    QTextCursor c = editor->textCursor();
    c.setPosition(int(anchor));
    c.setPosition(int(position), QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}
