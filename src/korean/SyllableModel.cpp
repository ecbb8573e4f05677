#include "SyllableModel.h"

#include <algorithm>
#include <cmath>

namespace {

// A syllable seen nowhere still gets this fraction of a count.
constexpr double kUnseen = 0.05;

// Reads the numbers of SyllableCounts in turn.
class CountReader {
  public:
    explicit CountReader(const SyllableCounts& counts) : m_counts(counts) {}
    uint32_t Next() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32 && m_at < m_counts.size; shift += 8)
            value |= uint32_t(static_cast<unsigned char>(m_counts.bytes[m_at++])) << shift;
        return value;
    }

  private:
    const SyllableCounts& m_counts;
    size_t m_at = 0;
};

}  // namespace

SyllableModel::SyllableModel(const SyllableCounts& counts, int alphabet) : m_alphabet(alphabet) {
    CountReader reader(counts);
    const uint32_t unigramCount = reader.Next();
    const uint32_t contextCount = reader.Next();
    const uint32_t pairCount = reader.Next();
    for (uint32_t i = 0; i < unigramCount; ++i) {
        const char16_t syllable = char16_t(reader.Next());
        m_counts[syllable] = reader.Next();
        m_total += m_counts[syllable];
    }
    for (uint32_t i = 0; i < contextCount; ++i) {
        SyllableContext context;
        context.syllable = char16_t(reader.Next());
        context.count = reader.Next();
        context.followers = reader.Next();
        m_contexts[context.syllable] = context;
    }
    uint64_t ends = 0, pairs = 0;
    m_pairs.reserve(pairCount);
    for (uint32_t i = 0; i < pairCount; ++i) {
        SyllablePair pair;
        pair.pair = reader.Next();
        pair.count = reader.Next();
        m_pairs.push_back(pair);
        pairs += pair.count;
        if ((pair.pair & 0xFFFF) == 0)
            ends += pair.count;
    }
    m_endShare = pairs ? double(ends) / pairs : 0.5;
}

double SyllableModel::AloneLikelihood(char16_t next) const {
    if (next == 0)
        return m_endShare;
    const double count = m_counts[next];
    return (1 - m_endShare) * (count + kUnseen) / (m_total + kUnseen * m_alphabet);
}

double SyllableModel::Likelihood(char16_t previous, char16_t next) const {
    const double alone = AloneLikelihood(next);
    const SyllableContext& context = m_contexts[previous];
    if (context.followers == 0)
        return alone;
    const uint32_t key = uint32_t(previous) << 16 | next;
    const auto pair =
        std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                         [](const SyllablePair& row, uint32_t k) { return row.pair < k; });
    const double together = pair != m_pairs.end() && pair->pair == key ? pair->count : 0;
    return (together + context.followers * alone) / (context.count + context.followers);
}

double SyllableModel::WordCost(std::u16string_view word) const {
    double cost = 0;
    char16_t previous = 0;
    for (char16_t next : word) {
        cost -= std::log(Likelihood(previous, next));
        previous = next;
    }
    return cost - std::log(Likelihood(previous, 0));
}

const SyllableModel& KoreanWords() {
    static const SyllableModel model(kKoreanCounts, 11172);  // every modern syllable
    return model;
}

const SyllableModel& ChineseWords() {
    static const SyllableModel model(kChineseCounts, 30000);  // about the ideographs GBK holds
    return model;
}
