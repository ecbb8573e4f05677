// Reading what files hold: fixtures written through the libraries, broken
// files of every kind, the cache, and that reading never changes a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "MediaCache.h"
#include "MediaFixtures.h"
#include "MediaReader.h"
#include "TestDir.h"
#include "VideoFixture.h"

namespace {
// Builds a QString from a UTF-8 literal; used below for file names and tag texts.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The kind comes from the file name's extension alone, compared without case.
TEST(MediaKindOf, ByExtensionCaseIgnored) {
    EXPECT_EQ(MediaKindOf(u"/a/IMG_0001.JPG"), MediaKind::Photo);
    EXPECT_EQ(MediaKindOf(u"/a/IMG_0001.cr2"), MediaKind::Photo);
    EXPECT_EQ(MediaKindOf(u"/a/song.Mp3"), MediaKind::Audio);
    EXPECT_EQ(MediaKindOf(u"/a/clip.MOV"), MediaKind::Video);
    EXPECT_EQ(MediaKindOf(u"/a/notes.txt"), MediaKind::None);
    // A dot in a folder name is no extension, and a name that is only ".jpg" has none either, so
    // both give None.
    EXPECT_EQ(MediaKindOf(u"/a.jpg/noextension"), MediaKind::None);
    EXPECT_EQ(MediaKindOf(u"/a/.jpg"), MediaKind::None);
}

TEST(ReadMediaFile, PhotoFieldsWithOrientationTurningThePixels) {
    TestDir d;
    const QString path = d / "a.jpg";
    WriteJpeg(path, {"2024:05:01 14:30:12", "Canon", "Canon EOS R6", 6}, 16, 10);
    const MediaRead read = ReadMediaFile(path);
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.record.kind, MediaKind::Photo);
    EXPECT_EQ(read.record.taken, WallClock(QDate(2024, 5, 1), QTime(14, 30, 12)));
    EXPECT_EQ(read.record.make, "Canon");
    EXPECT_EQ(read.record.model, "Canon EOS R6");
    // Orientation 6 shows the 16 x 10 picture turned a quarter.
    EXPECT_EQ(read.record.width, 10);
    EXPECT_EQ(read.record.height, 16);
}

TEST(ReadMediaFile, SubsecondsFromExifElseDigitizedElseXmpFraction) {
    TestDir d;
    struct Case {
        const char* exifTaken;  // empty: only XMP
        const char* original;
        const char* digitized;
        const char* xmp;
        int ms;
    };
    // Sub-second digits are a fraction of a second: "12" is 0.12 s, so 120 ms; "5" is 500 ms;
    // "123456" is cut to 123 ms. The original's digits win over the digitized ones (7 over 9), a
    // value with a non-digit gives 0, and without an EXIF date the fraction comes from the XMP
    // date itself.
    const Case cases[] = {
        {"2024:05:01 14:30:12", "12", "", "", 120},
        {"2024:05:01 14:30:12", "5", "", "", 500},
        {"2024:05:01 14:30:12", "123456", "", "", 123},
        {"2024:05:01 14:30:12", "", "045", "", 45},
        {"2024:05:01 14:30:12", "7", "9", "", 700},
        {"2024:05:01 14:30:12", "", "", "", 0},
        {"2024:05:01 14:30:12", "x1", "", "", 0},
        {"", "", "", "2024-05-01T14:30:12.12+09:00", 120},
        {"", "", "", "2024-05-01T14:30:12", 0},
    };
    int k = 0;
    for (const Case& c : cases) {
        const QString path = d / QStringLiteral("p%1.jpg").arg(k++);
        SCOPED_TRACE(path.toStdString());
        // Each file gets only the EXIF date (empty in the XMP cases) and no orientation; the
        // sub-second and XMP texts are written over it next.
        WriteJpeg(path, {QString::fromLatin1(c.exifTaken), {}, {}, 0});
        WriteSubseconds(path, QString::fromLatin1(c.original), QString::fromLatin1(c.digitized),
                        QString::fromLatin1(c.xmp));
        const MediaRead read = ReadMediaFile(path);
        EXPECT_EQ(read.record.taken, WallClock(QDate(2024, 5, 1), QTime(14, 30, 12, c.ms)));
    }
}

// Unlike the date, the pixel size is read even where the file holds no EXIF.
TEST(ReadMediaFile, ScreenshotWithoutExifHasPixelsButNoDate) {
    TestDir d;
    WritePng(d / "shot.png", 20, 12);
    const MediaRead read = ReadMediaFile(d / "shot.png");
    ASSERT_TRUE(read.opened);
    EXPECT_FALSE(read.record.taken.isValid());
    EXPECT_TRUE(read.record.make.isEmpty());
    EXPECT_EQ(read.record.width, 20);
}

