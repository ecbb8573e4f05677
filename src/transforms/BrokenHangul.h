#pragma once

#include <QString>
#include <optional>

// Names written on Korean Windows are CP949 (Windows code page 949, the
// Unified Hangul Code that also holds 똠). They come here in three broken
// shapes: raw bytes that are not UTF-8, and text that is CP949 read as
// CP437 or as Latin-1 and saved again as UTF-8.

// The name as it was meant, or no value when no reading gives a clean one.
// Raw bytes (a name that is not UTF-8) are decoded as CP949; a name with
// characters outside ASCII is encoded back to CP437, else to Latin-1, and
// decoded as CP949. A reading counts only when it decodes without a fault to
// Hangul, ASCII and ordinary punctuation, with at least one Hangul syllable.
std::optional<QString> MendBrokenHangul(const QString& name);

// True when some Hangul of the text stands glued between Latin letters, as in
// "na땦e": a mended name that looks like this is most likely a wrong guess.
bool HangulGluedBetweenLatin(const QString& text);
