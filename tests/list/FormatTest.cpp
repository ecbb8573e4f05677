/*
 * Checks the text forms of sizes, file times and counts. Sizes are plain decimal, and times given
 * in nanoseconds since the epoch are printed as UTC to the second. The no-time marker gives empty
 * text, and counts are grouped by thousands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "FileEntry.h"
#include "Format.h"
#include "Progress.h"

namespace {
TEST(FormatSize, ShowsTheFullSixtyFourBitSize) {
    EXPECT_EQ(FormatSize(0), "0");
    EXPECT_EQ(FormatSize(3000000000ULL), "3000000000");
    EXPECT_EQ(FormatSize(4294967296ULL), "4294967296");
    EXPECT_EQ(FormatSize(5368709120ULL), "5368709120");
}

constexpr std::int64_t kSecond = 1000000000;

TEST(FormatFileTime, PrintsUtcWhateverTheTimeZone) {
    // 2008-03-07 09:05:01 UTC
    const std::int64_t t = 1204880701LL * kSecond + 123;
    // The extra 123 ns is dropped, and each TZ must give the same text. TZ is unset afterwards so
    // later tests see the default zone.
    for (const char* zone : {"UTC", "Asia/Seoul", "America/New_York"}) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(FormatFileTime(t), "2008-03-07 09:05:01") << zone;
    }
    unsetenv("TZ");
    tzset();
}

TEST(FormatFileTime, CalendarEdges) {
    EXPECT_EQ(FormatFileTime(0), "1970-01-01 00:00:00");
    EXPECT_EQ(FormatFileTime(951782400LL * kSecond), "2000-02-29 00:00:00");
    // One nanosecond before the epoch rounds down to the previous second, not toward zero.
    EXPECT_EQ(FormatFileTime(-1), "1969-12-31 23:59:59");
    EXPECT_EQ(FormatFileTime(4102444799LL * kSecond), "2099-12-31 23:59:59");
}

TEST(FormatFileTime, NoBirthTimeGivesEmptyText) {
    EXPECT_EQ(FormatFileTime(FileEntry::kNoTime), "");
}
}  // namespace

namespace {
TEST(GroupedCount, ThousandsSeparated) {
    EXPECT_EQ(GroupedCount(0), "0");
    EXPECT_EQ(GroupedCount(999), "999");
    EXPECT_EQ(GroupedCount(12345), "12,345");
    EXPECT_EQ(GroupedCount(1000000), "1,000,000");
}
}  // namespace
