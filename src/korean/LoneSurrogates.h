#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A name that is not UTF-8 reaches the program with each raw byte as a lone
// surrogate (see NativePath.h). These helpers find them and, for code that
// refuses them, stand them in for private-use code points and back.

// The surrogate at `i` that has no partner: a raw byte of a name.
bool IsLoneSurrogate(QStringView text, qsizetype i);
bool HasLoneSurrogate(QStringView text);

// Stand-ins are the 2,048 code points from `base` up, one for each surrogate
// unit: `base` + (unit - U+D800). A base whose block neither text uses, so
// that every stand-in found afterwards is one this program made; none when
// the texts use every private-use block of planes 15 and 16.
std::optional<char32_t> FreeStandInBase(QStringView text, QStringView other);
// Each lone surrogate as its stand-in.
QString WithStandIns(QStringView text, char32_t base);
// Every stand-in as the lone surrogate it stands for.
QString WithoutStandIns(const QString& text, char32_t base);
