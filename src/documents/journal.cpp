/*
 * Encodes an edit journal as framed records with checksums, reads such bytes back and applies the
 * changes to a text. Both encoders build a payload and pass it through one framing step, so
 * decodeJournal can check length and sum before it looks at the kind. Decoding wants one start
 * record and then changes, and keeps what it read before the first bad record. Whether given bytes
 * are the base the changes were made on is told by matches; replayJournal does not check it.
 */
#include "documents/journal.h"

#include <QtEndian>
#include <array>

namespace documents {

namespace {

constexpr char magic[2] = {'Z', 'D'};
constexpr qsizetype headerSize = 10; // magic, length, checksum
constexpr char startKind = 'S';
constexpr char changeKind = 'C';

QByteArray frame(const QByteArray &payload)
{
    QByteArray out;
    out.reserve(headerSize + payload.size());
    out.append(magic, 2);
    char number[4];
    qToLittleEndian<quint32>(quint32(payload.size()), number);
    out.append(number, 4);
    qToLittleEndian<quint32>(crc32(payload), number);
    out.append(number, 4);
    out.append(payload);
    return out;
}

void appendNumber(QByteArray &out, qint64 value)
{
    char number[8];
    qToLittleEndian<qint64>(value, number);
    out.append(number, 8);
}

qint64 numberAt(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<qint64>(bytes.constData() + at);
}

} // namespace

QString journalPath(const QString &backup)
{
    return backup + journalSuffix;
}

quint32 crc32(const QByteArray &bytes)
{
    // Built on the first call; the language makes a second thread arriving meanwhile wait for it.
    // Entry 128 shows the loop: seven shifts bring it to 1, and the eighth step gives 0xEDB88320.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool JournalStart::matches(const QByteArray &bytes) const
{
    return bytes.size() == size && crc32(bytes) == crc;
}

JournalStart journalStartOf(JournalBase base, const QByteArray &bytes)
{
    return {base, crc32(bytes), bytes.size()};
}

QByteArray encodeJournalStart(const JournalStart &start)
{
    QByteArray payload;
    payload.append(startKind);
    payload.append(char(start.base));
    char number[4];
    qToLittleEndian<quint32>(start.crc, number);
    payload.append(number, 4);
    // The payload is now 1 + 1 + 4 + 8 = 14 bytes, the exact size decodeJournal demands of a start
    // record.
    appendNumber(payload, start.size);
    return frame(payload);
}

QByteArray encodeJournalChange(const JournalChange &change)
{
    QByteArray payload;
    payload.append(changeKind);
    appendNumber(payload, change.position);
    appendNumber(payload, change.removed);
    payload.append(change.inserted.toUtf8());
    return frame(payload);
}

JournalContents decodeJournal(const QByteArray &bytes)
{
    JournalContents c;
    qsizetype at = 0;
    bool first = true;
    while (at < bytes.size()) {
        if (bytes.size() - at < headerSize || bytes[at] != magic[0] || bytes[at + 1] != magic[1]) {
            c.cut = true;
            break;
        }
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 2);
        const quint32 sum = qFromLittleEndian<quint32>(bytes.constData() + at + 6);
        // The header is known to fit here, so the subtraction cannot go below zero: with 30 bytes
        // left, a length up to 20 passes. Checking before mid matters, as mid would quietly return
        // a shorter payload.
        if (quint64(length) > quint64(bytes.size() - at - headerSize)) {
            c.cut = true;
            break;
        }
        const QByteArray payload = bytes.mid(at + headerSize, length);
        // An empty payload has the sum 0 and could pass the check, so it is refused apart, before
        // payload[0] is read.
        if (crc32(payload) != sum || payload.isEmpty()) {
            c.cut = true;
            break;
        }
        if (first) {
            const bool start =
                payload.size() == 14 && payload[0] == startKind &&
                (payload[1] == char(JournalBase::Backup) || payload[1] == char(JournalBase::File));
            if (!start) {
                c.cut = true;
                break;
            }
            c.valid = true;
            c.start.base = JournalBase(payload[1]);
            c.start.crc = qFromLittleEndian<quint32>(payload.constData() + 2);
            c.start.size = numberAt(payload, 6);
            first = false;
        } else {
            // Kind, position and removed take 1 + 8 + 8 = 17 bytes; a change that only removes has
            // exactly that size and decodes to an empty insertion. A second start record ends the
            // reading here too.
            if (payload[0] != changeKind || payload.size() < 17) {
                c.cut = true;
                break;
            }
            c.changes.append({numberAt(payload, 1), numberAt(payload, 9),
                              QString::fromUtf8(payload.constData() + 17, payload.size() - 17)});
        }
        at += headerSize + length;
    }
    return c;
}

QString replayJournal(QString text, const QList<JournalChange> &changes)
{
    // Each position refers to the text as the earlier changes left it, so order matters. A
    // position equal to the size is an append: on "abc", 3 inserts after the c and 4 ends the
    // replay.
    for (const JournalChange &c : changes) {
        if (c.position < 0 || c.removed < 0 || c.position > text.size())
            break;
        // The editor may count the end of its text in a change that reaches it: what lies
        // past the end was never there to remove.
        const qint64 removed = std::min<qint64>(c.removed, text.size() - c.position);
        text.replace(c.position, removed, c.inserted);
    }
    return text;
}

} // namespace documents
