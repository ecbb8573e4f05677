#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

// Pure text operations behind the "도구(&O)" commands. Names may carry raw
// bytes as lone surrogates (see NativePath.h); every operation here passes
// them through unchanged.

// A Korean message naming where the pattern goes wrong; no value when it is good.
std::optional<QString> PatternError(const QRegularExpression& pattern);

enum class LetterCase { Upper, Lower, Title };
// Letters of every script that has case; Title makes the first letter of each
// word upper and the rest lower.
QString ChangeCase(const QString& text, LetterCase letterCase);

enum class NamePart { Stem, Extension, Both };
// The case change on one part of a planned name (a folder's whole name is its stem).
QString ChangeNameCase(const QString& name, bool isFolder, LetterCase letterCase, NamePart part);

// The composed form (NFC): decomposed Hangul jamo become syllables.
QString ComposeNfc(const QString& text);
