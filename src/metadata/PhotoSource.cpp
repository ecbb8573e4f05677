#include "PhotoSource.h"

#include <exiv2/error.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ReadOnlyMap.h"

namespace {
// The read on this thread found its file cut short (a read that came up
// short; a map's page past the cut is told by TakeMapCutShort).
thread_local bool t_readShort = false;

class SourceIo : public Exiv2::BasicIo {
  public:
    explicit SourceIo(const ByteSource& source) : m_source(source) {}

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
                    t_readShort = true;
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
        // mapped, only those are read (ReadOnlyMap gives a page past a cut as zeros).
        if (!m_map.Data() && !m_whole && m_source.file)
            m_map.Map(*m_source.file, m_source.size);
        if (m_map.Data())
            return const_cast<Exiv2::byte*>(m_map.Data());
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
    ReadOnlyMap m_map;
};
}  // namespace

bool TakeCutShort() {
    const bool mapCut = TakeMapCutShort();  // both cleared, whichever was set
    const bool readCut = t_readShort;
    t_readShort = false;
    return mapCut || readCut;
}

Exiv2::BasicIo::AutoPtr PhotoSource(const ByteSource& source) {
    return Exiv2::BasicIo::AutoPtr(new SourceIo(source));
}
