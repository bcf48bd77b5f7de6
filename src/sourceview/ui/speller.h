#pragma once
// Spanish spell checking with Hunspell. The dictionary is looked for in the usual folders
// ("hunspell", "myspell" and "myspell/dicts" under each data folder, the user's own first)
// and read only once a word needs checking, after the events in hand (the window's paint)
// are done, on a thread of a pool nobody waits for: quitting while it is read does not wait
// for it. Until it is read every word counts as right.

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

class Hunspell;
class QStringDecoder;
class QStringEncoder;
class QThreadPool;

class Speller : public QObject
{
    Q_OBJECT
public:
    explicit Speller(QObject *parent = nullptr);
    ~Speller() override;

    // Looks for a Spanish dictionary (es_ES, then es, then any es_*); true when one is found.
    bool find();
    bool found() const { return !m_aff.isEmpty(); }
    // The personal words, added to the dictionary once it is read.
    void setPersonalWords(const QStringList &personalWords);
    // A word needs checking: the dictionary found is read once the events in hand are done,
    // unless it is read, being read, or could not be read.
    void request();
    // Starts reading the dictionary found now; the personal words are added once it is read.
    void startLoading(const QStringList &personalWords);
    bool isReady() const { return m_hunspell != nullptr; }
    bool isLoading() const { return m_loading; }
    // The dictionary found could not be read (a file missing or unreadable, no words).
    bool failed() const { return m_failed; }
    QString dictionaryPath() const { return m_dic; }

    // The threads dictionaries are read on. They are never waited for: the program quits
    // without them, and a dictionary read after its speller is gone is freed by its thread.
    static QThreadPool *readers();

    // True for a word the dictionary (or the personal list) knows, and for every word while
    // no dictionary is read.
    bool isCorrect(const QString &word);
    // Up to max spellings the dictionary offers in its place.
    QStringList suggestions(const QString &word, int max = 5);
    // Accepts the word from now on (the caller keeps it in the personal list).
    void addWord(const QString &word);

signals:
    void ready();      // the dictionary has been read
    void loadFailed(); // it could not be read: every word still counts as right

private:
    void adopt(std::shared_ptr<Hunspell> h);
    std::string encode(const QString &word) const;
    QString decode(const std::string &word) const;

    QString m_aff, m_dic;
    QStringList m_pending;    // personal words to add once the dictionary is read
    bool m_requested = false; // a reading is to start once the events in hand are done
    bool m_loading = false;
    bool m_failed = false;
    std::shared_ptr<Hunspell> m_hunspell;
    std::unique_ptr<QStringEncoder> m_encoder;
    std::unique_ptr<QStringDecoder> m_decoder;
    QHash<QString, bool> m_known; // answers already given, by word
    // The reading: its result is held by the future until adopted, so a dictionary read
    // after the speller is gone is freed with the future, and nothing waits for it.
    QFutureWatcher<std::shared_ptr<Hunspell>> m_loader;
};
