#pragma once

// The parsers behind ReadMediaFile and ReadMediaBytes, one per library. Each
// fills what it finds into the record and lets nothing escape: every
// exception a library throws is caught inside.

#include <QStringView>
#include <cstddef>
#include <cstdint>

#include "MediaRecord.h"

namespace TagLib {
class IOStream;
}

class ReadOnlyFile;

// Bytes a parser may read: an open file (read at offsets, so many threads
// may share nothing but the open file) or memory.
struct ByteSource {
    const ReadOnlyFile* file = nullptr;
    const unsigned char* memory = nullptr;
    std::int64_t size = 0;
    // Reads up to `count` bytes at `offset`; the count read, 0 at the end, -1 on an error.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t count) const;
};

// Photos through Exiv2, reading the source as the format asks (PhotoSource.h).
void ReadPhoto(const ByteSource& source, MediaRecord& record);
// Whether the photo last read on this thread was found cut short; clears it.
bool TakeCutShort();
// Audio through TagLib; `extension` (lower case) picks the format.
void ReadAudio(TagLib::IOStream& stream, QStringView extension, MediaRecord& record);
void ReadAudio(const ByteSource& source, QStringView extension, MediaRecord& record);
// Video through libavformat's demuxers, reading headers only.
void ReadVideo(const ByteSource& source, MediaRecord& record);

// "2024:05:01 14:30:12" (EXIF) or "2024-05-01T14:30:12..." (XMP), as a
// wall-clock time; invalid when the text is neither or all zeros.
QDateTime ParseCameraTime(QStringView text);
