#pragma once

#include <QString>
#include <cstdint>

// The size column: unsigned decimal digits, no separators, no unit.
QString FormatSize(std::uint64_t size);
// The time columns: UTC as "YYYY-MM-DD hh:mm:ss", whatever the time zone;
// empty for a time the file system does not keep.
QString FormatFileTime(std::int64_t nanoseconds);
