#include "PhotoSource.h"

#include <exiv2/error.hpp>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {
// Maps of files being read, so that a page a file can no longer give (it was
// cut short after it was mapped) becomes a page of zeros instead of killing
// the process with SIGBUS. Slot claimed and released under the mutex; the
// handler only reads. `start` 0: the slot is free.
struct MappedRange {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
};
MappedRange g_maps[64];
std::mutex g_mapsMutex;
struct sigaction g_previousBus;
std::uintptr_t g_pageSize = 4096;
// The read on this thread found its file cut short (set by the handler on
// the thread that touched the page, or by a read that came up short).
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

class SourceIo : public Exiv2::BasicIo {
  public:
    explicit SourceIo(const ByteSource& source) : m_source(source) {}
    ~SourceIo() override {
        if (m_map) {
            ReleaseSlot(m_slot);
            ::munmap(m_map, size_t(m_source.size));
        }
    }

    int open() override {
        m_at = 0;
        m_eof = false;
        return 0;
    }
    int close() override { return 0; }
    // Read only: nothing is ever written.
    long write(const Exiv2::byte*, long) override { return 0; }
    long write(Exiv2::BasicIo&) override { return 0; }
    int putb(Exiv2::byte) override { return EOF; }
    void transfer(Exiv2::BasicIo&) override {
        throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "SourceIo::transfer");
    }

    Exiv2::DataBuf read(long count) override {
        // No more than is left: a damaged file may ask for gigabytes.
        const std::int64_t left = std::max<std::int64_t>(m_source.size - m_at, 0);
        Exiv2::DataBuf buffer(long(std::clamp<std::int64_t>(count, 0, left)));
        const long got = read(buffer.pData_, buffer.size_);
        if (got < 0)
            throw Exiv2::Error(Exiv2::kerInputDataReadFailed);
        buffer.size_ = got;
        return buffer;
    }
    long read(Exiv2::byte* buffer, long count) override {
        long done = 0;
        while (done < count) {
            const std::int64_t got = m_source.ReadAt(m_at + done, buffer + done, count - done);
            if (got < 0)
                return -1;
            if (got == 0) {
                // The end, or the file cut short here.
                if (m_at + done < m_source.size)
                    t_cutShort = 1;
                break;
            }
            done += long(got);
        }
        m_at += done;
        m_eof = done < count;
        return done;
    }
    int getb() override {
        Exiv2::byte b = 0;
        return read(&b, 1) == 1 ? b : EOF;
    }
    int seek(long offset, Position from) override {
        const std::int64_t base = from == beg ? 0 : from == cur ? m_at : m_source.size;
        const std::int64_t at = base + offset;
        if (at < 0)
            return 1;
        if (at > m_source.size) {
            m_eof = true;
            return 1;
        }
        m_at = at;
        m_eof = false;
        return 0;
    }
    Exiv2::byte* mmap(bool writeable) override {
        if (writeable)
            throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "SourceIo::mmap");
        if (m_source.memory)
            return const_cast<Exiv2::byte*>(m_source.memory);
        // A raw photo of tens of megabytes keeps its tags in a few pages:
        // mapped, only those are read (see OnBusError for a file cut short).
        if (!m_map && !m_whole && m_source.size > 0) {
            void* map =
                ::mmap(nullptr, size_t(m_source.size), PROT_READ, MAP_PRIVATE, m_source.fd, 0);
            if (map != MAP_FAILED) {
                m_slot = ClaimSlot(map, size_t(m_source.size));
                if (m_slot >= 0)
                    m_map = static_cast<Exiv2::byte*>(map);
                else
                    ::munmap(map, size_t(m_source.size));
            }
        }
        if (m_map)
            return m_map;
        // No map to be had: the whole file, read.
        if (!m_whole && m_source.size > 0) {
            // Not zeroed first: every byte is read over at once.
            std::unique_ptr<Exiv2::byte[]> whole(new Exiv2::byte[size_t(m_source.size)]);
            for (std::int64_t done = 0; done < m_source.size;) {
                const std::int64_t got =
                    m_source.ReadAt(done, whole.get() + done, m_source.size - done);
                if (got <= 0)
                    throw Exiv2::Error(Exiv2::kerInputDataReadFailed);
                done += got;
            }
            m_whole = std::move(whole);
        }
        return m_whole.get();
    }
    int munmap() override { return 0; }
    long tell() const override { return long(m_at); }
    size_t size() const override { return size_t(m_source.size); }
    bool isopen() const override { return true; }
    int error() const override { return 0; }
    bool eof() const override { return m_eof; }
    std::string path() const override { return "photo"; }

  private:
    ByteSource m_source;
    std::int64_t m_at = 0;
    bool m_eof = false;
    std::unique_ptr<Exiv2::byte[]> m_whole;
    Exiv2::byte* m_map = nullptr;
    int m_slot = -1;
};
}  // namespace

bool TakeCutShort() {
    const bool cut = t_cutShort != 0;
    t_cutShort = 0;
    return cut;
}

Exiv2::BasicIo::AutoPtr PhotoSource(const ByteSource& source) {
    return Exiv2::BasicIo::AutoPtr(new SourceIo(source));
}
