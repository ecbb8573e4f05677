#pragma once

#include <QtGlobal>

// The process's standard streams, as the command line uses them.

// One read of standard input: the bytes read (0 at its end), or -1 with the
// reason in `*error` (as ReadSome gives it, RegularFile.h).
qint64 ReadStandardInput(char* buffer, qint64 size, int* error);

// Makes a console show the UTF-8 the program writes (Windows' console reads
// its own code page otherwise); Linux terminals take the bytes as they are.
void ConsoleTakesUtf8();

// Whether standard error is a terminal, where a progress line may be redrawn
// with escape codes (on Windows: a console that was able to take them).
bool StandardErrorIsTerminal();

// Whether standard output goes to the null device (`> /dev/null`, `> NUL`),
// so that nothing need be written to it.
bool StandardOutputDiscarded();
