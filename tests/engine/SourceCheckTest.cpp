// Each source is checked just before its rename, in the folder the rename
// uses: whatever another program does to the listed files meanwhile, a new
// name only ever goes to a listed item.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "DiskChanges.h"
#include "FileSystem.h"
#include "FolderWorkers.h"
#include "NativePath.h"
#include "Progress.h"
#include "RenameEngine.h"
#include "TestDir.h"

namespace {

#ifdef _WIN32
// Windows gives no folder readings, so a folder's moves never go to a worker;
// and every move is slow under Wine: fewer files race as well.
constexpr bool kFolderWorkers = false;
constexpr int kRacedFiles = 300;
#else
constexpr bool kFolderWorkers = true;
constexpr int kRacedFiles = 3000;
#endif

RenameStep Step(FileSystem& fs, const QString& from, const QString& to) {
    const std::optional<FileStat> st = fs.Stat(from);
    EXPECT_TRUE(st.has_value()) << from.toStdString();
    return {from, to, st ? st->Identity() : FileIdentity{}, false, -1};
}

// A disk that ignores case, as far as the engine can tell: a name that
// differs from the source's only in case is taken.
class CaseBlindFileSystem : public PlatformFileSystem {
  public:
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                   MoveNotes* notes) override {
        if (from != to && from.compare(to, Qt::CaseInsensitive) == 0)
            return EEXIST;
        return PlatformFileSystem::MoveListed(from, to, expected, notes);
    }
};

QByteArray Native(const QString& path) {
    return EncodeNativePath(path);
}

// Tells which threads renamed and what; `otherNumbers`: folder readings give
// every name another inode number than its item has.
class WatchedFileSystem : public PlatformFileSystem {
  public:
    bool otherNumbers = false;
    std::unique_ptr<FolderReading> ReadFolder(const QString& folder) override {
        std::unique_ptr<FolderReading> reading = PlatformFileSystem::ReadFolder(folder);
        if (reading && otherNumbers) {
            for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                              QDir::System | QDir::NoDotAndDotDot))
                reading->Set(Native(name).toStdString(), 999999999);
        }
        return reading;
    }
    // Whether moves were made on other threads than the one that made this.
    bool OnWorkers() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_threads.size() > m_threads.count(m_caller);
    }
    // Whether the one that made this made any move itself.
    bool OnCaller() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_threads.count(m_caller) > 0;
    }
    bool Moved(const std::string& name) {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_sources.count(name) > 0;
    }

  protected:
#ifdef _WIN32
    int MoveFileNoReplace(const QString& from, const QString& to) override {
        Note(QFileInfo(from).fileName().toStdString());
        return PlatformFileSystem::MoveFileNoReplace(from, to);
    }
#else
    int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) override {
        Note(from);
        return PlatformFileSystem::RenameNoReplace(fromFolder, from, toFolder, to);
    }
#endif

  private:
    void Note(const std::string& source) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_threads.insert(std::this_thread::get_id());
        m_sources.insert(source);
    }
    const std::thread::id m_caller = std::this_thread::get_id();
    std::mutex m_lock;
    std::set<std::thread::id> m_threads;
    std::set<std::string> m_sources;
};

// From the rename `stopAfter` on, every rename waits until the user's stop
// has been heard.
class StoppingFileSystem : public PlatformFileSystem {
  public:
    int stopAfter = 0;
    std::atomic<int> renames{0};
    std::mutex lock;
    std::condition_variable heard;
    bool stopAsked = false, stopHeard = false;

  protected:
#ifdef _WIN32
    int MoveFileNoReplace(const QString& from, const QString& to) override {
        WaitIfStopping();
        return PlatformFileSystem::MoveFileNoReplace(from, to);
    }
#else
    int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) override {
        WaitIfStopping();
        return PlatformFileSystem::RenameNoReplace(fromFolder, from, toFolder, to);
    }
