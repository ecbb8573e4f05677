#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "FileSystem.h"
#include "PosixCalls.h"

// Checks, on a second thread, that the sources of a pass's next moves are
// still the listed items, so that the pass itself only renames. A finding is
// handed over only while it cannot have gone stale through the pass's own
// work: taken moments before the move, in the same open folder, with no
// folder moved since and no nearby move touching the same name. Anything
// else is checked again by the pass at the move itself.
class SourceLookahead {
  public:
    using MoveAt = std::function<PlannedMove(int index)>;
    // How far ahead of the pass the checks run, in moves and in time.
    static constexpr int kAhead = 32;
    static constexpr std::int64_t kFreshNanoseconds = 1'000'000;

    // `moveAt` is called on the second thread; it must only read.
    SourceLookahead(int count, MoveAt moveAt);
    ~SourceLookahead();
    SourceLookahead(const SourceLookahead&) = delete;
    SourceLookahead& operator=(const SourceLookahead&) = delete;

    // The pass has come to move `index`; `asPlanned`: its source is still the
    // planned path (no folder above it was renamed).
    void At(int index, bool asPlanned);
    // Whether the current move's source was found, moments ago and in the
    // open folder `folder`, to be `expected`; then its type bits in `*mode`.
    // Answers once per move.
    bool Confirmed(const FolderIdentity& folder, const FileIdentity& expected, unsigned* mode);
    // A folder was moved: what was found before may lie elsewhere now.
    void FolderMoved() { m_generation.fetch_add(1, std::memory_order_acq_rel); }

  private:
    struct Slot {
        std::atomic<std::int64_t> row{-1};  // -1 while written
        std::atomic<std::uint64_t> generation{0};
        std::atomic<std::uint64_t> folderDevice{0};
        std::atomic<std::uint64_t> folderInode{0};
        std::atomic<std::uint64_t> device{0};
        std::atomic<std::uint64_t> inode{0};
        std::atomic<std::uint32_t> mode{0};
        std::atomic<std::int64_t> takenAt{0};
    };
    struct NameHashes {
        int row = -1;
        std::uint64_t from = 0, to = 0;
    };

    void Work();
    bool TouchedNearby(int row);
    const NameHashes& HashesOf(int row);
    void Publish(int row, std::uint64_t generation, const FolderIdentity& folder,
                 const FileIdentity& item, unsigned mode, std::int64_t takenAt);

    const int m_count;
    const MoveAt m_moveAt;
    Slot m_slots[kAhead];
    std::atomic<int> m_position{0};
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<bool> m_stop{false};
    int m_current = -1;               // the pass's move, when its source is as planned
    NameHashes m_hashes[2 * kAhead];  // the second thread's own
    std::thread m_worker;
};
