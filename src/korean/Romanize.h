#pragma once

#include <QString>

#include "Hanja.h"
#include "SoundChanges.h"

// The choices of "로마자로 바꾸기".
struct RomanizeOptions {
    bool capitalize = true;  // "단어 첫 글자 대문자"
    bool hyphens = false;    // "붙임표 넣기": 중앙 Jung-ang, 해운대 Hae-undae
    bool surnames = false;   // "성씨 관용 표기": 김 Kim, 이 Lee, 박 Park
};

// Hangul in Latin letters by the Revised Romanization of Korean, each run of
// syllables as one word with the sound changes between its syllables (see
// SoundChanges.h). Everything that is not a Hangul syllable stays as it is.
// With `surnames`, a name's first word of two to four syllables that starts
// with a usual surname is written as a person's name: the surname in its
// usual spelling, a space, and the given name without sound changes.
QString Romanize(const QString& text, const RomanizeOptions& options,
                 DictionarySource dictionary = SharedHanjaDictionary);
