#pragma once

#include <QStringView>
#include <QVarLengthArray>

#include "Jamo.h"

class HanjaDictionary;

// Gives the dictionary that tells Sino-Korean words, or null. It is asked
// only where a ㄴ could be added, so most words never load it.
using DictionarySource = const HanjaDictionary* (*)();

// One syllable as it sounds in its word: the initial and medial as in
// Syllable, the final reduced to one of the seven that are heard at the end
// of a syllable (ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅇ) or none.
using SoundedWord = QVarLengthArray<Syllable, 24>;

// The syllables of one word of Hangul as the standard pronunciation says
// them, for romanisation: liaison, the ㅎ dropped or joined into an aspirate,
// palatalisation, the added ㄴ, ㄹ read as ㄴ, lateralisation and
// nasalisation; tense consonants stay plain, since romanisation does not
// write them. No ㄴ is added inside a Sino-Korean word of the dictionary, and
// none at all without a dictionary.
SoundedWord SoundOut(QStringView word, DictionarySource dictionary);

// The syllables each as said alone, as in personal names, where the sound
// changes between syllables are not written.
SoundedWord SyllablesAlone(QStringView word);

// Syllable parts by their place in Unicode's lists.
namespace jamo {
enum Initial { G = 0, KK, N, D, TT, R, M, B, PP, S, SS, Silent, J, JJ, CH, K, T, P, H };
enum Final {
    None = 0,
    FG,
    FKK,
    FGS,
    FN,
    FNJ,
    FNH,
    FD,
    FL,
    FLG,
    FLM,
    FLB,
    FLS,
    FLT,
    FLP,
    FLH,
    FM,
    FB,
    FBS,
    FS,
    FSS,
    FNG,
    FJ,
    FCH,
    FK,
    FT,
    FP,
    FH
};
enum Medial { A = 0, YA = 2, YAE = 3, YEO = 6, YE = 7, YO = 12, YU = 17, I = 20 };
}  // namespace jamo
