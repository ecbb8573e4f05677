#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <memory>

// Hanja read in Hangul from the dictionary Debian ships in libhangul-data.
// Each of its lines is "reading:hanja:meaning"; a word and a character may
// have several lines, one a reading. A character's usual reading is the one
// the dictionary's words give it most often where the initial-sound rule
// cannot have changed it (after a word's first character); a word's is the
// reading that is not the word-initial form of another of its readings.
// Reading the file takes a good part of a second, so it is read once, when
// first needed (see SharedHanjaDictionary).
class HanjaDictionary {
  public:
    // The dictionary at `path`, or nothing when it cannot be read or holds no entry.
    static std::unique_ptr<HanjaDictionary> Load(const QString& path);

    // The text with every Hanja read in Hangul and everything else as it was.
    // In each run of Hanja the longest dictionary word goes first, else one
    // character; a reading at the start of a word takes its word-initial form
    // (李 alone 이, 樂園 낙원).
    QString Read(const QString& text) const;

    // True when the Hangul text is the reading of a dictionary word of two
    // Hanja or more: its syllables belong to one Sino-Korean word.
    bool IsSinoKoreanWord(QStringView hangul) const;

    qsizetype WordCount() const { return m_words.size(); }

  private:
    HanjaDictionary() = default;

    QHash<QString, QString> m_words;     // Hanja word -> reading, two characters or more
    QHash<char32_t, QString> m_letters;  // one Hanja -> its usual reading
    QSet<QString> m_sinoReadings;        // the readings of m_words
    int m_longestWord = 0;               // in UTF-16 units
};

// Where Debian puts the dictionary.
inline constexpr char kHanjaDictionaryPath[] = "/usr/share/libhangul/hanja/hanja.txt";

// The dictionary at kHanjaDictionaryPath, read once on first use; null when
// it is not there.
const HanjaDictionary* SharedHanjaDictionary();

// True for the CJK ideographs the dictionary reads.
bool IsHanja(char32_t c);
