// Naming photos by date taken: 10,000 small JPEGs with EXIF read and planned
// (warm: the files in the page cache, no record kept yet), and the whole job
// (add, template, apply) through Morvantix's code against exiftool renaming
// the same files by DateTimeOriginal in the same run.
//   morvantix_metadata_bench [photos] [exiftool-photos]
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <string>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "BenchMeasure.h"
#include "BenchPrompts.h"
#include "Columns.h"
#include "FileSystem.h"
#include "FolderNames.h"
#include "IconCache.h"
#include "InfoNaming.h"
#include "ListControl.h"
#include "MediaCache.h"
#include "NameClashes.h"
#include "TemplatePlan.h"
#include "Workspace.h"

namespace {
// The date written into the template photo; it is found again in the file's bytes and overwritten
// for each copy, so it must have the 19 characters of the "yyyy:MM:dd HH:mm:ss" dates that replace
// it.
const char kTemplateTime[] = "2000:01:01 00:00:00";
// With this template a photo taken 2024-05-01 08:00:14 is named 20240501_080014.
const char kTemplate[] = "{찍은날짜:yyyyMMdd_HHmmss}";

// Answers the template dialog with kTemplate and OK, so OnNameFromInfo runs with no one at the
// keyboard.
class TemplatePrompts : public ScriptedBenchPrompts {
  public:
    int RunTemplate(TemplateRequest& request) override {
        request.m_strTemplate = QString::fromUtf8(kTemplate);
        return IDOK;
    }
};

// One small JPEG with EXIF written through QImage and Exiv2; the files of
// the folder are its bytes with each its own date taken.
QByteArray PhotoBytes(const QString& scratch) {
    // A tiny 64 by 48 picture keeps the file small, so the runs time metadata reading more than
    // reading pixels.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(scratch, "JPEG");
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(scratch).toStdString());
    // The JPEG's existing metadata is read before the new EXIF is set, then everything is written
    // back to the scratch file.
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Canon";
    exif["Exif.Image.Model"] = "Canon EOS R6";
    exif["Exif.Photo.DateTimeOriginal"] = kTemplateTime;
    image->setExifData(exif);
    image->writeMetadata();
    QFile file(scratch);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void MakePhotos(const QString& folder, const QByteArray& bytes, int count) {
    QDir().mkpath(folder);
    // The offset of the placeholder date in the file bytes, found once and used for every copy.
    const qsizetype at = bytes.indexOf(kTemplateTime);
    const QDateTime base(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        QByteArray photo = bytes;
        const QByteArray when =
            base.addSecs(i * 7).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
        // The replacement has the same length as the placeholder, so the file keeps its size and
        // every offset in it: i=2 writes "2024:05:01 08:00:14".
        photo.replace(at, when.size(), when);
        // Five-digit numbers: i=42 gives IMG_00042.JPG.
        QFile file(QStringLiteral("%1/IMG_%2.JPG").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(photo);
    }
}

struct Window {
    ListControl list;
    IconCache icons{list, [](const QString&, bool) { return QVariant(); }};
    TemplatePrompts prompts;
    NoBenchClipboard clipboard;
    std::uint32_t flags = 0;
    // This workspace works on the real disk, so applying really renames the photo files.
    Workspace ws{list, icons, prompts, SystemFileSystem(), clipboard, flags, {}, {}, {}};
};

int CountRenamed(const QString& folder) {
    int renamed = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        renamed += name.startsWith(QStringLiteral("2024"));
    return renamed;
}

bool RunExiftool(const QString& folder) {
    // Flushing first makes every line already printed appear before anything the child process
    // writes.
    std::fflush(stdout);
    const QByteArray dir = QFile::encodeName(folder);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("exiftool", "exiftool", "-q", "-q", "-d", "%Y%m%d_%H%M%S%%-c.%%e",
                 "-FileName<DateTimeOriginal", dir.constData(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Success only when the child ended normally with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// 100,000 photos in bursts of three a second, planned into year and month
// folders and numbered where they clash: one piece of work the window does
// not answer during, so its time is the stall.
double PlanWithFolders(int count) {
    // Rows and clash entries point into records and paths, so these vectors must not grow or move
    // once filled.
    std::vector<MediaRecord> records(count);
    std::vector<TemplateRow> rows(count);
    std::vector<QString> paths(count);
    const QDateTime base(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC);
    const QString folder = QStringLiteral("/nonexistent-morvantix-bench/photos");
    for (int i = 0; i < count; ++i) {
        records[i].kind = MediaKind::Photo;
        // Three photos share each timestamp and the next burst is 11 s later: i=0 to 2 at
        // 08:00:00, i=3 to 5 at 08:00:11.
        records[i].taken = base.addSecs(i / 3 * 11);
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        paths[i] = folder + u'/' + name;
        rows[i].name = name;
        rows[i].folderName = QStringLiteral("photos");
        rows[i].numberGroup = folder;
        // The path without its four-character ".JPG": .../IMG_000007.JPG gives .../IMG_000007.
        rows[i].pairKey = paths[i].chopped(4);
        rows[i].media = &records[i];
        rows[i].modified = rows[i].created = 0;
    }
    // The photos' folder is not expected to exist on disk, so the clashes come from the rows
    // themselves.
    FolderListingCache disk(SystemFileSystem());
    // The longest piece of work between two ticks is what the window would not answer for.
    QElapsedTimer sinceTick;
    double longest = 0;
    // Each tick records the time since the previous one and restarts the timer; the timer is
    // started inside the timed work, so the first stretch counts from the start of planning.
    const std::function<void()> tick = [&] {
        if (sinceTick.isValid())
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e9);
        sinceTick.start();
    };
    int numbered = 0;
    const double seconds = Seconds([&] {
        sinceTick.start();
        TemplateOptions options;
        options.tick = tick;
        const auto plan = PlanFromTemplate(
            rows, QString::fromUtf8("{찍은날짜:yyyy}/{찍은날짜:MM}/{찍은날짜:yyyyMMdd_HHmmss}"),
            options);
        // std::get throws std::bad_variant_access if the plan holds anything other than a
        // TemplatePlan.
        const TemplatePlan& names = std::get<TemplatePlan>(plan);
        std::vector<ClashRow> clash(count);
        for (int i = 0; i < count; ++i)
            clash[i] = {folder + u'/' + names.folders[i], names.names[i], &paths[i], false};
        numbered = int(NumberClashingNames(clash, disk, tick).size());
        // A final tick counts the stretch from the last tick inside the numbering to the end.
        tick();
    });
    // In each burst of three, one photo keeps its name and two are numbered; 100000 rows make
    // 33333 full bursts and one lone photo, so 66666 are expected.
    if (numbered != count / 3 * 2)
        std::printf("  numbered %d, not %d!\n", numbered, count / 3 * 2);
    std::printf("  %.3f s in all, the longest stretch between two ticks %.3f s\n", seconds,
                longest);
    return longest;
}

QString BenchBase() {
    // A non-empty MORVANTIX_BENCH_DIR wins; otherwise /dev/shm, which on Linux lives in memory,
    // and the temporary folder when it is absent.
    const char* chosen = std::getenv("MORVANTIX_BENCH_DIR");
    if (chosen && *chosen)
        return QString::fromLocal8Bit(chosen);
    struct stat st;
    return ::stat("/dev/shm", &st) == 0 ? QStringLiteral("/dev/shm") : QDir::tempPath();
}
}  // namespace

int main(int argc, char* argv[]) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int photos = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int exifPhotos = argc > 2 ? std::atoi(argv[2]) : 2000;
    const QString base =
        QStringLiteral("%1/morvantix-metadata-%2").arg(BenchBase()).arg(::getpid());
    QDir().mkpath(base);
    const QByteArray bytes = PhotoBytes(base + "/scratch.jpg");
    std::printf("photo of %lld bytes with EXIF; files in %s\n",
                static_cast<long long>(bytes.size()), qPrintable(base));

    // 1. Read and planned, warm: the files were just written (page cache),
    // the records are read afresh each round.
    const QString readFolder = base + "/read";
    MakePhotos(readFolder, bytes, photos);
    std::vector<double> rounds;
    for (int round = 0; round < 3; ++round) {
        Window w;
        AddBatch(w.ws, {readFolder});
        // Cleared after adding and before the timed planning, so each round reads the EXIF afresh.
        SharedMediaCache().Clear();
        rounds.push_back(Seconds([&] { OnNameFromInfo(w.ws); }));
        // Only the first row is checked, as a sign the plan used the date taken.
        if (!w.list.GetItemText(0, ColNewName).startsWith(QStringLiteral("2024")))
            std::printf("  not planned by date taken!\n");
    }
    std::printf("%-34s N=%-8d %8.3f s (median of 3; target <= 1 s at 10,000)\n",
                "photos read and planned (warm)", photos, Median(rounds));

    // 2. Planned with folders, in one piece.
    std::vector<double> stalls;
    for (int round = 0; round < 3; ++round)
        stalls.push_back(PlanWithFolders(100000));
    std::printf("%-34s N=%-8d %8.3f s longest stall (median of 3; target <= 0.1 s)\n",
                "planned with folders, numbered", 100000, Median(stalls));

    // 3. The whole job: add, template, apply, against exiftool on the same files.
    const QString ours = base + "/ours", theirs = base + "/exiftool";
    MakePhotos(ours, bytes, photos);
    MakePhotos(theirs, bytes, exifPhotos);
    // Cleared again so the whole job reads every record itself and reuses nothing read in part 1.
    SharedMediaCache().Clear();
    double oursSeconds = 0;
    {
        Window w;
        oursSeconds = Seconds([&] {
            AddBatch(w.ws, {ours});
            OnNameFromInfo(w.ws);
            ApplyRenames(w.ws);
        });
    }
    const double theirSeconds = Seconds([&] { RunExiftool(theirs); });
    const int oursRenamed = CountRenamed(ours), theirsRenamed = CountRenamed(theirs);
    // Compared per file because the two folders can hold different counts, 10,000 and 2,000 by
    // default.
    const double oursPerFile = oursSeconds / photos, theirPerFile = theirSeconds / exifPhotos;
    std::printf("%-34s N=%-8d %8.3f s  %7.3f ms a file (renamed %d)\n", "whole job, Morvantix",
                photos, oursSeconds, oursPerFile * 1000, oursRenamed);
    std::printf("%-34s N=%-8d %8.3f s  %7.3f ms a file (renamed %d)\n", "whole job, exiftool",
                exifPhotos, theirSeconds, theirPerFile * 1000, theirsRenamed);
    std::printf("%-34s %.1fx faster a file (target >= 20x)\n", "Morvantix against exiftool",
                theirPerFile / oursPerFile);
    QDir(base).removeRecursively();
    // Exit status 0 only when both sides renamed every photo they were given.
    return oursRenamed == photos && theirsRenamed == exifPhotos ? 0 : 1;
}
