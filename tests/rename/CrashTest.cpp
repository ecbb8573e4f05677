// A real kill: a child process applies a plan of a few thousand files and is
// killed with SIGKILL part-way; a fresh start takes everything back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <atomic>

#include "ApplyJournal.h"
#include "KilledApply.h"
#include "StateHome.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "UndoApply.h"

namespace {

// Tells the parent, through a pipe, when the n-th move is done.
class SignallingFileSystem : public PlatformFileSystem {
  public:
    int signalAt = 0;
    int pipe = -1;
    // Moves may come from several threads at once.
    int MoveListed(const QString& from, const QString& to, const FileIdentity& id,
                   MoveNotes* notes) override {
        const int error = PlatformFileSystem::MoveListed(from, to, id, notes);
        if (++m_moves == signalAt) {
            if (::write(pipe, "!", 1) != 1)
                ::_exit(3);
            // The n-th move is made but not yet recorded: here the kill comes.
            for (;;)
                ::pause();
        }
        return error;
    }

  private:
    std::atomic<int> m_moves{0};
};

// On one thread, and with the folders' moves on workers of their own (the
// journal then records them in whatever order they are done).
TEST(Kill, ASigkilledApplyIsTakenBackAtTheNextStart) {
    constexpr int kFiles = 3000;
    for (const auto& [overlap, killAfter] : {std::pair{Overlap::Never, 1},
                                             {Overlap::Never, 1200},
                                             {Overlap::Never, 2900},
                                             {Overlap::Always, 1},
                                             {Overlap::Always, 1500}}) {
        SCOPED_TRACE(overlap == Overlap::Always ? "overlapped" : "one thread");
        TestDir dir, state;
        const QString journals = JournalsIn(state.Path());
        std::vector<RenameStep> steps;
        for (int i = 0; i < kFiles; ++i) {
            const QString folder = QStringLiteral("f%1/").arg(i / 500);
            const QString path =
                dir.File(folder + QStringLiteral("%1.txt").arg(i), QByteArray::number(i));
            const FileStat st = *SystemFileSystem().Stat(path);
            steps.push_back({path, dir / folder + QStringLiteral("renamed-%1.txt").arg(i),
                             st.Identity(), false, -1});
        }
        const auto before = dir.Snapshot();
        const bool killed = KillApplyWhenItSignals([&](int pipe) {
            SignallingFileSystem fs;
            fs.signalAt = killAfter;
            fs.pipe = pipe;
            const JournalStore store(journals);
            ApplyJournal journal(store);
            RenameEngine engine(fs, nullptr, QString());
            engine.SetLog(&journal);
            engine.SetOverlap(overlap);
            engine.Run(steps);
        });
        EXPECT_NE(dir.Snapshot(), before) << killAfter;

        TestWorkspace fresh;
        fresh.prompts.messageAnswers = {IDYES, IDOK};
        RecoverUnfinishedApplies(fresh.ws, journals);
        ASSERT_TRUE(killed) << killAfter;
        ASSERT_EQ(fresh.prompts.messages.size(), 2u) << killAfter;
        EXPECT_EQ(fresh.prompts.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(dir.Snapshot(), before) << killAfter;
    }
}

// Waits to be killed at the `killAt`-th call of the template folder's making:
// 1 just after the folder is made (before its record), 2 just before it gets
// its own name (after its record).
class KilledWhileMakingAFolder : public PlatformFileSystem {
  public:
    int killAt = 0;
    int pipe = -1;
    int MakeFolder(const QString& path) override {
        const int error = FileSystem::MakeFolder(path);
        Reached(1);
        return error;
    }
    int MoveListed(const QString& from, const QString& to, const FileIdentity& id,
                   MoveNotes* notes) override {
        if (from.contains(QStringLiteral(".morvantix-folder-")))
            Reached(2);
        return PlatformFileSystem::MoveListed(from, to, id, notes);
    }

  private:
    void Reached(int point) {
        if (point != killAt)
            return;
        if (::write(pipe, "!", 1) != 1)
            ::_exit(3);
        for (;;)
            ::pause();
    }
};

TEST(Kill, AFolderMadeJustBeforeAKillIsRemovedAtTheNextStart) {
    for (const int killAt : {1, 2}) {
        SCOPED_TRACE(killAt);
        TestDir dir, state;
        const QString journals = JournalsIn(state.Path());
        const QString path = dir.File("a.txt", "a");
        dir.File("stays/b.txt", "b");
        std::vector<RenameStep> steps = {
            {path, dir / "2024/05/a.txt", SystemFileSystem().Stat(path)->Identity(), false, -1}};
        const QStringList before =
            QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_TRUE(KillApplyWhenItSignals([&](int pipe) {
            KilledWhileMakingAFolder fs;
            fs.killAt = killAt;
            fs.pipe = pipe;
            const JournalStore store(journals);
            ApplyJournal journal(store);
            RenameEngine engine(fs, nullptr, QString());
            engine.SetLog(&journal);
            engine.Run(steps);
        }));
        ASSERT_NE(
            QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before);  // the folder was made

        TestWorkspace fresh;
        RecoverUnfinishedApplies(fresh.ws, journals);
        EXPECT_TRUE(fresh.prompts.messages.empty());  // nothing moved: nothing to ask
        EXPECT_EQ(
            QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            before);
        EXPECT_EQ(dir.Read("a.txt"), "a");
        EXPECT_EQ(dir.Read("stays/b.txt"), "b");
    }
}

}  // namespace
