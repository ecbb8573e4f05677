#include "Jamo.h"

namespace {

constexpr char16_t kFirstConsonant = 0x3131, kLastConsonant = 0x314E;
constexpr char16_t kFirstVowel = 0x314F, kLastVowel = 0x3163;
constexpr int kNone = -1;

// For each compatibility consonant ㄱ … ㅎ: its place among the initials and
// among the finals (none where Unicode has no such syllable part).
struct ConsonantParts {
    int initial, final;
};
constexpr ConsonantParts kConsonants[] = {
    {0, 1},      {1, 2},      {kNone, 3},  {2, 4},      {kNone, 5},  {kNone, 6},
    {3, 7},      {4, kNone},  {5, 8},      {kNone, 9},  {kNone, 10}, {kNone, 11},
    {kNone, 12}, {kNone, 13}, {kNone, 14}, {kNone, 15}, {6, 16},     {7, 17},
    {8, kNone},  {kNone, 18}, {9, 19},     {10, 20},    {11, 21},    {12, 22},
    {13, kNone}, {14, 23},    {15, 24},    {16, 25},    {17, 26},    {18, 27},
};
static_assert(std::size(kConsonants) == kLastConsonant - kFirstConsonant + 1);

int InitialOf(QChar c) {
    const char16_t u = c.unicode();
    return u >= kFirstConsonant && u <= kLastConsonant ? kConsonants[u - kFirstConsonant].initial
                                                       : kNone;
}
int FinalOf(QChar c) {
    const char16_t u = c.unicode();
    return u >= kFirstConsonant && u <= kLastConsonant ? kConsonants[u - kFirstConsonant].final
                                                       : kNone;
}
int MedialOf(QChar c) {
    const char16_t u = c.unicode();
    return u >= kFirstVowel && u <= kLastVowel ? u - kFirstVowel : kNone;
}

// ㅣ and the vowels that start with its sound: ㅑ ㅒ ㅕ ㅖ ㅛ ㅠ.
bool IsIOrYVowel(int medial) {
    return medial == 20 || medial == 2 || medial == 3 || medial == 6 || medial == 7 ||
           medial == 12 || medial == 17;
}

}  // namespace

QString JoinJamo(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i + 1 < n && !(InitialOf(text[i]) != kNone && MedialOf(text[i + 1]) != kNone))
        ++i;
    if (i + 1 >= n)
        return text;  // most names: nothing to join
    QString out = text.left(i);
    out.reserve(n);
    while (i < n) {
        const int initial = InitialOf(text[i]);
        const int medial = i + 1 < n ? MedialOf(text[i + 1]) : kNone;
        if (initial == kNone || medial == kNone) {
            out += text[i++];
            continue;
        }
        Syllable s{initial, medial, 0};
        i += 2;
        // A consonant before a medial starts the next syllable, if it can.
        const bool startsNext =
            i + 1 < n && MedialOf(text[i + 1]) != kNone && InitialOf(text[i]) != kNone;
        if (i < n && FinalOf(text[i]) != kNone && !startsNext) {
            s.final = FinalOf(text[i]);
            ++i;
        }
        out += QChar(JoinSyllable(s));
    }
    return out;
}

char16_t WordInitialForm(char16_t syllable) {
    if (!IsHangulSyllable(syllable))
        return syllable;
    Syllable s = SplitSyllable(syllable);
    constexpr int kN = 2, kR = 5, kSilent = 11;
    if ((s.initial == kR || s.initial == kN) && IsIOrYVowel(s.medial))
        s.initial = kSilent;
    else if (s.initial == kR)
        s.initial = kN;
    return JoinSyllable(s);
}
