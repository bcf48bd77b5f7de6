/*
 * Finds a Spanish Hunspell dictionary, reads it on a worker thread and answers spelling questions
 * from it. find() picks the pair of files, request() or startLoading() begins the read, and its
 * end leads either to adopt() and ready() or to loadFailed(). Until a dictionary is adopted,
 * isCorrect() accepts every word, suggestions() is empty and added words wait in m_pending.
 * Afterwards the verdicts are cached in m_known.
 */
#include "sourceview/ui/speller.h"

#include "app/platform/processend.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <hunspell.hxx>

namespace {

// Whether the files of a dictionary can be read as one: both open, the word list starts
// with its count of words, and a count above zero. Hunspell itself reads anything and
// only says on stderr what it could not.
bool readable(const QString &aff, const QString &dic)
{
    QFile affFile(aff), dicFile(dic);
    if (!affFile.open(QIODevice::ReadOnly) || !dicFile.open(QIODevice::ReadOnly))
        return false;
    QByteArray first = dicFile.readLine(64).trimmed();
    // A UTF-8 byte order mark before the count would make toLongLong() fail on a good number.
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    bool ok = false;
    const qlonglong words = first.toLongLong(&ok);
    return ok && words > 0;
}

} // namespace

Speller::Speller(QObject *parent) : QObject(parent)
{
    // With this as context the handler runs in the speller's thread, so the worker never touches
    // the members.
    connect(&m_loader, &QFutureWatcherBase::finished, this, [this] {
        m_loading = false;
        std::shared_ptr<Hunspell> h;
        // A future that was cancelled or whose task threw finishes without a result; that counts
        // as a failed load, like a null pointer.
        if (m_loader.future().resultCount() > 0)
            h = m_loader.future().result();
        if (h) {
            adopt(std::move(h));
        } else {
            // Keeps request() from trying again; only a direct startLoading() clears it.
            m_failed = true;
            emit loadFailed();
        }
    });
}

QThreadPool *Speller::readers()
{
    // Never destroyed: destroying a pool waits for its threads, and the global pool is
    // waited for when the application goes.
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        // One thread, so reads queue up instead of running side by side.
        p->setMaxThreadCount(1);
        return p;
    }();
    return pool;
}

Speller::~Speller()
{
    // At the process's end the dictionary, hundreds of thousands of small pieces, is left to
    // the process, which gives its memory back at once.
    if (platform::processEnding() && m_hunspell)
        new std::shared_ptr<Hunspell>(std::move(m_hunspell));
}

bool Speller::find()
{
    QStringList folders;
    for (const char *sub : {"hunspell", "myspell", "myspell/dicts"}) {
        folders +=
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QString::fromLatin1(sub),
                                      QStandardPaths::LocateDirectory);
    }
    auto pairIn = [](const QString &folder, const QString &name) {
        const QString base = folder + u'/' + name;
        return QFile::exists(base + QStringLiteral(".aff")) &&
               QFile::exists(base + QStringLiteral(".dic"));
    };
    auto choose = [&](const QString &folder, const QString &name) {
        m_aff = folder + u'/' + name + QStringLiteral(".aff");
        m_dic = folder + u'/' + name + QStringLiteral(".dic");
    };
    // The name is the outer loop: "es_ES" in the last folder wins over "es" in the first.
    for (const QString &name : {QStringLiteral("es_ES"), QStringLiteral("es")}) {
        for (const QString &folder : folders) {
            if (pairIn(folder, name)) {
                choose(folder, name);
                return true;
            }
        }
    }
    // Otherwise the first regional pair by name within the earliest folder that has one: "es_AR"
    // before "es_MX".
    for (const QString &folder : folders) {
        const QStringList affs =
            QDir(folder).entryList({QStringLiteral("es_*.aff")}, QDir::Files, QDir::Name);
        for (const QString &aff : affs) {
            // Drops ".aff": "es_MX.aff" gives "es_MX".
            const QString name = aff.chopped(4);
            if (pairIn(folder, name)) {
                choose(folder, name);
                return true;
            }
        }
    }
    return false;
}

void Speller::setPersonalWords(const QStringList &personalWords)
{
    m_pending = personalWords;
}

void Speller::request()
{
    // Cheap to call for every word: it does nothing while a read is due, running, done or failed.
    if (m_requested || m_loading || m_hunspell || m_failed || !found())
        return;
    m_requested = true;
    // Waits for the event loop, so many requests in one turn start one read, and m_pending is
    // taken as it stands then.
    QTimer::singleShot(0, this, [this] {
        m_requested = false;
        startLoading(m_pending);
    });
}

void Speller::startLoading(const QStringList &personalWords)
{
    m_pending = personalWords;
    if (!found() || m_hunspell || m_loading)
        return;
    m_loading = true;
    m_failed = false;
    // The task holds nothing of the speller: it may outlive it.
    m_loader.setFuture(QtConcurrent::run(readers(), [aff = m_aff, dic = m_dic] {
        // The null pointer tells the finished handler that the load failed.
        if (!readable(aff, dic))
            return std::shared_ptr<Hunspell>();
        auto h = std::make_shared<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(dic).constData());
        return h;
    }));
}

void Speller::adopt(std::shared_ptr<Hunspell> h)
{
    m_hunspell = std::move(h);
    const QByteArray encoding = QByteArray(m_hunspell->get_dict_encoding().c_str());
    // Hunspell takes and gives bytes in the dictionary's own encoding; when Qt has no converter
    // for that name, UTF-8 stands in.
    m_encoder = std::make_unique<QStringEncoder>(encoding.constData());
    m_decoder = std::make_unique<QStringDecoder>(encoding.constData());
    if (!m_encoder->isValid() || !m_decoder->isValid()) {
        m_encoder = std::make_unique<QStringEncoder>(QStringConverter::Utf8);
        m_decoder = std::make_unique<QStringDecoder>(QStringConverter::Utf8);
    }
    // Needs the encoder set above, since encode() uses it.
    for (const QString &w : std::as_const(m_pending))
        m_hunspell->add(encode(w));
    m_pending.clear();
    m_known.clear();
    emit ready();
}

std::string Speller::encode(const QString &word) const
{
    // "ñ" is one byte in ISO 8859-1 but two in UTF-8, so the length comes from the encoded bytes,
    // not from the word.
    const QByteArray bytes = m_encoder->encode(word);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString Speller::decode(const std::string &word) const
{
    return m_decoder->decode(QByteArrayView(word.data(), qsizetype(word.size())));
}

bool Speller::isCorrect(const QString &word)
{
    // This verdict is not cached, so the word gets a real check once a dictionary is there.
    if (!m_hunspell)
        return true;
    const auto known = m_known.constFind(word);
    if (known != m_known.constEnd())
        return *known;
    const bool ok = m_hunspell->spell(encode(word));
    // Bounds the memory: with 50001 entries held, the next new word empties the cache and becomes
    // its only entry.
    if (m_known.size() > 50000)
        m_known.clear();
    m_known.insert(word, ok);
    return ok;
}

QStringList Speller::suggestions(const QString &word, int max)
{
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string &s : m_hunspell->suggest(encode(word))) {
        // Hunspell has already worked out its whole list; max only cuts it, and zero or less gives
        // none.
        if (out.size() >= max)
            break;
        out.append(decode(s));
    }
    return out;
}

void Speller::addWord(const QString &word)
{
    if (!m_hunspell) {
        m_pending.append(word);
        return;
    }
    m_hunspell->add(encode(word));
    // Overwrites a cached "wrong" verdict, which isCorrect() would otherwise go on returning for
    // the word.
    m_known.insert(word, true);
}
