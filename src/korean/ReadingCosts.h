#pragma once

#include <QByteArray>
#include <QString>

// How unlikely a name is as text of each kind, in nats (-ln of its
// likelihood). Every reading of a name keeps its ASCII, so only what lies
// outside ASCII is weighed.

// Korean: each run of syllables as a word of KoreanWords, Hangul glued to a
// Latin letter, and symbols.
double KoreanTextCost(const QString& text);

// Text in an alphabet (Latin, Cyrillic, Greek) as a European code page gives
// it: accented letters are likely, runs of them less so, symbols, controls
// and letters of two scripts side by side much less.
double AlphabetTextCost(const QString& text);

// Whether the bytes read as a code page other than CP949 that a name may come
// from cost no more than `cost`: GBK and Big5 (Chinese, by ChineseWords),
// Shift-JIS (Japanese), and the DOS and Windows pages of Europe.
bool OtherCodePageAsLikely(const QByteArray& bytes, double cost);