#endif

  private:
    void WaitIfStopping() {
        if (++renames >= stopAfter) {
            std::unique_lock<std::mutex> hold(lock);
            stopAsked = true;
            heard.wait(hold, [this] { return stopHeard; });
        }
    }
};

// The user presses Stop once the file system asks for it.
class StopOnRequest : public Progress {
  public:
    explicit StopOnRequest(StoppingFileSystem& fs) : m_fs(fs) {}
    bool Report(const QString&, std::int64_t, std::int64_t, bool stoppable) override {
        const std::lock_guard<std::mutex> hold(m_fs.lock);
        if (!m_fs.stopAsked || !stoppable)
            return true;
        m_fs.stopHeard = true;
        m_fs.heard.notify_all();
        return false;
    }
    void Finish() override {}
    int IntervalMs() const override { return 0; }

  private:
    StoppingFileSystem& m_fs;
};

}  // namespace

// Row 3k moves b away, row 3k+1 moves a into b's place, row 3k+2 wants the
// item that was at b. By row 3k+2's turn b holds a's item, which must not be
// moved.
TEST(SourceCheck, ANameFreedAndTakenJustBeforeIsCheckedAgain) {
    TestDir d;
    PlatformFileSystem fs;
    std::vector<RenameStep> steps;
    constexpr int kGroups = 60;
    for (int k = 0; k < kGroups; ++k) {
        const QString a = QStringLiteral("a%1").arg(k), b = QStringLiteral("b%1").arg(k);
        d.File(a, "A" + QByteArray::number(k));
        d.File(b, "B" + QByteArray::number(k));
        steps.push_back(Step(fs, d / b, d / QStringLiteral("x%1").arg(k)));
        steps.push_back(Step(fs, d / a, d / b));
        steps.push_back(steps[steps.size() - 2]);  // b's item again, from b
        steps.back().to = d / QStringLiteral("y%1").arg(k);
    }
    RenameEngine engine(fs, nullptr, QString());
    const RenameRun run = engine.Run(steps);

    EXPECT_EQ(run.done, 2 * kGroups);
    for (int k = 0; k < kGroups; ++k) {
        const StepResult& third = run.results[3 * k + 2];
        EXPECT_EQ(third.outcome, StepOutcome::Failed) << k;
        EXPECT_EQ(third.error, kChangedSinceAdded) << k;
        EXPECT_EQ(d.Read(QStringLiteral("x%1").arg(k)), "B" + QByteArray::number(k));
        EXPECT_EQ(d.Read(QStringLiteral("b%1").arg(k)), "A" + QByteArray::number(k));
        EXPECT_FALSE(d.Exists(QStringLiteral("y%1").arg(k)));
    }
}

