// A pass checks its next sources on a second thread. What it found there is
// used only while the pass's own moves and the clock cannot have made it
// stale; these passes are slowed so that the checks surely run ahead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <thread>

#include "FileSystem.h"
#include "RenameEngine.h"
#include "TestDir.h"

namespace {

// Each rename waits a little, and a test may act on the disk before one.
class SlowFileSystem : public PosixFileSystem {
  public:
    std::function<void(const char* from)> beforeRename;
    int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) override {
        if (beforeRename)
            beforeRename(from);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return PosixFileSystem::RenameNoReplace(fromFolder, from, toFolder, to);
    }
};

RenameStep Step(SlowFileSystem& fs, const QString& from, const QString& to) {
    const std::optional<FileStat> st = fs.Stat(from);
    EXPECT_TRUE(st.has_value()) << from.toStdString();
    return {from, to, st ? st->Identity() : FileIdentity{}, false, -1};
}

}  // namespace

// Row 3k moves b away, row 3k+1 moves a into b's place, row 3k+2 wants the
// item that was at b. A check made before the first two found that item at
// b; by row 3k+2's turn b holds a's item, which must not be moved.
TEST(CheckAhead, ANameFreedAndTakenJustBeforeIsCheckedAgain) {
    TestDir d;
    SlowFileSystem fs;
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

// A file replaced while the pass runs, well before its row's turn: a check
// made ahead of the replacement is too old by then, and the row fails.
TEST(CheckAhead, AFileReplacedDuringThePassFailsItsRow) {
    TestDir d;
    SlowFileSystem fs;
    std::vector<RenameStep> steps;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        d.File(name, name.toUtf8());
        steps.push_back(Step(fs, d / name, d / QStringLiteral("g%1").arg(i)));
    }
    fs.beforeRename = [&](const char* from) {
        if (QByteArray(from) != "f10")
            return;
        // The new file is made before the old one goes, so its inode differs.
        d.File(QStringLiteral("new"), "new");
        ASSERT_EQ(::rename(QFile::encodeName(d / "new").constData(),
                           QFile::encodeName(d / "f20").constData()),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    RenameEngine engine(fs, nullptr, QString());
    const RenameRun run = engine.Run(steps);

    EXPECT_EQ(run.done, 39);
    EXPECT_EQ(run.results[20].outcome, StepOutcome::Failed);
    EXPECT_EQ(run.results[20].error, kChangedSinceAdded);
    EXPECT_EQ(d.Read("f20"), "new");
    EXPECT_FALSE(d.Exists("g20"));
    for (int i = 0; i < 40; ++i)
        if (i != 20)
            EXPECT_EQ(d.Read(QStringLiteral("g%1").arg(i)), QStringLiteral("f%1").arg(i).toUtf8());
}

// Rows below a folder the pass renamed follow it and are checked at their
// turn, in the folder's new place.
TEST(CheckAhead, RowsBelowARenamedFolderAreRenamedThere) {
    TestDir d;
    SlowFileSystem fs;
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