TEST(ReadMediaFile, Mp3AndFlacTagsAndLength) {
    TestDir d;
    const AudioTags tags{U("아이유"), U("밤편지"), U("팔레트"), U("발라드"), 7, 2017};
    WriteMp3(d / "a.mp3", tags, 2);
    WriteFlac(d / "b.flac", tags, 3);
    for (const char* name : {"a.mp3", "b.flac"}) {
        SCOPED_TRACE(name);
        const MediaRecord r = ReadMediaFile(d / name).record;
        EXPECT_EQ(r.kind, MediaKind::Audio);
        EXPECT_EQ(r.artist, tags.artist);
        EXPECT_EQ(r.title, tags.title);
        EXPECT_EQ(r.album, tags.album);
        EXPECT_EQ(r.genre, tags.genre);
        EXPECT_EQ(r.track, 7);
        EXPECT_EQ(r.year, 2017);
    }
    // The MP3 length only has to be within 100 ms of 2 s, while the FLAC's 3 s must be exact.
    EXPECT_NEAR(ReadMediaFile(d / "a.mp3").record.durationMs, 2000, 100);
    EXPECT_EQ(ReadMediaFile(d / "b.flac").record.durationMs, 3000);
}

TEST(ReadMediaFile, VideoCreationTimeInLocalTimeAndLength) {
    TestDir d;
    WriteVideo(d / "clip.mov", "2024-05-01T05:30:12.000000Z", 2);
    const MediaRecord r = ReadMediaFile(d / "clip.mov").record;
    EXPECT_EQ(r.kind, MediaKind::Video);
    // The expected time is the file's UTC creation time turned into local time, so the check holds
    // in whatever time zone the tests run.
    const QDateTime local = QDateTime(QDate(2024, 5, 1), QTime(5, 30, 12), Qt::UTC).toLocalTime();
    EXPECT_EQ(r.taken, WallClock(local.date(), local.time()));
    EXPECT_NEAR(r.durationMs, 2000, 100);
}

// A file of no media kind is passed over by its name: not even opened.
TEST(ReadMediaFile, OtherFilesAreNotOpened) {
    TestDir d;
    WriteJpeg(d / "photo.jpg", {"2024:05:01 14:30:12", {}, {}, 0});
    // A byte-for-byte copy of a valid JPEG under a .txt name, so only the name can keep it from
    // being read.
    QFile::copy(d / "photo.jpg", d / "photo.txt");
    const MediaRead read = ReadMediaFile(d / "photo.txt");
    EXPECT_FALSE(read.opened);
    EXPECT_EQ(read.record.kind, MediaKind::None);
    EXPECT_FALSE(read.record.taken.isValid());
}

// Truncated, corrupt and crafted files of every kind: no crash, no hang,
// a record without fields.
TEST(ReadMediaFile, BrokenFilesGiveEmptyRecords) {
    TestDir d;
    WriteJpeg(d / "good.jpg", {"2024:05:01 14:30:12", "Canon", "R6", 0});
    const QByteArray jpeg = d.Read("good.jpg");
    // Keeps the first two bytes of the valid JPEG and appends a crafted segment after them.
    QByteArray hugeSegment = jpeg.left(2);
    hugeSegment += QByteArray::fromHex("FFE1FFFF") + "Exif\0\0II*\0" + QByteArray(40, '\xff');
    // The same crafted bytes go under both .tif and .cr2 below, so each reader chosen by extension
    // meets them.
    QByteArray tiffLoop = QByteArray::fromHex("49492A0008000000") + QByteArray::fromHex("0100") +
                          QByteArray::fromHex(
                              "6987040001000000"
                              "08000000") +
                          QByteArray(4, 0);
    // Valid audio from the fixtures, cut below to a few hundred or twenty bytes.
    const QByteArray mp3 = SilentMp3Frames(10);
    const QByteArray flac = BareFlac(3);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated.jpg", jpeg.left(jpeg.size() / 3)},
        {"header-only.jpg", jpeg.left(4)},
        {"huge-segment.jpg", hugeSegment},
        {"noise.jpg", QByteArray(4096, '\x5a')},
        {"ifd-loop.tif", tiffLoop},
        {"ifd-loop.cr2", tiffLoop},
        {"empty.png", QByteArray()},
        {"noise.heic", QByteArray("\0\0\0\x18"
                                  "ftypheic",
                                  12) +
                           QByteArray(100, '\x01')},
        {"half-frame.mp3", mp3.left(300)},
        {"noise.mp3", QByteArray::fromHex("494433040000007F7F7F7F") + QByteArray(64, 'x')},
        {"streaminfo-cut.flac", flac.left(20)},
        {"noise.flac", QByteArray("fLaC") + QByteArray(200, '\xff')},
        {"noise.ogg", QByteArray("OggS") + QByteArray(100, '\x07')},
        {"noise.m4a", QByteArray("\0\0\0\x08"
                                 "ftyp",
                                 8) +
                          QByteArray::fromHex("FFFFFFFF6D6F6F76")},
        {"noise.mp4", QByteArray("\xff\xff\xff\xff"
                                 "ftypisom",
                                 12) +
                          QByteArray(64, '\0')},
        {"noise.mkv", QByteArray::fromHex("1A45DFA3") + QByteArray(64, '\xff')},
        {"noise.avi", QByteArray("RIFF\xff\xff\xff\x7f"
                                 "AVI LIST",
                                 16) +
                          QByteArray(32, '\xee')},
        {"empty.mov", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.File(U(c.name), c.bytes);
        const MediaRead read = ReadMediaFile(d / U(c.name));
        // Even for unreadable content the kind is the one the name gives, while every field read
        // from content stays empty.
        EXPECT_EQ(read.record.kind, MediaKindOf(U(c.name)));
        EXPECT_FALSE(read.record.taken.isValid());
        EXPECT_TRUE(read.record.make.isEmpty() && read.record.artist.isEmpty());
        // The same through memory, as the fuzz target reads.
        const MediaRecord fromBytes =
            ReadMediaBytes(MediaKindOf(U(c.name)), U(c.name).section(u'.', -1), c.bytes);
        EXPECT_FALSE(fromBytes.taken.isValid());
    }
}

