// A file cut short while it is read: another program truncates it, or a
// share's reads come up short. Reading what a file holds must give an empty
// record then, never kill the program (a mapped file past its end is SIGBUS).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "FuseServer.h"
#include "MediaFixtures.h"
#include "MediaReader.h"
#include "PathListLines.h"
#include "Progress.h"
#include "TestDir.h"

namespace {
// Serves `source` as `name` below `mountPoint`, delivering only its first
// `delivered` bytes; unmounted when it goes.
class ShortReadMount {
  public:
    ShortReadMount(const QString& source, qint64 delivered, const QString& name,
                   const QString& mountPoint)
        // Mounted once the file answers with its promised size.
        : m_server(SHORT_READ_FS, {source, QString::number(delivered), name, mountPoint},
                   mountPoint, [=] {
                       struct stat st;
                       return ::stat(QFile::encodeName(mountPoint + u'/' + name).constData(),
                                     &st) == 0 &&
                              st.st_size == QFileInfo(source).size();
                   }) {}
    bool Mounted() const { return m_server.Mounted(); }

  private:
    FuseServer m_server;
};

// A TIFF that holds nothing but its tags: Exiv2 reads it through a map of
// the whole file, not piece by piece as a JPEG.
void WriteTiff(const QString& path, const PhotoTags& tags) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Little-endian header, the first folder of tags at 8 with one tag (the
    // width, 1), and no next folder.
    file.write(
        QByteArray("II*\0\x08\0\0\0"
                   "\x01\0"
                   "\x00\x01\x03\0\x01\0\0\0\x01\0\0\0"
                   "\0\0\0\0",
                   26));
    file.close();
    WriteExif(path, tags);
}

struct ShortCase {
    const char* name;
    std::function<void(const QString&)> write;
    // The record read whole, to show that the file system serves it.
    std::function<bool(const MediaRecord&)> readWhole;
};

TEST(ShortReads, AFileCutShortWhileReadIsAnEmptyRecord) {
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0)
        GTEST_SKIP() << "needs /dev/fuse and root to mount it";
    if (!qEnvironmentVariableIsSet("MORVANTIX_PRIVATE_MOUNTS"))
        GTEST_SKIP() << "needs a mount namespace of its own; tests/fault/run-private.sh gives one";
    // Tags long enough that the first page of the file cannot hold them.
    const QString model = QString(20000, u'M');
    const ShortCase cases[] = {
        {"photo.jpg",
         [&](const QString& p) {
             WriteJpeg(p, {"2024:05:01 14:30:12", "Maker", model});
         },
         [&](const MediaRecord& r) { return r.model == model && r.taken.isValid(); }},
        {"scan.tif",
         [&](const QString& p) {
             WriteTiff(p, {"2024:05:01 14:30:12", "Maker", model});
         },
         [&](const MediaRecord& r) { return r.model == model; }},
        {"song.mp3",
         [&](const QString& p) {
             WriteMp3(p, {"artist", model, "album", "genre"}, 4);
         },
         [&](const MediaRecord& r) { return r.title == model; }},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir d;
        const QString source = d / c.name;
        c.write(source);
        {
            ShortReadMount whole(source, QFileInfo(source).size(), c.name, d.Folder("whole"));
            ASSERT_TRUE(whole.Mounted());
            EXPECT_TRUE(c.readWhole(ReadMediaFile(d / "whole/" + c.name).record));
        }
        for (const qint64 delivered : {qint64(0), qint64(100), qint64(4096), qint64(6000)}) {
            SCOPED_TRACE(delivered);
            const QString at = d.Folder(QStringLiteral("short%1").arg(delivered));
            ShortReadMount cut(source, delivered, c.name, at);
            ASSERT_TRUE(cut.Mounted());
            const MediaRead read = ReadMediaFile(at + u'/' + c.name);  // alive after it
            EXPECT_TRUE(read.opened);
            EXPECT_TRUE(read.record.model.isEmpty());
            EXPECT_TRUE(read.record.title.isEmpty());
            EXPECT_FALSE(read.record.taken.isValid());
        }
    }
}
}  // namespace

// A path list cut short while it is read is a shorter list: the lines that
// came, the one cut in the middle, nothing after, and no fault.
TEST(ShortReads, APathListCutShortIsAShorterList) {
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0)
        GTEST_SKIP() << "needs /dev/fuse and root to mount it";
    if (!qEnvironmentVariableIsSet("MORVANTIX_PRIVATE_MOUNTS"))
        GTEST_SKIP() << "needs a mount namespace of its own; tests/fault/run-private.sh gives one";
    TestDir d;
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "/tmp/line" + QByteArray::number(i) + "\r\n";
    const QString source = d / "list.txt";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    constexpr qint64 kDelivered = 4096;  // one page, ending in the middle of a line
    ShortReadMount cut(source, kDelivered, "list.txt", d.Folder("cut"));
    ASSERT_TRUE(cut.Mounted());
    ProgressTicker ticker(nullptr);
    PathListLines lines;
    ASSERT_TRUE(lines.Open(d / "cut/list.txt", ticker)) << qPrintable(lines.Problem());
    QStringList read;
    for (QString line; lines.Next(&line);)
        read << line;
    const QList<QByteArray> expected = text.left(kDelivered).split('\n');
    ASSERT_EQ(read.size(), expected.size());
    EXPECT_EQ(read.first(), QStringLiteral("/tmp/line0\r"));
    EXPECT_EQ(read.last(), QString::fromUtf8(expected.last()));
}
