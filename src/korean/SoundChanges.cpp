#include "SoundChanges.h"

#include "Hanja.h"

using namespace jamo;

namespace {

// A final before a vowel: the part that stays and the part that moves over
// to be the next initial (None / -1 where there is none).
struct FinalSplit {
    int stays;
    int moves;
};
FinalSplit SplitBeforeVowel(int final) {
    switch (final) {
        case FG:
            return {None, G};
        case FKK:
            return {None, KK};
        case FGS:
            return {FG, S};
        case FN:
            return {None, N};
        case FNJ:
            return {FN, J};
        case FD:
            return {None, D};
        case FL:
            return {None, R};
        case FLG:
            return {FL, G};
        case FLM:
            return {FL, M};
        case FLB:
            return {FL, B};
        case FLS:
            return {FL, S};
        case FLT:
            return {FL, T};
        case FLP:
            return {FL, P};
        case FM:
            return {None, M};
        case FB:
            return {None, B};
        case FBS:
            return {FB, S};
        case FS:
            return {None, S};
        case FSS:
            return {None, SS};
        case FJ:
            return {None, J};
        case FCH:
            return {None, CH};
        case FK:
            return {None, K};
        case FT:
            return {None, T};
        case FP:
            return {None, P};
        default:
            return {final, -1};  // none and ㅇ stay; ㅎ is handled before
    }
}

// The seven finals heard at the end of a syllable.
int Neutral(int final) {
    switch (final) {
        case FKK:
        case FGS:
        case FLG:
        case FK:
            return FG;
        case FNJ:
        case FNH:
            return FN;
        case FS:
        case FSS:
        case FJ:
        case FCH:
        case FT:
        case FH:
            return FD;
        case FLB:
        case FLS:
        case FLT:
        case FLH:
            return FL;
        case FLM:
            return FM;
        case FBS:
        case FLP:
        case FP:
            return FB;
        default:
            return final;
    }
}

bool IsYVowel(int medial) {
    return medial == YA || medial == YAE || medial == YEO || medial == YE || medial == YO ||
           medial == YU;
}

// The ㅎ of the suffixes 히 and 혀 (잡혀, 굳히다) joins the consonant before it
// into an aspirate; elsewhere, as in nouns (묵호, 집현전), it is written.
bool IsSuffixHi(const Syllable& s) {
    return s.initial == H && (s.medial == I || s.medial == YEO) &&
           (s.final == None || s.final == FSS);
}

// Syllables that, after a word of two syllables or more, are read with ㄴ
// after ㄴ rather than ㄹㄹ (신문로 [신문노], 의견란 [의견난], 생산량 [생산냥]).
bool KeepsNAfterN(char16_t syllable) {
    static constexpr char16_t kSyllables[] = u"란량력례로론료류";
    for (char16_t c : std::u16string_view(kSyllables))
        if (c == syllable)
            return true;
    return false;
}

// No ㄴ is added where the two syllables belong to one Sino-Korean word
// (금요일, 석유), which the dictionary tells; elsewhere it is (학여울, 알약).
bool AddsN(QStringView word, qsizetype at, DictionarySource source) {
    const HanjaDictionary* dictionary = source ? source() : nullptr;
    if (!dictionary)
        return false;
    constexpr qsizetype kLongest = 8;
    for (qsizetype from = std::max<qsizetype>(0, at - kLongest + 2); from < at; ++from)
        for (qsizetype to = at + 1; to <= word.size() && to - from <= kLongest; ++to)
            if (dictionary->IsSinoKoreanWord(word.mid(from, to - from)))
                return false;
    return true;
}

// ㅎ (alone or in ㄶ ㅀ) before a consonant: aspirates ㄱ ㄷ ㅈ, drops before
// ㅅ, sounds as ㄴ before ㄴ.
void HBeforeConsonant(Syllable& before, Syllable& after) {
    const int rest = before.final == FNH ? FN : before.final == FLH ? FL : None;
    if (after.initial == G || after.initial == D || after.initial == J) {
        after.initial = after.initial == G ? K : after.initial == D ? T : CH;
        before.final = rest;
    } else if (after.initial == S) {
        before.final = rest;
    } else if (after.initial == N && before.final == FH) {
        before.final = FN;
    } else {
        before.final = rest == None ? FD : rest;
    }
}

// A consonant before the ㅎ of 히/혀 joins it into an aspirate.
void AspirateSuffix(Syllable& before, Syllable& after) {
    int rest = None, joined = Neutral(before.final);
    if (before.final == FLG)
        rest = FL, joined = FG;
    else if (before.final == FLB)
        rest = FL, joined = FB;
    else if (before.final == FNJ)
        rest = FN, joined = FJ;
    else if (before.final == FJ)
        joined = FJ;
    switch (joined) {
        case FG:
            after.initial = K;
            break;
        case FD:
            after.initial = after.medial == I ? CH : T;
            break;
        case FB:
            after.initial = P;
            break;
        case FJ:
            after.initial = CH;
            break;
        default:
            return;  // ㄴ ㄹ ㅁ ㅇ keep the ㅎ: 전화, 발해
    }
    before.final = rest;
}

// The boundary between two syllables of a word, `at` being the second.
void SoundBoundary(QStringView word, qsizetype at, Syllable& before, Syllable& after,
                   DictionarySource dictionary) {
    if (before.final == None)
        return;
    if (after.initial == Silent) {
        if (before.final == FNG)
            return;
        if (before.final == FH || before.final == FNH || before.final == FLH) {
            after.initial = before.final == FNH ? N : before.final == FLH ? R : Silent;
            before.final = None;
            return;
        }
        if (after.medial == I &&
            (before.final == FD || before.final == FT || before.final == FLT)) {
            after.initial = before.final == FD ? J : CH;
            before.final = before.final == FLT ? FL : None;
            return;
        }
        if (!IsYVowel(after.medial) || !AddsN(word, at, dictionary)) {
            const FinalSplit split = SplitBeforeVowel(before.final);
            before.final = split.stays;
            if (split.moves >= 0)
                after.initial = split.moves;
            return;
        }
        after.initial = N;  // the added ㄴ, then as before any ㄴ
    }
    if (before.final == FH || before.final == FNH || before.final == FLH)
        HBeforeConsonant(before, after);
    else if (IsSuffixHi(after))
        AspirateSuffix(before, after);
    before.final = Neutral(before.final);

    if (after.initial == R) {
        if (before.final == FN) {
            if (at >= 2 && KeepsNAfterN(word[at].unicode()))
                after.initial = N;
            else
                before.final = FL;
        } else if (before.final != FL) {
            after.initial = N;
        }
    } else if (after.initial == N && before.final == FL) {
        after.initial = R;
    }
    if (after.initial == N || after.initial == M) {
        if (before.final == FG)
            before.final = FNG;
        else if (before.final == FD)
            before.final = FN;
        else if (before.final == FB)
            before.final = FM;
    }
}

}  // namespace

SoundedWord SoundOut(QStringView word, DictionarySource dictionary) {
    SoundedWord syllables;
    for (QChar c : word)
        syllables.push_back(SplitSyllable(c.unicode()));
    for (qsizetype i = 1; i < syllables.size(); ++i)
        SoundBoundary(word, i, syllables[i - 1], syllables[i], dictionary);
    if (!syllables.isEmpty())
        syllables.back().final = Neutral(syllables.back().final);
    return syllables;
}

SoundedWord SyllablesAlone(QStringView word) {
    SoundedWord syllables;
    for (QChar c : word) {
        Syllable s = SplitSyllable(c.unicode());
        s.final = Neutral(s.final);
        syllables.push_back(s);
    }
    return syllables;
}
