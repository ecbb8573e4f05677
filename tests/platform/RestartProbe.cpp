// Started by MemoryTuningTest: notes each start of its own in the file named
// first, then prints the other arguments, the tunables it ended up with and
// the name the system knows it by.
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
    char name[64] = {};
    if (std::FILE* comm = std::fopen("/proc/self/comm", "r")) {
        if (!std::fgets(name, sizeof name, comm))
            name[0] = '\0';
        std::fclose(comm);
    }
    std::printf("name=%s", name);
    return 0;
}
