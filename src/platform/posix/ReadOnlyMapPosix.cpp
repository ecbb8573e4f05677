#include "ReadOnlyMap.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <mutex>

#include "ReadOnlyFile.h"

namespace {
// The maps alive, so that a page a file can no longer give (it was cut short
// after it was mapped) becomes a page of zeros instead of killing the process
// with SIGBUS. Slot claimed and released under the mutex; the handler only
// reads. `start` 0: the slot is free.
struct MappedRange {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
};
MappedRange g_maps[64];
std::mutex g_mapsMutex;
struct sigaction g_previousBus;
std::uintptr_t g_pageSize = 4096;
// Set by the handler on the thread that touched the page.
thread_local volatile sig_atomic_t t_cutShort = 0;

void OnBusError(int, siginfo_t* info, void*) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (const MappedRange& map : g_maps) {
        const std::uintptr_t start = map.start.load(std::memory_order_acquire);
        if (start == 0 || at < start || at >= map.end.load(std::memory_order_acquire))
            continue;
        void* zeros = ::mmap(reinterpret_cast<void*>(at & ~(g_pageSize - 1)), g_pageSize, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            t_cutShort = 1;
            return;  // the read is made again, and finds zeros
        }
    }
    // Not one of ours: the fault happens again under the handler there was.
    ::sigaction(SIGBUS, &g_previousBus, nullptr);
}

// A slot for a new map, the handler installed; -1 when all are taken.
int ClaimSlot(void* map, std::size_t size) {
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action = {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previousBus);
    });
    const std::lock_guard<std::mutex> lock(g_mapsMutex);
    for (int i = 0; i < int(std::size(g_maps)); ++i)
        if (g_maps[i].start.load() == 0) {
            g_maps[i].end.store(reinterpret_cast<std::uintptr_t>(map) + size);
            g_maps[i].start.store(reinterpret_cast<std::uintptr_t>(map), std::memory_order_release);
            return i;
        }
    return -1;
}

void ReleaseSlot(int slot) {
    const std::lock_guard<std::mutex> lock(g_mapsMutex);
    g_maps[slot].start.store(0, std::memory_order_release);
    g_maps[slot].end.store(0);
}
}  // namespace

ReadOnlyMap::~ReadOnlyMap() {
    if (m_data) {
        ReleaseSlot(m_slot);
        ::munmap(m_data, m_size);
    }
}

bool ReadOnlyMap::Map(const ReadOnlyFile& file, std::int64_t size) {
    if (m_data || size <= 0)
        return false;
    void* map = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, int(file.Native()), 0);
    if (map == MAP_FAILED)
        return false;
    m_slot = ClaimSlot(map, size_t(size));
    if (m_slot < 0) {
        ::munmap(map, size_t(size));
        return false;
    }
    m_data = static_cast<unsigned char*>(map);
    m_size = size_t(size);
    return true;
}

bool TakeMapCutShort() {
    const bool cut = t_cutShort != 0;
    t_cutShort = 0;
    return cut;
}
