// Real phones' and cameras' files, from Debian's source package of Exiv2
// (its test/data, fetched by scripts/fetch-sample-files.sh, which `make test`
// runs): what they give, and that none of them, fuzzing cases included,
// breaks the reader of either kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "MediaReader.h"
#include "TestDir.h"

namespace {
QString SamplesFolder(const char* package = "exiv2") {
    QString root = qEnvironmentVariable("MORVANTIX_SAMPLES");
    if (root.isEmpty()) {
        const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
        root = (cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache) +
               QStringLiteral("/morvantix/samples");
    }
    return root + u'/' + QString::fromLatin1(package);
}

#define REQUIRE_SAMPLES(folder)                                \
    if (!QFile::exists(folder + QStringLiteral("/.complete"))) \
    GTEST_SKIP() << "no samples in " << folder.toStdString()   \
                 << ": run scripts/fetch-sample-files.sh"

TEST(RealFiles, PhonesAndCamerasOfTodayAreNamedByTheirTags) {
    const QString folder = SamplesFolder();
    REQUIRE_SAMPLES(folder);
    struct Case {
        const char* file;
        const char* taken;
        const char* make;
        const char* model;
        const char* lens;
    };
    const Case cases[] = {
        // iPhone HEIC, a Nikon's HEIC, AVIF (ISO base media files).
        {"IMG_3578.heic", "2020-04-17 10:03:40", "Apple", "iPhone XR",
         "iPhone XR back camera 4.25mm f/1.8"},
        {"Stonehenge.heic", "2015-07-16 15:38:54", "NIKON CORPORATION", "NIKON D5300",
         "18.0-250.0 mm f/3.5-6.3"},
        {"avif.avif", "2018-08-15 11:37:35", "", "", ""},
        // Canon's raw of today, its lens in Canon's own tag.
        {"Canon-R6-pruned.CR3", "2021-05-12 12:21:21", "Canon", "Canon EOS R6",
         "RF70-200mm F2.8 L IS USM"},
        // A lens type the camera left unknown ("n/a") is no lens.
        {"exiv2-canon-eos-300d.jpg", nullptr, "Canon", nullptr, ""},
        // A lens only a maker note numbers, as Exiv2 names it.
        {"exiv2-bug884a.jpg", nullptr, "PENTAX Corporation", nullptr,
         "Tamron SP AF 17-50mm F2.8 XR Di II"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MediaRead read = ReadMediaFile(folder + u'/' + QString::fromLatin1(c.file));
        ASSERT_TRUE(read.opened);
        const MediaRecord& r = read.record;
        if (c.taken)
            EXPECT_EQ(r.taken.toString(u"yyyy-MM-dd HH:mm:ss"), QString::fromLatin1(c.taken));
        EXPECT_EQ(r.make, QString::fromLatin1(c.make));
        if (c.model)
            EXPECT_EQ(r.model, QString::fromLatin1(c.model));
        EXPECT_EQ(r.lens, QString::fromLatin1(c.lens));
    }
}

// ExifTool's own samples: cameras' AVI keep their time in IDIT, a wall
// clock; a CR3 stripped of its pictures, which Exiv2 stops reading after its
// tags, is named by them.
TEST(RealFiles, ExifToolsSamples) {
    const QString folder = SamplesFolder("exiftool");
    REQUIRE_SAMPLES(folder);
    struct Case {
        const char* file;
        const char* taken;
        const char* model;
    } cases[] = {
        {"RIFF.avi", "2003-03-10 15:04:43", ""},
        {"Pentax.avi", "2009-10-27 12:14:34", ""},
        {"CanonRaw.cr3", "2018-02-21 12:08:56", "Canon EOS M50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MediaRecord r = ReadMediaFile(folder + u'/' + QString::fromLatin1(c.file)).record;
        EXPECT_EQ(r.taken.toString(u"yyyy-MM-dd HH:mm:ss"), QString::fromLatin1(c.taken));
        EXPECT_EQ(r.model, QString::fromLatin1(c.model));
    }
}

// Every file, whatever its name, read as a photo and as a video (through a
// link whose name chooses the reader): the ASan build runs this over Exiv2's
// fuzzing cases. Most real photos must still give a date.
TEST(RealFiles, NoneBreaksEitherReader) {
    const QString folder = SamplesFolder();
    REQUIRE_SAMPLES(folder);
    TestDir d;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_GT(files.size(), 400);
    int dated = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        for (const char* as : {"photo.jpg", "video.mov"}) {
            const QString link = d / QString::fromLatin1(as);
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(folder + u'/' + file, link));
            const MediaRead read = ReadMediaFile(link);
            EXPECT_TRUE(read.opened);
            dated += read.record.taken.isValid();
        }
    }
    EXPECT_GT(dated, 150);
}
}  // namespace
