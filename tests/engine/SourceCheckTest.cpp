// Each source is checked just before its rename, in the folder the rename
// uses: whatever another program does to the listed files meanwhile, a new
// name only ever goes to a listed item.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <thread>

#include "FileSystem.h"
#include "RenameEngine.h"
#include "TestDir.h"

namespace {

RenameStep Step(FileSystem& fs, const QString& from, const QString& to) {
    const std::optional<FileStat> st = fs.Stat(from);
    EXPECT_TRUE(st.has_value()) << from.toStdString();
    return {from, to, st ? st->Identity() : FileIdentity{}, false, -1};
}

// A disk that ignores case, as far as the engine can tell: a name that
// differs from the source's only in case is taken.
class CaseBlindFileSystem : public PosixFileSystem {
  public:
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                   MoveNotes* notes) override {
        if (from != to && from.compare(to, Qt::CaseInsensitive) == 0)
            return EEXIST;
        return PosixFileSystem::MoveListed(from, to, expected, notes);
    }
};

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

}  // namespace

// Row 3k moves b away, row 3k+1 moves a into b's place, row 3k+2 wants the
// item that was at b. By row 3k+2's turn b holds a's item, which must not be
// moved.
TEST(SourceCheck, ANameFreedAndTakenJustBeforeIsCheckedAgain) {
    TestDir d;
    PosixFileSystem fs;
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
// every row whose file was replaced before its turn failed, saying why.
TEST(SourceCheck, FilesReplacedWhileThePassRunsAreNeverRenamed) {
    constexpr int kFiles = 3000;
    TestDir d;
    PosixFileSystem fs;
    std::vector<RenameStep> steps;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        d.File(name, "listed " + QByteArray::number(i));
        steps.push_back(Step(fs, d / name, d / QStringLiteral("g%1").arg(i)));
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
                const QByteArray name = Native(d / QStringLiteral("f%1").arg(i));
                const QByteArray aside = Native(d / QStringLiteral("aside%1").arg(i));
                if (::rename(name.constData(), aside.constData()) != 0)
                    continue;  // renamed by the pass already
                replaced[i] = true;
                QFile file(QString::fromLocal8Bit(name));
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
    const RenameRun run = engine.Run(steps);
    passOver = true;
    other.join();

    int failed = 0;
    for (int i = 0; i < kFiles; ++i) {
        const StepResult& r = run.results[i];
        const QString target = QStringLiteral("g%1").arg(i);
        if (d.Exists(target))
            EXPECT_EQ(d.Read(target), "listed " + QByteArray::number(i)) << i;
        if (replaced[i] && !d.Exists(target)) {
            ++failed;
            EXPECT_EQ(r.outcome, StepOutcome::Failed) << i;
            // Replaced, or caught between the move aside and the new file.
            EXPECT_TRUE(r.error == kChangedSinceAdded || r.error == ENOENT) << i << " " << r.error;
            EXPECT_EQ(d.Read(QStringLiteral("aside%1").arg(i)), "listed " + QByteArray::number(i));
        }
        if (r.outcome == StepOutcome::Done)
            EXPECT_EQ(d.Read(target), "listed " + QByteArray::number(i)) << i;
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(run.failed, failed);
}

// Rows below a folder the pass renamed follow it and are checked at their
// turn, in the folder's new place.
TEST(SourceCheck, RowsBelowARenamedFolderAreRenamedThere) {
    TestDir d;
    PosixFileSystem fs;
    std::vector<RenameStep> steps;
    d.Folder("top");
    steps.push_back(Step(fs, d / "top", d / "moved"));
    steps.back().isFolder = true;
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral("top/f%1").arg(i);
        d.File(name, name.toUtf8());
        steps.push_back(Step(fs, d / name, d / QStringLiteral("top/g%1").arg(i)));
    }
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
            ASSERT_EQ(
                ::rename(Native(d / "photo.new").constData(), Native(d / "photo.jpg").constData()),
                0);
        }
        RenameEngine engine(fs, nullptr, QString());
        const RenameRun run = engine.Run(steps);
        if (replaced) {
            EXPECT_EQ(run.results[0].outcome, StepOutcome::Failed);
            EXPECT_EQ(run.results[0].error, kChangedSinceAdded);
            EXPECT_EQ(d.Read("photo.jpg"), "another file");
            EXPECT_FALSE(d.Exists("PHOTO.jpg"));
        } else {
            EXPECT_EQ(run.results[0].outcome, StepOutcome::Done);
            EXPECT_EQ(d.Read("PHOTO.jpg"), "listed");
        }
        EXPECT_FALSE(d.Exists(".morvantix-case-0.tmp"));
    }
}
