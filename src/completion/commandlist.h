#pragma once
// The command lists: one command per line, without the backslash. A list is kept sorted
// alphabetically without regard to case (ties in code order), the order the completion
// pop-up shows; only the personal list is ever written.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace completion {

// The three lists in the data folder.
enum class ListKind { Personal, LaTeX, TeX };
QString listFileName(ListKind kind);    // "cmd.txt", "clatex.txt", "ctex.txt"
QString listDescription(ListKind kind); // "personales", "LaTeX", "TeX", as the messages say it

// The entries of one list as spans of a single text: a list of 100,000 commands is one
// string and an array of positions, not 100,000 string objects. The completion pop-up shows
// it through a model that makes a string only for the rows it paints.
class CommandList
{
public:
    CommandList() = default;
    // The entries of a list file's text (lines ended by '\n'), in the file's order: an empty
    // line is an empty entry; the text ends at a NUL character; a final line end opens no
    // further entry.
    static CommandList parse(QString text);
    static CommandList fromEntries(const QStringList &entries);

    qsizetype size() const { return m_spans.size(); }
    bool isEmpty() const { return m_spans.isEmpty(); }
    // Valid until the list is next changed.
    QStringView at(qsizetype row) const
    {
        return QStringView(m_text).sliced(m_spans[row].start, m_spans[row].length);
    }
    QStringList entries() const;

    // Puts the entries in the list's order: alphabetically without regard to case, ties in
    // code order, equal entries as they came. A list already in order (as every list the
    // program saves is) is only read through once.
    void sort();
    // Where an entry goes in the sorted list: after every entry that sorts before it or equal.
    qsizetype insertionRow(QStringView entry) const;
    // The row of an entry equal to text without regard to case, or -1. The list must be sorted.
    qsizetype findIgnoringCase(QStringView text) const;
    // The rows [first, end) of the entries that begin with prefix without regard to case:
    // they stand together in the sorted list, found by two binary searches. The list must
    // be sorted; an empty prefix gives the whole list.
    struct Range
    {
        qsizetype first = 0, end = 0;
        qsizetype size() const { return end - first; }
    };
    Range prefixRange(QStringView prefix) const;
    void insert(qsizetype row, const QString &entry);
    void removeAt(qsizetype row) { m_spans.removeAt(row); }

    // The file's text: every entry followed by a line end, the last one included.
    QString fileText() const;

private:
    struct Span
    {
        qsizetype start, length;
    };
    QString m_text; // every entry's characters, and those of entries since removed
    QList<Span> m_spans;
};

struct LoadResult
{
    bool ok = false;
    bool missing = false; // the file does not exist (ok is false too)
    CommandList commands; // sorted alphabetically without regard to case
    QString error;        // the reason, when !ok
};

// The entries of a list's text as CommandList::parse reads them.
QStringList parseCommands(const QString &text);
// Sorts alphabetically without regard to case, ties in code order.
void sortCommands(QStringList &commands);
LoadResult loadCommandFile(const QString &path);

// The file's text: every entry followed by a line end, the last one included.
QString commandFileText(const QStringList &commands);
// Writes the list in the program's data-file format (Windows-1252, CR LF; UTF-8 when an
// entry holds a character Windows-1252 lacks), atomically. Empty on success, else the reason.
QString saveCommandFile(const QString &path, const CommandList &commands);
QString saveCommandFile(const QString &path, const QStringList &commands);

// A command as the user types it, without its one leading backslash ("\\newline" keeps one).
QString withoutLeadingBackslash(const QString &command);

// The lines of the list editor's memo: each line one entry, empty lines included, but not
// the empty remainder after a final line break (nor the single line of an empty memo).
QStringList memoLines(const QString &memoText);

// Typing aids: the closer that typing an opening bracket adds ("}" for "{", "]" for "[",
// ")" for "("), or an empty string for any other text.
QString closingBracket(const QString &typed);
// The TeX sequence a function key inserts (F1..F8 and F11, Qt key codes), or an empty string.
QString functionKeyText(int qtKey);

// Copies the lists the program comes with into dataFolder where a file is missing, never
// over a file of the user's. The copies are written side by side on threads of their own,
// each waiting for its disk sync, while the window goes on starting: what the program
// comes with is at hand at once (bytesCopied), and anything else that reads or writes a
// list file waits for finish() first. The copies are done when finish() returns, or when
// the object goes.
class ListCopies
{
public:
    explicit ListCopies(const QString &dataFolder);
    ~ListCopies();
    ListCopies(const ListCopies &) = delete;
    ListCopies &operator=(const ListCopies &) = delete;

    // The bytes being copied into the list's file; empty when it is not copied (its file was
    // there, or what the program comes with could not be read).
    QByteArray bytesCopied(ListKind kind) const;
    // Waits for every copy. Returns the reasons of the copies that failed, once.
    QStringList finish();

private:
    struct Copy;
    std::vector<Copy> m_copies;
    QStringList m_failures;
};

} // namespace completion