// Another program moves listed files aside and puts new files under their
// names while a pass over them runs. Every new name holds a listed item, and
// every row whose file was replaced before its turn failed, saying why: on
// one thread, and with the folders' moves on workers of their own.
TEST(SourceCheck, FilesReplacedWhileThePassRunsAreNeverRenamed) {
    constexpr int kFiles = kRacedFiles;
    for (const auto& [overlap, folders] : {std::pair{Overlap::Never, 1}, {Overlap::Always, 6}}) {
        SCOPED_TRACE(folders);
        TestDir d;
        WatchedFileSystem fs;
        std::vector<RenameStep> steps;
        auto path = [&](const char* name, int i) {
            return QStringLiteral("d%1/%2%3").arg(i * folders / kFiles).arg(name).arg(i);
        };
        for (int i = 0; i < kFiles; ++i) {
            d.File(path("f", i), "listed " + QByteArray::number(i));
            steps.push_back(Step(fs, d / path("f", i), d / path("g", i)));
        }
        std::vector<std::atomic<bool>> replaced(kFiles);
        std::atomic<bool> passOver{false};
        std::atomic<int> replacements{0};
        std::thread other([&] {
            // Sweeps the files again and again, every third one, until the pass is over.
            while (!passOver) {
                for (int i = 0; i < kFiles && !passOver; i += 3) {
                    if (replaced[i])
                        continue;
                    const QString name = d / path("f", i);
                    if (!RenameOver(name, d / path("aside", i)))
                        continue;  // renamed by the pass already
                    replaced[i] = true;
                    QFile file(name);
                    if (file.open(QIODevice::WriteOnly))
                        file.write("new " + QByteArray::number(i));
                    ++replacements;
                }
            }
        });
        // The race is on once the other program has replaced its first file.
        while (replacements == 0)
            std::this_thread::yield();
        RenameEngine engine(fs, nullptr, QString());
        engine.SetOverlap(overlap);
        const RenameRun run = engine.Run(steps);
        passOver = true;
        other.join();

        int failed = 0;
        for (int i = 0; i < kFiles; ++i) {
            const StepResult& r = run.results[i];
            const QString target = path("g", i);
            if (d.Exists(target))
                EXPECT_EQ(d.Read(target), "listed " + QByteArray::number(i)) << i;
            if (replaced[i] && !d.Exists(target)) {
                ++failed;
                EXPECT_EQ(r.outcome, StepOutcome::Failed) << i;
                // Replaced, or caught between the move aside and the new file.
                EXPECT_TRUE(r.error == kChangedSinceAdded || r.error == ENOENT)
                    << i << " " << r.error;
                EXPECT_EQ(d.Read(path("aside", i)), "listed " + QByteArray::number(i));
            }
            if (r.outcome == StepOutcome::Done)
                EXPECT_EQ(d.Read(target), "listed " + QByteArray::number(i)) << i;
        }
        EXPECT_GT(failed, 0);
        EXPECT_EQ(run.failed, failed);
        EXPECT_EQ(fs.OnWorkers(), kFolderWorkers && overlap == Overlap::Always);
    }
}

// A file replaced between adding and applying fails its row and is never
// moved, not even there and back; the others are renamed. The same when the
// folder's listing gives other inode numbers than the items have (overlay
// file systems can): such a name is looked at before its row fails.
TEST(SourceCheck, AReplacedFileFailsItsRowWithoutBeingMoved) {
    for (const bool otherNumbers : {false, true})
        for (const Overlap overlap : {Overlap::Never, Overlap::Always}) {
            SCOPED_TRACE(otherNumbers ? "listing gives other numbers" : "listing as statx");
            SCOPED_TRACE(overlap == Overlap::Always ? "overlapped" : "one thread");
            TestDir d;
            WatchedFileSystem fs;
            fs.otherNumbers = otherNumbers;
            std::vector<RenameStep> steps;
            for (int i = 0; i < 40; ++i) {
                const QString name = QStringLiteral("d%1/f%2").arg(i / 10).arg(i);
                d.File(name, "listed");
                steps.push_back(
                    Step(fs, d / name, d / QStringLiteral("d%1/g%2").arg(i / 10).arg(i)));
            }
            // Saved over the way editors do, the old file kept by a second name
            // so that its inode number is not handed out again.
            for (const int i : {3, 17, 25}) {
                const QString name = QStringLiteral("d%1/f%2").arg(i / 10).arg(i);
                ASSERT_TRUE(HardLink(d / name, d / name + ".old"));
                d.File(name + ".new", "another file");
                ASSERT_TRUE(RenameOver(d / name + ".new", d / name));
            }
            RenameEngine engine(fs, nullptr, QString());
            engine.SetOverlap(overlap);
            const RenameRun run = engine.Run(steps);

            EXPECT_EQ(run.done, 37);
            for (const int i : {3, 17, 25}) {
                EXPECT_EQ(run.results[i].outcome, StepOutcome::Failed) << i;
                EXPECT_EQ(run.results[i].error, kChangedSinceAdded) << i;
                EXPECT_EQ(d.Read(QStringLiteral("d%1/f%2").arg(i / 10).arg(i)), "another file");
                EXPECT_FALSE(fs.Moved(QStringLiteral("f%1").arg(i).toStdString())) << i;
            }
            EXPECT_EQ(d.Read("d0/g4"), "listed");
            EXPECT_EQ(fs.OnWorkers(), kFolderWorkers && overlap == Overlap::Always);
        }
}

