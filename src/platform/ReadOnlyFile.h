#pragma once

#include <QString>
#include <cstdint>

#include "FileStamp.h"

// A regular file opened for reading alone, for parsers that read pieces of it
// at any offset, from more than one thread at once (nothing is shared but
// the open file). Opening never waits on a FIFO or a device, and leaves the
// access time as it was where the system lets us ask.
class ReadOnlyFile {
  public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // True when `path` is open and a regular file (its stamp then in Stamp());
    // false when it is gone, unreadable or anything else.
    bool Open(const QString& path);
    // What the open file showed when it was opened.
    const FileStamp& Stamp() const { return m_stamp; }
    // Reads up to `count` bytes at `offset`: the count read, 0 at the end, -1 on an error.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t count) const;
    // The system's descriptor or handle, for ReadOnlyMap.
    std::intptr_t Native() const { return m_native; }

  private:
    std::intptr_t m_native = -1;
    FileStamp m_stamp;
};
