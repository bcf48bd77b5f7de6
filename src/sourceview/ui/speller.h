#pragma once
// Spanish spell checking with Hunspell. The dictionary is looked for in the usual folders
// ("hunspell", "myspell" and "myspell/dicts" under each data folder, the user's own first)
// and read on a thread of its own, so the window opens without waiting for it; until it is
// read every word counts as right.

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

class Hunspell;
class QStringDecoder;
class QStringEncoder;

class Speller : public QObject
{
    Q_OBJECT
public:
    explicit Speller(QObject *parent = nullptr);
    ~Speller() override;

    // Looks for a Spanish dictionary (es_ES, then es, then any es_*); true when one is found.
    bool find();
    bool found() const { return !m_aff.isEmpty(); }
    // Starts reading the dictionary found; the personal words are added once it is read.
    void startLoading(const QStringList &personalWords);
    bool isReady() const { return m_hunspell != nullptr; }

    // True for a word the dictionary (or the personal list) knows, and for every word while
    // no dictionary is read.
    bool isCorrect(const QString &word);
    // Up to max spellings the dictionary offers in its place.
    QStringList suggestions(const QString &word, int max = 5);
    // Accepts the word from now on (the caller keeps it in the personal list).
    void addWord(const QString &word);

signals:
    void ready(); // the dictionary has been read

private:
    void adopt(std::shared_ptr<Hunspell> h);
    std::string encode(const QString &word) const;
    QString decode(const std::string &word) const;

    QString m_aff, m_dic;
    QStringList m_pending; // personal words to add once the dictionary is read
    std::shared_ptr<Hunspell> m_hunspell;
    std::unique_ptr<QStringEncoder> m_encoder;
    std::unique_ptr<QStringDecoder> m_decoder;
    QHash<QString, bool> m_known; // answers already given, by word
    // The reading: its result is held by the future until adopted, so a dictionary read
    // after the speller is gone is freed with the future, and nothing waits for it.
    QFutureWatcher<std::shared_ptr<Hunspell>> m_loader;
};
