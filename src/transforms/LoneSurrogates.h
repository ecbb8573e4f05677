#pragma once

#include <QString>
#include <QStringView>

// A name that is not UTF-8 reaches the program with each raw byte as a lone
// surrogate (see NativePath.h). These helpers find them and, for code that
// refuses them, stand them in for private-use code points and back.

// The surrogate at `i` that has no partner: a raw byte of a name.
bool IsLoneSurrogate(QStringView text, qsizetype i);
bool HasLoneSurrogate(QStringView text);

// Each lone surrogate as a code point of the last private-use plane,
// U+10F800 + (unit - U+D800). A name holding such code points of its own is
// not a thing a file system hands out.
QString WithStandIns(QStringView text);
// Every code point from U+10F800 up as the lone surrogate it stands for.
QString WithoutStandIns(const QString& text);
