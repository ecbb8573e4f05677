#pragma once

#include <QString>

// The folder the program was started in, as the system gives it (without
// links, '/' between parts; a name's bytes kept as NativePath keeps them);
// empty when it cannot be had (it was removed, say).
QString WorkingFolder();
