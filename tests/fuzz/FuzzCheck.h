#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run loudly, under the fuzzer and in the replay alike.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Under libFuzzer each target is the entry point; in the replay test each is a
// function of its own name.
#ifdef MORVANTIX_LIBFUZZER
#define FUZZ_TARGET(name) \
    extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
#else
#define FUZZ_TARGET(name) int name(const unsigned char* data, size_t size)
#endif
