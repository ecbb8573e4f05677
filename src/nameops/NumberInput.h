#pragma once

#include <QString>

// Reads a typed number the way the C library's _wtoi does: leading blanks,
// an optional sign, ASCII digits up to the first other character; no number
// reads as 0. Values beyond the 32-bit range saturate, and set `*overflow`
// when it is given, so that a caller can refuse them.
int ReadNumber(const QString& text, bool* overflow = nullptr);
