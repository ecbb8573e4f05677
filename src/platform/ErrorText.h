#pragma once

#include <QString>

// What a system error means, in a few Korean words, for every place that
// tells a user why something could not be done (a move, a read): the
// system's own texts are English. Callers answer the errors whose meaning
// depends on what was tried first, and leave the rest to this.
QString SystemErrorText(int error);