// Reading leaves every byte and every time of the file as it was, the
// access time too (the files here are ours, so O_NOATIME is allowed).
TEST(ReadMediaFile, NeverChangesTheFileNorItsAccessTime) {
    TestDir d;
    WriteJpeg(d / "a.jpg", {"2024:05:01 14:30:12", "Canon", "R6", 0});
    WriteMp3(d / "b.mp3", {U("가수"), U("노래"), {}, {}, 1, 2020});
    WriteVideo(d / "c.mov", "2024-05-01T05:30:12.000000Z", 1);
    for (const char* name : {"a.jpg", "b.mp3", "c.mov"}) {
        SCOPED_TRACE(name);
        const QByteArray path = QFile::encodeName(d / U(name));
        // Access a day before modification: a relatime mount would renew it on a read.
        struct stat before {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);
        // The access time moves to a day before the modification time, which keeps its value; the
        // access nanoseconds become zero.
        const timespec times[2] = {{before.st_mtim.tv_sec - 86400, 0}, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        const QByteArray content = d.Read(U(name));
        // Reading the content may itself renew the access time, so the baseline is taken again
        // after it and only ReadMediaFile's effect is compared.
        ASSERT_EQ(::stat(path.constData(), &before), 0);

        const MediaRead read = ReadMediaFile(d / U(name));
        ASSERT_TRUE(read.opened);
        struct stat after {};
        ASSERT_EQ(::stat(path.constData(), &after), 0);
        // Only access seconds, modification and change nanoseconds, and the bytes are compared.
        EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        EXPECT_EQ(d.Read(U(name)), content);
    }
}

// Parsed counts the files the cache has actually read; the test follows it after each Get.
TEST(MediaCache, ReadsEachItemOnceUntilItChanges) {
    TestDir d;
    WriteJpeg(d / "a.jpg", {"2024:05:01 14:30:12", {}, {}, 0});
    d.File("notes.txt", "text");
    MediaCache cache;
    EXPECT_TRUE(cache.Get(d / "a.jpg")->taken.isValid());
    EXPECT_EQ(cache.Parsed(), 1);
    EXPECT_TRUE(cache.Get(d / "a.jpg")->taken.isValid());
    EXPECT_EQ(cache.Parsed(), 1);
    // Renamed, it is the same item: still known.
    ASSERT_TRUE(QFile::rename(d / "a.jpg", d / "b.jpg"));
    // After a rename the count stays at 1, so the cache does not tell items apart by path alone.
    EXPECT_TRUE(cache.Get(d / "b.jpg")->taken.isValid());
    EXPECT_EQ(cache.Parsed(), 1);
    // Rewritten with another date: read again.
    WriteExif(d / "b.jpg", {"2020:01:02 03:04:05", {}, {}, 0});
    // The rewrite also sets the modification time to a fixed value, and the next Get parses again
    // and returns the new date.
    d.SetModified("b.jpg", 1'600'000'000);
    EXPECT_EQ(cache.Get(d / "b.jpg")->taken, WallClock(QDate(2020, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(cache.Parsed(), 2);
    // Other files are never parsed.
    EXPECT_EQ(cache.Get(d / "notes.txt")->kind, MediaKind::None);
    EXPECT_EQ(cache.Parsed(), 2);
}
}  // namespace
