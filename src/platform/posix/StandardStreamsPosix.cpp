#include "StandardStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include "RegularFile.h"

qint64 ReadStandardInput(char* buffer, qint64 size, int* error) {
    return ReadSome(STDIN_FILENO, buffer, size, error);
}

void ConsoleTakesUtf8() {}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool StandardOutputDiscarded() {
    struct stat out, null;
    return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISCHR(out.st_mode) &&
           ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && out.st_rdev == null.st_rdev;
}
