#include "MemoryTuning.h"

#include <gnu/libc-version.h>
#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kTunables[] = "GLIBC_TUNABLES";
const char kLargePages[] = "glibc.malloc.hugetlb";

// "[madvise]": large pages only where asked for. With "[always]" the heap has
// them already, with "[never]" asking is in vain.
bool LargePagesOnlyWhenAsked() {
    std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
    if (!file)
        return false;
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    return read && std::strstr(line, "[madvise]") != nullptr;
}

// The tunable came with the C library 2.35.
bool LibraryKnowsTheTunable() {
    int major = 0, minor = 0;
    return std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) == 2 &&
           (major > 2 || (major == 2 && minor >= 35));
}

}  // namespace

void KeepLargeBuffersApart() {
#ifdef M_MMAP_THRESHOLD
    // Fixing the bar also keeps the library from moving it.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void RestartAskingForLargePages(char** argv) {
    const char* given = std::getenv(kTunables);
    // Already said, by an earlier start of ours or by the user: never twice.
    if (given && std::strstr(given, kLargePages))
        return;
    if (!LibraryKnowsTheTunable() || !LargePagesOnlyWhenAsked())
        return;
    const std::string before = given ? given : "";
    std::string wanted = before.empty() ? std::string() : before + ':';
    wanted += kLargePages;
    wanted += "=1";
    if (::setenv(kTunables, wanted.c_str(), 1) != 0)
        return;
    // By its own path, not /proc/self/exe: the process keeps its name
    // ("morvantix" for ps, pkill and the like).
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        self[length] = '\0';
        ::execv(self, argv);
    }
    // No restart: carry on as started, and leave the environment as it came.
    if (given)
        ::setenv(kTunables, before.c_str(), 1);
    else
        ::unsetenv(kTunables);
}
