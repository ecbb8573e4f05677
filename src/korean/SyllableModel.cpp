#include "SyllableModel.h"

#include <algorithm>
#include <cmath>

namespace {

// A syllable seen nowhere still gets this fraction of a count.
constexpr double kUnseen = 0.05;

template <typename Row, typename Key, typename KeyOf>
const Row* Find(const Row* rows, size_t count, Key key, KeyOf keyOf) {
    const Row* end = rows + count;
    const Row* row =
        std::lower_bound(rows, end, key, [&](const Row& r, Key k) { return keyOf(r) < k; });
    return row != end && keyOf(*row) == key ? row : nullptr;
}

}  // namespace

SyllableModel::SyllableModel(const SyllableTables& tables, int alphabet)
    : m_tables(tables), m_alphabet(alphabet) {
    uint32_t ends = 0, pairs = 0;
    for (size_t i = 0; i < tables.unigramCount; ++i) {
        m_total += tables.unigrams[i].count;
        m_counts[tables.unigrams[i].syllable] = tables.unigrams[i].count;
    }
    for (size_t i = 0; i < tables.contextCount; ++i)
        m_contexts[tables.contexts[i].syllable] = &tables.contexts[i];
    for (size_t i = 0; i < tables.pairCount; ++i) {
        pairs += tables.pairs[i].count;
        if ((tables.pairs[i].pair & 0xFFFF) == 0)
            ends += tables.pairs[i].count;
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
    const SyllableContext* context = m_contexts[previous];
    if (!context)
        return alone;
    const SyllablePair* pair =
        Find(m_tables.pairs, m_tables.pairCount, uint32_t(previous) << 16 | next,
             [](const SyllablePair& r) { return r.pair; });
    const double together = pair ? pair->count : 0;
    return (together + context->followers * alone) / (context->count + context->followers);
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
    static const SyllableModel model(kKoreanTables, 11172);  // every modern syllable
    return model;
}

const SyllableModel& ChineseWords() {
    static const SyllableModel model(kChineseTables, 30000);  // about the ideographs GBK holds
    return model;
}
