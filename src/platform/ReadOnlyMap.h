#pragma once

#include <cstddef>
#include <cstdint>

class ReadOnlyFile;

// A whole open file mapped for reading, so that only the pages read are
// fetched: a raw photo of tens of megabytes keeps its tags in a few pages.
// Another program may cut the file short after it was mapped; a page past
// the cut then reads as zeros and TakeMapCutShort tells of it, never a fault.
class ReadOnlyMap {
  public:
    ReadOnlyMap() = default;
    ~ReadOnlyMap();
    ReadOnlyMap(const ReadOnlyMap&) = delete;
    ReadOnlyMap& operator=(const ReadOnlyMap&) = delete;

    // Maps the first `size` bytes of `file`; false when no map can be had
    // (the caller reads the file instead).
    bool Map(const ReadOnlyFile& file, std::int64_t size);
    const unsigned char* Data() const { return m_data; }

  private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    int m_slot = -1;
};

// Whether a map read on this thread met a page past its file's end since the
// last call; clears it.
bool TakeMapCutShort();
