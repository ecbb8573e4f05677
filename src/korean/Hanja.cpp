#include "Hanja.h"

#include <QFile>
#include <QStringList>

#include "Jamo.h"

namespace {

bool IsHangulText(QStringView text) {
    for (QChar c : text)
        if (!IsHangulSyllable(c.unicode()))
            return false;
    return !text.isEmpty();
}

// The code points of a text when all of them are Hanja; empty otherwise.
std::u32string HanjaLetters(QStringView text) {
    std::u32string letters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
        if (!IsHanja(c))
            return {};
        letters += c;
    }
    return letters;
}

QString WithWordInitialForm(QString reading) {
    if (!reading.isEmpty())
        reading[0] = QChar(WordInitialForm(reading[0].unicode()));
    return reading;
}

// Of several readings, the first that is not just the word-initial form of
// another (낙원 beside 락원; 이 beside 리).
QString BaseReading(const QStringList& readings) {
    for (const QString& reading : readings) {
        bool initialForm = false;
        for (const QString& other : readings)
            if (other != reading && WithWordInitialForm(other) == reading)
                initialForm = true;
        if (!initialForm)
            return reading;
    }
    return readings.front();
}

// Everything gathered while reading the file, before the choices are made.
struct Gathered {
    QHash<QString, QString> words;  // the base reading so far
    QSet<QString> sinoReadings;
    QHash<char32_t, QStringList> letters;
    // How often each reading of a character stands after a word's first
    // character, by CountKey: one flat table is much quicker to fill.
    QHash<quint64, int> innerCounts;
};

quint64 CountKey(char32_t letter, char16_t syllable) {
    return (quint64(letter) << 16) | syllable;
}

void Gather(Gathered& g, const QString& reading, const QString& hanja) {
    if (!IsHangulText(reading))
        return;
    const std::u32string letters = HanjaLetters(hanja);
    if (letters.empty() || letters.size() != std::size_t(reading.size()))
        return;
    if (letters.size() == 1) {
        g.letters[letters[0]].push_back(reading);
        return;
    }
    g.sinoReadings.insert(reading);
    // Most words have one reading; of two, the one the other is the initial form of.
    const auto known = g.words.find(hanja);
    if (known == g.words.end())
        g.words.insert(hanja, reading);
    else if (WithWordInitialForm(reading) == *known)
        *known = reading;
    for (std::size_t i = 1; i < letters.size(); ++i)
        ++g.innerCounts[CountKey(letters[i], reading[qsizetype(i)].unicode())];
}

}  // namespace

bool IsHanja(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
}

std::unique_ptr<HanjaDictionary> HanjaDictionary::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray content = file.readAll();
    Gathered g;
    g.words.reserve(1 << 18);  // Debian's file holds some 234,000 words
    g.sinoReadings.reserve(1 << 18);
    qsizetype at = 0;
    while (at < content.size()) {
        qsizetype end = content.indexOf('\n', at);
        if (end < 0)
            end = content.size();
        const QByteArrayView line(content.constData() + at, end - at);
        at = end + 1;
        if (line.isEmpty() || line.front() == '#')
            continue;
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.sliced(first + 1).indexOf(':');
        if (second < 0)
            continue;
        Gather(g, QString::fromUtf8(line.first(first)),
               QString::fromUtf8(line.sliced(first + 1, second)));
    }
    if (g.words.isEmpty() && g.letters.isEmpty())
        return nullptr;

    std::unique_ptr<HanjaDictionary> dictionary(new HanjaDictionary);
    dictionary->m_words = std::move(g.words);
    dictionary->m_sinoReadings = std::move(g.sinoReadings);
    for (auto it = dictionary->m_words.cbegin(); it != dictionary->m_words.cend(); ++it)
        dictionary->m_longestWord = std::max(dictionary->m_longestWord, int(it.key().size()));
    for (auto it = g.letters.cbegin(); it != g.letters.cend(); ++it) {
        QString best;
        int bestCount = 0;
        for (const QString& reading : it.value()) {
            const int count = g.innerCounts.value(CountKey(it.key(), reading[0].unicode()));
            if (count > bestCount)
                best = reading, bestCount = count;
        }
        dictionary->m_letters.insert(it.key(), bestCount > 0 ? best : BaseReading(it.value()));
    }
    return dictionary;
}

QString HanjaDictionary::Read(const QString& text) const {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto codeAt = [&](qsizetype at) {
        const QChar c = text[at];
        return c.isHighSurrogate() && at + 1 < n && text[at + 1].isLowSurrogate()
                   ? QChar::surrogateToUcs4(c, text[at + 1])
                   : char32_t(c.unicode());
    };
    while (i < n && !IsHanja(codeAt(i)))
        ++i;
    if (i == n)
        return text;  // most names: no Hanja at all

    QString out = text.left(i);
    out.reserve(n);
    while (i < n) {
        const char32_t c = codeAt(i);
        const qsizetype width = QChar::requiresSurrogates(c) ? 2 : 1;
        if (!IsHanja(c)) {
            out += text.mid(i, width);
            i += width;
            continue;
        }
        // A word starts where no letter or digit stands before it.
        // Raw bytes count as letters: they are mostly letters of a legacy code page.
        const bool wordStart = i == 0 || !(text[i - 1].isLetterOrNumber() ||
                                           text[i - 1].isSurrogate() || text[i - 1].isMark());
        qsizetype runEnd = i;
        while (runEnd < n && IsHanja(codeAt(runEnd)))
            runEnd += QChar::requiresSurrogates(codeAt(runEnd)) ? 2 : 1;
        QString reading;
        qsizetype used = 0;
        for (qsizetype length = std::min<qsizetype>(m_longestWord, runEnd - i); length >= 2;
             --length) {
            const auto found = m_words.constFind(text.mid(i, length));
            if (found != m_words.cend()) {
                reading = *found;
                used = length;
                break;
            }
        }
        if (used == 0) {
            reading = m_letters.value(c);
            used = width;
        }
        if (reading.isEmpty())
            out += text.mid(i, width);  // a character the dictionary does not know
        else
            out += wordStart ? WithWordInitialForm(reading) : reading;
        i += used;
    }
    return out;
}

bool HanjaDictionary::IsSinoKoreanWord(QStringView hangul) const {
    return m_sinoReadings.contains(hangul.toString());
}

const HanjaDictionary* SharedHanjaDictionary() {
    static const std::unique_ptr<HanjaDictionary> dictionary =
        HanjaDictionary::Load(QString::fromUtf8(kHanjaDictionaryPath));
    return dictionary.get();
}
