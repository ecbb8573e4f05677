#pragma once

#include <exiv2/basicio.hpp>

#include "MediaParsers.h"

// What Exiv2 reads a photo through: the file read piece by piece with
// pread (only the pieces a format asks for), or bytes in memory. Never a
// map of the file: a file cut short while it is read (truncated by another
// program, a share whose reads come up short) then reads short, which
// Exiv2 answers with an error, where a map would kill the process (SIGBUS).
// Formats that want the whole file at once (TIFF and the raw formats built
// on it) get a copy read into memory; a copy that comes up short is an error.
Exiv2::BasicIo::AutoPtr PhotoSource(const ByteSource& source);
