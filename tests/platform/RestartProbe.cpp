// Started by MemoryTuningTest: notes each start of its own in the file named
// first, then prints the other arguments and the tunables it ended up with.
#include <cstdio>
#include <cstdlib>

#include "MemoryTuning.h"

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    if (std::FILE* starts = std::fopen(argv[1], "a")) {
        std::fputs("start\n", starts);
        std::fclose(starts);
    }
    RestartAskingForLargePages(argv);
    for (int i = 2; i < argc; ++i)
        std::printf("%s\n", argv[i]);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables=%s\n", tunables ? tunables : "(none)");
    return 0;
}