#ifndef _WIN32  // folder workers: Windows has none
// The user stops a pass whose folders' moves run side by side: every worker
// stops before its next move, and every row tells what happened to it.
// A share whose every look at a folder takes a round trip to its server.
class SlowLooks : public WatchedFileSystem {
  public:
    bool slowLooks = false;
    std::optional<FileStat> Stat(const QString& path) override {
        const std::optional<FileStat> st = WatchedFileSystem::Stat(path);
        if (slowLooks && st && st->isFolder)
            std::this_thread::sleep_for(kSlowTrip + std::chrono::microseconds(100));
        return st;
    }
};

// Where the first look at a folder is slow, the folders go side by side at
// once: no move is made in order first to tell.
TEST(SourceCheck, ASlowFirstLookSendsEveryFolderToItsWorker) {
    if (!kFolderWorkers)
        GTEST_SKIP() << "no folder readings here";
    TestDir d;
    SlowLooks fs;
    std::vector<RenameStep> steps;
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("d%1/f%2").arg(f).arg(i);
            d.File(name);
            steps.push_back(Step(fs, d / name, d / name + ".png"));
        }
    fs.slowLooks = true;
    RenameEngine engine(fs, nullptr, QString());
    const RenameRun run = engine.Run(steps);
    EXPECT_EQ(run.done, 48);
    EXPECT_TRUE(fs.OnWorkers());
    EXPECT_FALSE(fs.OnCaller()) << "moves were made in order to tell the disk slow";
}

TEST(SourceCheck, StopEndsEveryWorkerBetweenMoves) {
    constexpr int kFiles = 3000, kStopAfter = 100;
    TestDir d;
    StoppingFileSystem fs;
    fs.stopAfter = kStopAfter;
    std::vector<RenameStep> steps;
    for (int i = 0; i < kFiles; ++i) {
        const QString folder = QStringLiteral("d%1/").arg(i / 300);
        d.File(folder + QStringLiteral("f%1").arg(i), QByteArray::number(i));
        steps.push_back(Step(fs, d / folder + QStringLiteral("f%1").arg(i),
                             d / folder + QStringLiteral("g%1").arg(i)));
    }
    StopOnRequest progress(fs);
    RenameEngine engine(fs, &progress, QStringLiteral("바꾸는 중"));
    engine.SetOverlap(Overlap::Always);
    const RenameRun run = engine.Run(steps);

    // The moves already under way when the stop came are made, and the workers
    // end soon after: a worker can still start a move between the user's
    // answer and the flag it reads, so how many is not fixed; that the pass
    // ended early and every row below tells the truth is.
    EXPECT_GE(run.done, kStopAfter);
    EXPECT_GT(run.notAttempted, 0);
    EXPECT_LT(fs.renames.load(), kFiles);
    EXPECT_EQ(run.done + run.failed + run.notAttempted, kFiles);
    EXPECT_EQ(run.failed, 0);
    for (int i = 0; i < kFiles; ++i) {
        const QString folder = QStringLiteral("d%1/").arg(i / 300);
        const bool done = run.results[i].outcome == StepOutcome::Done;
        EXPECT_EQ(d.Exists(folder + QStringLiteral("g%1").arg(i)), done) << i;
        EXPECT_EQ(d.Exists(folder + QStringLiteral("f%1").arg(i)), !done) << i;
    }
}
#endif

