// Where a date, a camera or a lens is found when the usual tag is missing:
// photos whose date lives only in XMP or IPTC, lenses in a maker's tags,
// and videos of every container libavformat reads.
#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "MediaReader.h"
#include "TestDir.h"
#include "VideoFixture.h"

namespace {
using Tags = std::initializer_list<std::pair<const char*, const char*>>;

QDateTime At(int y, int mo, int d, int h, int mi, int s) {
    return WallClock(QDate(y, mo, d), QTime(h, mi, s));
}

MediaRecord PhotoWith(const TestDir& d, const QString& name, Tags tags) {
    WriteJpeg(d / name, {});
    WriteTags(d / name, tags);
    return ReadMediaFile(d / name).record;
}

TEST(PhotoTagFallback, DateTakenFromExifThenXmpThenIptc) {
    TestDir d;
    struct Case {
        const char* what;
        Tags tags;
        QDateTime taken;
    };
    const Case cases[] = {
        {"xmp-exif",
         {{"Xmp.exif.DateTimeOriginal", "2021-03-04T05:06:07"}},
         At(2021, 3, 4, 5, 6, 7)},
        {"xmp-photoshop",
         {{"Xmp.photoshop.DateCreated", "2021-03-04T05:06:07+09:00"}},
         At(2021, 3, 4, 5, 6, 7)},
        {"xmp-create", {{"Xmp.xmp.CreateDate", "2021-03-04T05:06:07Z"}}, At(2021, 3, 4, 5, 6, 7)},
        {"iptc",
         {{"Iptc.Application2.DateCreated", "2019-08-09"},
          {"Iptc.Application2.TimeCreated", "10:11:12+02:00"}},
         At(2019, 8, 9, 10, 11, 12)},
        // DateTimeOriginal in the first IFD, where some cameras put it.
        {"ifd0",
         {{"Exif.Image.DateTimeOriginal", "2006:05:27 12:37:03"}},
         At(2006, 5, 27, 12, 37, 3)},
        // A day without its time is taken at midnight.
        {"iptc-day", {{"Iptc.Application2.DateCreated", "2019-08-09"}}, At(2019, 8, 9, 0, 0, 0)},
        // Where they disagree, EXIF wins, then XMP, then IPTC.
        {"all",
         {{"Exif.Photo.DateTimeOriginal", "2024:05:01 14:30:12"},
          {"Xmp.exif.DateTimeOriginal", "2021-03-04T05:06:07"},
          {"Iptc.Application2.DateCreated", "2019-08-09"}},
         At(2024, 5, 1, 14, 30, 12)},
        {"xmp-and-iptc",
         {{"Xmp.photoshop.DateCreated", "2021-03-04T05:06:07"},
          {"Iptc.Application2.DateCreated", "2019-08-09"},
          {"Iptc.Application2.TimeCreated", "10:11:12"}},
         At(2021, 3, 4, 5, 6, 7)},
        // A date of XMP that is no date falls through to IPTC.
        {"bad-xmp",
         {{"Xmp.exif.DateTimeOriginal", "unknown"},
          {"Iptc.Application2.DateCreated", "2019-08-09"}},
         At(2019, 8, 9, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PhotoWith(d, QString::fromLatin1(c.what) + ".jpg", c.tags).taken, c.taken);
    }
}

// A sidecar's date is read as its XMP writes it, the camera's wall clock,
// not from the EXIF Exiv2 makes of it in UTC.
TEST(PhotoTagFallback, SidecarDateAsWritten) {
    TestDir d;
    const QString path = d / "IMG_0001.xmp";
    WriteSidecar(path, {{"Xmp.exif.DateTimeOriginal", "2005-09-07T15:07:40-07:00"},
                        {"Xmp.tiff.Model", "Canon EOS R6"}});
    const MediaRecord r = ReadMediaFile(path).record;
    EXPECT_EQ(r.taken, At(2005, 9, 7, 15, 7, 40));
    EXPECT_EQ(r.model, "Canon EOS R6");
}

TEST(PhotoTagFallback, CameraFromExifElseXmp) {
    TestDir d;
    const MediaRecord xmpOnly =
        PhotoWith(d, "xmp.jpg", {{"Xmp.tiff.Make", "FUJIFILM"}, {"Xmp.tiff.Model", "X-T4"}});
    EXPECT_EQ(xmpOnly.make, "FUJIFILM");
    EXPECT_EQ(xmpOnly.model, "X-T4");
    const MediaRecord both = PhotoWith(d, "both.jpg",
                                       {{"Exif.Image.Make", "Canon"},
                                        {"Exif.Image.Model", "Canon EOS R6"},
                                        {"Xmp.tiff.Make", "FUJIFILM"},
                                        {"Xmp.tiff.Model", "X-T4"}});
    EXPECT_EQ(both.make, "Canon");
    EXPECT_EQ(both.model, "Canon EOS R6");
}

TEST(PhotoTagFallback, LensFromExifThenXmpThenTheMakersTags) {
    TestDir d;
    struct Case {
        const char* what;
        Tags tags;
        const char* lens;
    };
    const Case cases[] = {
        {"exif",
         {{"Exif.Image.Make", "Canon"},
          {"Exif.Photo.LensModel", "RF24-105mm F4 L IS USM"},
          {"Exif.Canon.LensModel", "EF50mm f/1.8"}},
         "RF24-105mm F4 L IS USM"},
        {"xmp", {{"Xmp.exifEX.LensModel", "XF23mmF2 R WR"}}, "XF23mmF2 R WR"},
        {"canon-model",
         {{"Exif.Image.Make", "Canon"}, {"Exif.Canon.LensModel", "EF50mm f/1.8"}},
         "EF50mm f/1.8"},
        // No maker's note, no lens tag: no lens, and no maker's tag looked for.
        {"none", {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS R6"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MediaRecord r = PhotoWith(d, QString::fromLatin1(c.what) + ".jpg", c.tags);
        EXPECT_EQ(r.lens, QString::fromUtf8(c.lens));
    }
}

TEST(VideoTags, CreationTimeFromEveryContainer) {
    TestDir d;
    const QDateTime utc(QDate(2024, 5, 1), QTime(5, 30, 12), Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    for (const char* name : {"clip.mov", "clip.mp4", "clip.mkv", "clip.webm"}) {
        SCOPED_TRACE(name);
        WriteVideo(d / QString::fromLatin1(name), "2024-05-01T05:30:12.000000Z", 1);
        const MediaRecord r = ReadMediaFile(d / QString::fromLatin1(name)).record;
        EXPECT_EQ(r.taken, WallClock(local.date(), local.time()));
        EXPECT_NEAR(r.durationMs, 1000, 150);
    }
    // A date among the tags (AVI's ICRD) counts when it holds the time: a wall clock.
    WriteVideo(d / "clip.avi", {{"date", "2024-05-01 05:30:12"}}, 1);
    EXPECT_EQ(ReadMediaFile(d / "clip.avi").record.taken, WallClock(utc.date(), utc.time()));
    // A year alone (MP4's ©day) is no date taken.
    WriteVideo(d / "year.mp4", {{"date", "2010"}}, 1);
    EXPECT_FALSE(ReadMediaFile(d / "year.mp4").record.taken.isValid());
}

TEST(VideoTags, MakeAndModelWhereTheContainerKeepsThem) {
    TestDir d;
    // QuickTime's user data (©mak, ©mod).
    WriteVideo(d / "camera.mov", {{"make", "PENTAX"}, {"model", "K-x"}}, 1);
    // Apple's keys, as an iPhone writes them into its .mov.
    WriteVideo(d / "phone.mov",
               {{"com.apple.quicktime.make", "Apple"}, {"com.apple.quicktime.model", "iPhone XR"}},
               1, {{"movflags", "use_metadata_tags"}});
    const MediaRecord camera = ReadMediaFile(d / "camera.mov").record;
    EXPECT_EQ(camera.make, "PENTAX");
    EXPECT_EQ(camera.model, "K-x");
    const MediaRecord phone = ReadMediaFile(d / "phone.mov").record;
    EXPECT_EQ(phone.make, "Apple");
    EXPECT_EQ(phone.model, "iPhone XR");
    // None kept: none made up.
    WriteVideo(d / "plain.mkv", "2024-05-01T05:30:12.000000Z", 1);
    EXPECT_TRUE(ReadMediaFile(d / "plain.mkv").record.make.isEmpty());
}
}  // namespace
