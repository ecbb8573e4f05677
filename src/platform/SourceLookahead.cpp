#include "SourceLookahead.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <QChar>
#include <QStringView>
#include <chrono>
#include <climits>

#include "NativePath.h"

namespace {

std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A hash of a path with letter case folded, so that two spellings one
// case-insensitive disk takes for one name hash alike.
std::uint64_t FoldedHash(QStringView path) {
    std::uint64_t h = 14695981039346656037ULL;
    const char16_t* at = path.utf16();
    const char16_t* const end = at + path.size();
    while (at != end) {
        char32_t c = *at++;
        if (QChar::isHighSurrogate(c) && at != end && QChar::isLowSurrogate(*at))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), *at++);
        h = (h ^ QChar::toCaseFolded(c)) * 1099511628211ULL;
    }
    return h;
}

qsizetype LastSlash(QStringView path) {
    return path.lastIndexOf(u'/');
}

// The second thread's own open folder, kept as briefly as the pass keeps its own.
struct LookFolder {
    QString path;
    int fd = -1;
    FolderIdentity identity;
    std::int64_t openedAt = 0;
    ~LookFolder() { Close(); }
    void Close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool Open(QStringView folder, std::int64_t now) {
        if (fd >= 0 && path == folder && now - openedAt < 100'000'000)
            return true;
        Close();
        path = folder.toString();
        fd = OpenFolderWithoutLinks(EncodeNativePath(path));
        if (fd >= 0 && !IdentityOfOpenFolder(fd, &identity))
            Close();
        openedAt = now;
        return fd >= 0;
    }
};

}  // namespace

SourceLookahead::SourceLookahead(int count, MoveAt moveAt)
    : m_count(count), m_moveAt(std::move(moveAt)), m_worker([this] { Work(); }) {}

SourceLookahead::~SourceLookahead() {
    m_stop.store(true, std::memory_order_release);
    m_worker.join();
}

void SourceLookahead::At(int index, bool asPlanned) {
    m_current = asPlanned ? index : -1;
    m_position.store(index, std::memory_order_release);
}

bool SourceLookahead::Confirmed(const FolderIdentity& folder, const FileIdentity& expected,
                                unsigned* mode) {
    const int row = m_current;
    m_current = -1;
    if (row < 0 || !expected.IsKnown())
        return false;
    Slot& slot = m_slots[row % kAhead];
    if (slot.row.load(std::memory_order_acquire) != row)
        return false;
    const std::uint64_t generation = slot.generation.load(std::memory_order_relaxed);
    const FolderIdentity seenIn{slot.folderDevice.load(std::memory_order_relaxed),
                                slot.folderInode.load(std::memory_order_relaxed)};
    const FileIdentity item{slot.device.load(std::memory_order_relaxed),
                            slot.inode.load(std::memory_order_relaxed)};
    const unsigned seenMode = slot.mode.load(std::memory_order_relaxed);
    const std::int64_t takenAt = slot.takenAt.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.row.load(std::memory_order_relaxed) != row)
        return false;  // written over while read
    if (generation != m_generation.load(std::memory_order_acquire) || !(seenIn == folder) ||
        !(item == expected) || SteadyNow() - takenAt > kFreshNanoseconds)
        return false;
    *mode = seenMode;
    return true;
}

void SourceLookahead::Publish(int row, std::uint64_t generation, const FolderIdentity& folder,
                              const FileIdentity& item, unsigned mode, std::int64_t takenAt) {
    Slot& slot = m_slots[row % kAhead];
    slot.row.store(-1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    slot.generation.store(generation, std::memory_order_relaxed);
    slot.folderDevice.store(folder.device, std::memory_order_relaxed);
    slot.folderInode.store(folder.inode, std::memory_order_relaxed);
    slot.device.store(item.device, std::memory_order_relaxed);
    slot.inode.store(item.inode, std::memory_order_relaxed);
    slot.mode.store(mode, std::memory_order_relaxed);
    slot.takenAt.store(takenAt, std::memory_order_relaxed);
    slot.row.store(row, std::memory_order_release);
}

const SourceLookahead::NameHashes& SourceLookahead::HashesOf(int row) {
    NameHashes& h = m_hashes[row % (2 * kAhead)];
    if (h.row != row) {
        const PlannedMove move = m_moveAt(row);
        h = {row, FoldedHash(move.from), FoldedHash(move.to)};
    }
    return h;
}

// Whether a move shortly before `row` takes its source's name away or puts
// something there: the pass may make it after the check, so the check would
// speak of an item that has left.
bool SourceLookahead::TouchedNearby(int row) {
    const std::uint64_t from = HashesOf(row).from;
    for (int k = std::max(0, row - kAhead); k < row; ++k) {
        const NameHashes& h = HashesOf(k);
        if (h.from == from || h.to == from)
            return true;
    }
    return false;
}

void SourceLookahead::Work() {
    // The waits below are short; the default slack would stretch them tenfold.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    LookFolder folder;
    // Waits grow while the pass is slow (a slow disk), so that the thread
    // does not wake thousands of times for one move.
    constexpr int kShortestWait = 20, kLongestWait = 1000;  // microseconds
    int wait = kShortestWait;
    for (int row = 0; row < m_count && !m_stop.load(std::memory_order_acquire);) {
        const int position = m_position.load(std::memory_order_acquire);
        if (row <= position) {
            row = position + 1;  // the pass checks the move it is at itself
            continue;
        }
        if (row >= position + kAhead) {
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            wait = std::min(2 * wait, kLongestWait);
            continue;
        }
        wait = kShortestWait;
        const PlannedMove move = m_moveAt(row);
        const int current = row++;
        if (!move.expected.IsKnown() || move.from == move.to || TouchedNearby(current))
            continue;
        const qsizetype cut = LastSlash(move.from);
        if (cut < 0 || cut == move.from.size() - 1)
            continue;
        char name[NAME_MAX + 1];
        if (EncodeNativeInto(move.from.mid(cut + 1), name, sizeof name) < 0)
            continue;
        const std::uint64_t generation = m_generation.load(std::memory_order_acquire);
        const std::int64_t now = SteadyNow();
        if (!folder.Open(cut == 0 ? QStringView(u"/") : move.from.left(cut), now))
            continue;
        unsigned mode = 0;
        if (CheckListedItem(folder.fd, name, move.expected, &mode) != 0)
            continue;  // the pass finds out why at the move itself
        // Aged from before the check, so that a finding never looks younger than it is.
        Publish(current, generation, folder.identity, move.expected, mode, now);
    }
}
