#include "Format.h"

#include <cstdio>

#include "FileEntry.h"
#include "Progress.h"

QString FormatSize(std::uint64_t size) {
    return QString::number(size);
}

QString FormatFileTime(std::int64_t nanoseconds) {
    if (nanoseconds == FileEntry::kNoTime)
        return {};
    // Calendar fields from the count itself, so no time-zone file is consulted.
    constexpr std::int64_t kNanosPerSecond = 1000000000, kSecondsPerDay = 86400;
    std::int64_t seconds = nanoseconds / kNanosPerSecond;
    if (nanoseconds % kNanosPerSecond < 0)
        --seconds;
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2);

    char text[64];
    std::snprintf(text, sizeof text, "%lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(year),
                  month, day, static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return QString::fromLatin1(text);
}
