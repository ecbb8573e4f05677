#pragma once

#include <QStringList>

// The arguments after the program's name as the user typed them: Linux's
// bytes as a path's text (NativePath.h); on Windows the UTF-16 command line,
// since argv holds them in the ANSI code page, which loses Hangul.
QStringList ProgramArguments(int argc, char** argv);
