#pragma once

#include <QString>

// What a system error means, in a few Korean words, for every place that
// tells a user why something could not be done (a move, a read): the
// system's own texts are English. Callers answer the errors whose meaning
// depends on what was tried first, and leave the rest to this.
QString SystemErrorText(int error);

// Beside errno values: a Windows error code that has none of its own, as
// kWindowsError + the code (WindowsCalls.h turns the others into errno values).
inline constexpr int kWindowsError = 2 << 16;