// Rows below a folder the pass renamed follow it and are checked at their
// turn, in the folder's new place.
TEST(SourceCheck, RowsBelowARenamedFolderAreRenamedThere) {
    TestDir d;
    PlatformFileSystem fs;
    for (int i = 0; i < 50; ++i)
        d.File(QStringLiteral("top/f%1").arg(i), QStringLiteral("top/f%1").arg(i).toUtf8());
    // Added once its files are in it: under Wine a folder's birth is its last change.
    std::vector<RenameStep> steps = {Step(fs, d / "top", d / "moved")};
    steps.back().isFolder = true;
    for (int i = 0; i < 50; ++i)
        steps.push_back(
            Step(fs, d / QStringLiteral("top/f%1").arg(i), d / QStringLiteral("top/g%1").arg(i)));
    RenameEngine engine(fs, nullptr, QString());
    const RenameRun run = engine.Run(steps);

    EXPECT_EQ(run.done, 51);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(d.Read(QStringLiteral("moved/g%1").arg(i)),
                  QStringLiteral("top/f%1").arg(i).toUtf8());
}

// A change of letter case alone goes through a temporary name; the move to
// it checks the item as every move does.
TEST(SourceCheck, ACaseChangeOnADiskThatIgnoresCaseChecksTheItem) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "as listed");
        TestDir d;
        CaseBlindFileSystem fs;
        d.File("photo.jpg", "listed");
        std::vector<RenameStep> steps = {Step(fs, d / "photo.jpg", d / "PHOTO.jpg")};
        if (replaced) {
            // Saved over the way editors do: a new file renamed over the old one.
            d.File("photo.new", "another file");
            ASSERT_TRUE(RenameOver(d / "photo.new", d / "photo.jpg"));
        }
        RenameEngine engine(fs, nullptr, QString());
        const RenameRun run = engine.Run(steps);
        if (replaced) {
            EXPECT_EQ(run.results[0].outcome, StepOutcome::Failed);
            EXPECT_EQ(run.results[0].error, kChangedSinceAdded);
            EXPECT_EQ(d.Read("photo.jpg"), "another file");
            // By the names listed: a disk that ignores case finds PHOTO.jpg too.
            EXPECT_EQ(QDir(d.Path()).entryList(QDir::Files), QStringList({"photo.jpg"}));
        } else {
            EXPECT_EQ(run.results[0].outcome, StepOutcome::Done);
            EXPECT_EQ(d.Read("PHOTO.jpg"), "listed");
        }
        EXPECT_FALSE(d.Exists(".morvantix-case-0.tmp"));
    }
}

#ifndef _WIN32
namespace {

// Every descriptor of this process that names `folder` or a place below it.
std::set<std::string> DescriptorsInside(const QString& folder) {
    std::set<std::string> found;
    const std::string prefix = Native(folder).toStdString();
    // Each descriptor is a link there, to a folder as often as to a file.
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_FALSE(descriptors.isEmpty());
    for (const QString& fd : descriptors) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + fd.toStdString();
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const std::string where(target, size_t(n));
        if (where == prefix || where.rfind(prefix + "/", 0) == 0)
            found.insert(where);
    }
    return found;
}

}  // namespace

// A folder kept open from one move to the next is let go when the pass ends:
// after an apply, nothing of ours holds the disk the user may now unmount.
TEST(SourceCheck, NoFolderStaysOpenOnceThePassIsOver) {
    TestDir dir;
    dir.File(QStringLiteral("one/a.txt"));
    dir.File(QStringLiteral("two/b.txt"));
    dir.File(QStringLiteral("two/c.txt"));
    PlatformFileSystem fs;
    std::vector<RenameStep> steps = {
        Step(fs, dir / QStringLiteral("one/a.txt"), dir / QStringLiteral("one/a2.txt")),
        Step(fs, dir / QStringLiteral("two/b.txt"), dir / QStringLiteral("two/b2.txt")),
        Step(fs, dir / QStringLiteral("two/c.txt"), dir / QStringLiteral("one/c2.txt")),
    };
    RenameEngine engine(fs, nullptr, QString());
    const RenameRun run = engine.Run(steps);
    EXPECT_EQ(run.done, 3);
    EXPECT_TRUE(dir.Exists(QStringLiteral("one/c2.txt")));
    EXPECT_EQ(DescriptorsInside(dir.Path()), std::set<std::string>{});
}
#endif
