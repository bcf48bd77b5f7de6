#pragma once
// The edit journal of one open document: every change of its text since its backup copy was
// last written, appended as it happens, so that a crash between two backup copies loses at
// most the last moments of typing. A journal lies beside the backup copy ("<copy>.diario").
//
// The file is a sequence of records, each "ZD", the payload's length (4 bytes, little
// endian), its CRC-32 (4 bytes) and the payload. The first record says what the journal
// started from (the backup copy or the document's file, with the CRC-32 and size of the bytes
// it held then, so a journal left beside a copy written after it is known as stale); each
// later one is a change: the
// position, the number of characters removed there and the text inserted (UTF-8). Positions
// and lengths count UTF-16 units, as the editor's document does. On reading, the first record
// that is cut short or fails its check ends the journal: what follows it cannot be trusted.
// Qt Core only.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace documents {

inline const QString journalSuffix = QStringLiteral(".diario");
QString journalPath(const QString &backup);

enum class JournalBase : char { Backup = 'B', File = 'F' };

struct JournalChange
{
    qint64 position = 0;
    qint64 removed = 0;
    QString inserted;
    bool operator==(const JournalChange &) const = default;
};

quint32 crc32(const QByteArray &bytes);

struct JournalStart
{
    JournalBase base = JournalBase::Backup;
    quint32 crc = 0; // of the base's bytes when the journal started
    qint64 size = 0;
    bool operator==(const JournalStart &) const = default;
    // The bytes are the ones this journal started from.
    bool matches(const QByteArray &bytes) const;
};
JournalStart journalStartOf(JournalBase base, const QByteArray &bytes);
QByteArray encodeJournalStart(const JournalStart &start);
QByteArray encodeJournalChange(const JournalChange &change);

struct JournalContents
{
    bool valid = false; // the first record is a start record that passed its check
    JournalStart start;
    QList<JournalChange> changes;
    bool cut = false; // bytes after the last good record were dropped (torn or corrupt)
};
JournalContents decodeJournal(const QByteArray &bytes);

// The text after the changes, in their order, over text. A change that does not fit the text
// (a position past its end) stops the replay there: nothing after it applies.
QString replayJournal(QString text, const QList<JournalChange> &changes);

} // namespace documents
