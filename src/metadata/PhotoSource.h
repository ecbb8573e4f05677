#pragma once

#include <exiv2/basicio.hpp>

#include "MediaParsers.h"

// What Exiv2 reads a photo through: the file read piece by piece at its
// offsets (only the pieces a format asks for), or bytes in memory. A file cut
// short while it is read (truncated by another program, a share whose reads
// come up short) then reads short, which Exiv2 answers with an error.
// Formats that want the whole file at once (TIFF and the raw formats built
// on it, tens of megabytes for a few kilobytes of tags) get it mapped, so
// that only the pages read are fetched; a page past a cut is given as zeros
// (ReadOnlyMap, platform), never a fault. Where no map can be had, the whole
// file is read into memory.
Exiv2::BasicIo::AutoPtr PhotoSource(const ByteSource& source);
