#pragma once

#include <QString>

// Hangul syllables as Unicode builds them: 19 initials, 21 medials and 28
// finals (0: none), syllable = U+AC00 + (initial * 21 + medial) * 28 + final.
struct Syllable {
    int initial = 0;  // 0 ㄱ ... 18 ㅎ
    int medial = 0;   // 0 ㅏ ... 20 ㅣ
    int final = 0;    // 0 none, 1 ㄱ ... 27 ㅎ
};

inline bool IsHangulSyllable(char16_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}
inline Syllable SplitSyllable(char16_t c) {
    const int index = c - 0xAC00;
    return {index / (21 * 28), index / 28 % 21, index % 28};
}
inline char16_t JoinSyllable(const Syllable& s) {
    return char16_t(0xAC00 + (s.initial * 21 + s.medial) * 28 + s.final);
}

// Compatibility jamo (ㄱ U+3131 … ㅣ U+3163) typed one by one, joined into
// syllables: an initial and a medial, with the consonant after them as the
// final unless a medial follows it. Jamo that make no syllable stay, and so
// does everything else.
QString JoinJamo(const QString& text);

// The initial-sound rule at the start of a word: 리 → 이, 라 → 나, 녀 → 여.
// An initial ㄹ or ㄴ before ㅣ or a y-vowel is dropped; an initial ㄹ before
// any other vowel becomes ㄴ.
char16_t WordInitialForm(char16_t syllable);
