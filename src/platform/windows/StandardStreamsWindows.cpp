#include "StandardStreams.h"

#include <windows.h>
#include <algorithm>

#include "WindowsCalls.h"

qint64 ReadStandardInput(char* buffer, qint64 size, int* error) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return 0;  // no standard input at all: nothing to read
    DWORD got = 0;
    const DWORD asked = DWORD(std::min<qint64>(size, qint64(1) << 30));
    if (::ReadFile(input, buffer, asked, &got, nullptr))
        return got;
    const DWORD reason = ::GetLastError();
    if (reason == ERROR_BROKEN_PIPE || reason == ERROR_HANDLE_EOF)
        return 0;  // the writer closed its end of the pipe
    *error = ErrnoOf(reason);
    return -1;
}

void ConsoleTakesUtf8() {
    ::SetConsoleOutputCP(CP_UTF8);
}

bool StandardErrorIsTerminal() {
    // The progress line is redrawn with escape codes, which an older console
    // prints as they are: it is a terminal only once it takes them.
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return ::GetConsoleMode(error, &mode) != 0 &&
           ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
            ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
}

bool StandardOutputDiscarded() {
    // NUL is a character device that is no console (a console answers GetConsoleMode).
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out != nullptr && out != INVALID_HANDLE_VALUE && ::GetFileType(out) == FILE_TYPE_CHAR &&
           !::GetConsoleMode(out, &mode);
}
