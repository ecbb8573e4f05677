#pragma once

#include <QString>
#include <optional>

// Names written on Korean Windows are CP949 (Windows code page 949, the
// Unified Hangul Code that also holds 똠). They come here in three broken
// shapes: raw bytes that are not UTF-8, and text that is CP949 read as
// CP437 or as Latin-1 and saved again as UTF-8.

// The name as it was meant, or no value when no reading is clearly likelier
// than the name as it stands. Raw bytes (a name that is not UTF-8) are
// decoded as CP949; a name with characters outside ASCII is encoded back to
// CP437 and to Latin-1 and each decoded as CP949. A reading counts only when
// it decodes without a fault to Hangul, ASCII and ordinary punctuation, with
// at least one Hangul syllable. It is then weighed (ReadingCosts) by how
// Korean words string their syllables together, learned from Debian's word
// lists: it must be clearly likelier than the name as it stands, and
// likelier than the same bytes read as GBK, Big5, Shift-JIS or a DOS or
// Windows page of Europe, where a Chinese, Japanese or Cyrillic name that
// happens to decode as CP949 reads as what it is.
std::optional<QString> MendBrokenHangul(const QString& name);
