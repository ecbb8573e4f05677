#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How words of a language string their syllables (Korean) or characters
// (Chinese) together, counted at build time from Debian's word lists by
// syllable_model_gen: each one's count, and each pair's within a word.
struct SyllableCount {
    char16_t syllable;
    uint32_t count;
};
struct SyllableContext {
    char16_t syllable;   // 0: the start of a word
    uint32_t count;      // pairs it begins
    uint32_t followers;  // different syllables (or the end) after it
};
struct SyllablePair {
    uint32_t pair;  // first << 16 | second; second 0: the end of a word
    uint32_t count;
};
// The counts as syllable_model_gen writes them: numbers of four bytes, least
// significant first: how many of each kind of row, then the rows in order.
struct SyllableCounts {
    const char* bytes;
    size_t size;
};

extern const SyllableCounts kKoreanCounts;
extern const SyllableCounts kChineseCounts;

// A bigram model of words with Witten-Bell smoothing: each syllable's
// likelihood after the one before, mixed with its likelihood alone, so that
// a pair never seen still costs what its parts cost.
class SyllableModel {
  public:
    // `alphabet`: how many syllables the language could use, for those never seen.
    SyllableModel(const SyllableCounts& counts, int alphabet);

    // How unlikely the word is, in nats (-ln of its likelihood), from its start
    // to its end.
    double WordCost(std::u16string_view word) const;

  private:
    double Likelihood(char16_t previous, char16_t next) const;
    double AloneLikelihood(char16_t next) const;

    // Each syllable's count and context, looked up by its code: a name's
    // every character asks for them. A context with no followers is none.
    std::vector<uint32_t> m_counts = std::vector<uint32_t>(0x10000);
    std::vector<SyllableContext> m_contexts = std::vector<SyllableContext>(0x10000);
    std::vector<SyllablePair> m_pairs;  // by pair, for a binary search
    double m_total = 0;                 // all unigram counts
    double m_endShare = 0;
    int m_alphabet;
};

const SyllableModel& KoreanWords();
const SyllableModel& ChineseWords();
