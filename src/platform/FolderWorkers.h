#pragma once

#include <atomic>
#include <chrono>
#include <functional>

// Folders side by side where each trip to the disk is slow (a share): each
// folder is given whole to one worker, so no two threads ever touch one
// folder, and the calling thread meanwhile shows the progress and hears the
// user. Used by adding (a folder's files examined) and by the apply (a
// folder's moves).

// The most workers at once: on a share each mostly waits on the server
// (1,024 moves in sixteen folders of the benchmarks' slow share: 4.0x the
// floor's speed with sixteen, 3.2x with eight).
inline constexpr int kMostFolderWorkers = 16;

// What tells a slow disk from a local one: a local disk answers in some
// microseconds, a share takes a round trip to its server or more.
inline constexpr auto kSlowTrip = std::chrono::microseconds(300);

// Calls `work(folder, stop)` for each folder in [0, count), on up to
// kMostFolderWorkers threads, each folder on one of them. `stop` is shared:
// once set (by `work` itself, or when `going()` says false), no folder
// starts any more and `work` should return at its next step. `going()` is
// called on the calling thread about every `interval` while the workers
// run; it shows the progress and answers whether the user lets them go on.
// Returns false when stopped.
bool EachFolderOnAWorker(int count, const std::function<void(int, std::atomic<bool>&)>& work,
                         const std::function<bool()>& going, std::chrono::milliseconds interval);
