#pragma once

// Whole jobs on one freshly made folder (every .jpg -> .png; numbering
// %06d_name), Morvantix's own code against the floor (bench/floor-rename.c)
// and the tools people script with, each rename checked on disk.
// `large`: the .jpg job only, one round. The folders are made in
// MORVANTIX_BENCH_DIR, else in /dev/shm.
// `withPeers` false: the floor and Morvantix alone, for a quicker look.
void BenchWholeJobs(int files, int rounds, bool large, bool withPeers = true);
