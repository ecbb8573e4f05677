// The journal: byte-exact paths, torn and damaged files, and crashes at any
// point of an apply, after which every original name can be had back.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "ApplyJournal.h"
#include "Columns.h"
#include "FileSystem.h"
#include "JournalFormat.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "RegularFile.h"
#include "RenamePlan.h"
#include "StateHome.h"
#include "UndoApply.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A whole path on either system: a Windows one begins with its drive.
QString Whole(const char* linuxPath) {
#ifdef _WIN32
    return "C:" + U(linuxPath);
#else
    return U(linuxPath);
#endif
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every record, every field: what is written is what is read back.
TEST(JournalFormat, PathsAndRecordsComeBackExactly) {
    const QString raw = DecodeNativePath("/t/x\xff\xc3\x28.txt");
    const std::int64_t none = FileEntry::kNoTime;
    const std::vector<RenameStep> steps = {
        {U("/t/a\nb.txt"), U("/t/e\r.txt"), {7, 11, 5000, none}, false, -1},
        {raw, U("/t/새 이름"), {7, 12, 5000, 4321}, true, -1},
        {U("/t/same"), U("/t/same"), {7, 13, none, none}, false, -1},
    };
    const std::vector<JournalDone> done = {{1, {8, 99, none, 777}, -1},
                                           {0, {7, 11, none, none}, 3}};
    QByteArray bytes = JournalPlan(steps, 1234);
    bytes += JournalStepsRecord('X', {1});
    bytes += JournalCopyRecord(1, {8, 99, none, 777});
    bytes += JournalDoneRecord(done, steps);
    bytes += JournalEndRecord(true);
    bytes += JournalStepsRecord('U', {});
    bytes += JournalStepsRecord('R', {1});
    bytes += JournalStepsRecord('Z', {});
    const Journal j = ReadJournal(bytes);
    ASSERT_TRUE(j.problem.isEmpty()) << j.problem.toStdString();
    EXPECT_EQ(j.createdMs, 1234);
    ASSERT_EQ(j.steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(j.steps[i].from, steps[i].from);
        EXPECT_EQ(j.steps[i].to, steps[i].to);
        EXPECT_EQ(j.steps[i].identity, steps[i].identity);
        EXPECT_EQ(j.steps[i].identity.seenAt, steps[i].identity.seenAt) << i;
        EXPECT_EQ(j.steps[i].identity.birth, steps[i].identity.birth) << i;
        EXPECT_EQ(j.steps[i].isFolder, steps[i].isFolder);
    }
#ifndef _WIN32  // a Linux name of any bytes
    EXPECT_EQ(EncodeNativePath(j.steps[1].from), QByteArray("/t/x\xff\xc3\x28.txt"));
#endif
    EXPECT_EQ(j.crossing, std::vector<int>({1}));
    ASSERT_EQ(j.copies.size(), 1u);
    EXPECT_EQ(j.copies[0].step, 1);
    EXPECT_EQ(j.copies[0].identity, FileIdentity({8, 99}));
    EXPECT_EQ(j.copies[0].identity.birth, 777);
    ASSERT_EQ(j.done.size(), 2u);
    EXPECT_EQ(j.done[0].identity, FileIdentity({8, 99}));
    EXPECT_EQ(j.done[0].identity.birth, 777);
    EXPECT_EQ(j.done[0].caseTemporary, -1);
    EXPECT_EQ(j.done[1].identity, FileIdentity({7, 11}));
    EXPECT_EQ(j.done[1].identity.birth, none);
    EXPECT_EQ(j.done[1].caseTemporary, 3);
    EXPECT_TRUE(j.ended && j.stopped && j.undoBegan && j.undoEnded);
    EXPECT_EQ(j.reverted, std::vector<int>({1}));
    EXPECT_EQ(j.wholeBytes, bytes.size());
}

// The stamps of files on disks without births, another item left at a
// target, and folders announced before they are made come back exactly.
TEST(JournalFormat, StampsOtherItemsAndFoldersToMakeComeBack) {
    const std::int64_t none = FileEntry::kNoTime;
    const std::vector<RenameStep> steps = {
        {U("/s/a.txt"), U("/s/b.txt"), {7, 11, 5000, none, 1700, 42}, false, -1},
        {U("/s/c.txt"), U("/s/2024/c.txt"), {7, 12, 5000, 4321}, false, -1},
    };
    QByteArray bytes = JournalPlan(steps, 1);
    bytes += JournalStepsRecord('X', {0});
    bytes += JournalCopyRecord(0, {9, 5, none, none, 1700, 42});
    bytes +=
        JournalFolderIntentRecord({1, Whole("/s/2024"), Whole("/s/.morvantix-folder-1.tmp"), {}});
    bytes += JournalFolderRecord({1, Whole("/s/2024"), {}, {7, 30, none, 99}});
    bytes +=
        JournalFolderIntentRecord({1, Whole("/s/2025"), Whole("/s/.morvantix-folder-2.tmp"), {}});
    bytes += JournalDoneRecord({{0, {7, 50, none, none, 1800, 7}, -1, true}}, steps);
    const Journal j = ReadJournal(bytes);
    ASSERT_TRUE(j.problem.isEmpty()) << j.problem.toStdString();
    EXPECT_EQ(j.steps[0].identity.modified, 1700);
    EXPECT_EQ(j.steps[0].identity.size, 42u);
    EXPECT_FALSE(j.steps[1].identity.HasStamp());
    ASSERT_EQ(j.copies.size(), 1u);
    EXPECT_EQ(j.copies[0].identity.modified, 1700);
    ASSERT_EQ(j.madeFolders.size(), 2u);
    EXPECT_EQ(j.madeFolders[0].temporary, Whole("/s/.morvantix-folder-1.tmp"));
    EXPECT_EQ(j.madeFolders[0].identity, FileIdentity({7, 30}));
    EXPECT_EQ(j.madeFolders[1].path, Whole("/s/2025"));
    EXPECT_FALSE(j.madeFolders[1].identity.IsKnown());  // a crash came before its record
    ASSERT_EQ(j.done.size(), 1u);
    EXPECT_TRUE(j.done[0].foreign);
    EXPECT_EQ(j.done[0].identity, FileIdentity({7, 50}));
    EXPECT_EQ(j.done[0].identity.modified, 1800);
    EXPECT_EQ(j.done[0].identity.size, 7u);
}

// A journal of an older version, its records laid out by hand: no stamps,
// folders made without a record before them. It reads, and undo can use it.
TEST(JournalFormat, AnOlderJournalStillReads) {
    const std::vector<RenameStep> steps = {
        {U("/s/a.txt"), U("/s/2024/a.txt"), {7, 11, 5000, FileEntry::kNoTime}, false, -1}};
    QByteArray done;
    done += char(1);  // one step
    done += char(0);  // step 0
    done += char(4);  // its own item, birth given
    done += QByteArray("\x10\x00\x00\x00\x00\x00\x00\x00", 8);
    QByteArray folder;
    folder += char(0);  // step 0
    const QByteArray folderPath = EncodeNativePath(Whole("/s/2024"));
    folder += char(folderPath.size()) + folderPath;
    folder += QByteArray("\x07\x00\x00\x00\x00\x00\x00\x00", 8) +
              QByteArray("\x1e\x00\x00\x00\x00\x00\x00\x00", 8) +
              QByteArray("c\x00\x00\x00\x00\x00\x00\x00", 8);
    const Journal j = ReadJournal(JournalPlan(steps, 1) + JournalRecord('F', folder) +
                                  JournalRecord('D', done) + JournalEndRecord(false));
    ASSERT_TRUE(j.problem.isEmpty()) << j.problem.toStdString();
    EXPECT_FALSE(j.steps[0].identity.HasStamp());
    ASSERT_EQ(j.madeFolders.size(), 1u);
    EXPECT_TRUE(j.madeFolders[0].temporary.isEmpty());
    EXPECT_EQ(j.madeFolders[0].identity, FileIdentity({7, 30}));
    EXPECT_EQ(j.madeFolders[0].identity.birth, 99);
    ASSERT_EQ(j.done.size(), 1u);
    EXPECT_EQ(j.done[0].identity.birth, 16);
    EXPECT_FALSE(j.done[0].foreign);
    EXPECT_FALSE(j.done[0].identity.HasStamp());
    EXPECT_TRUE(j.ended);
}

// Each folder is written once and names relative to it; whatever the shape
// of the paths, they come back exactly.
TEST(JournalFormat, CompactPlansGiveBackEveryShapeOfPath) {
    const QString longName = QString(700, QChar(u'가')) + U(".txt");  // past any stack buffer
    const std::vector<RenameStep> steps = {
        {U("/a"), U("/b"), {1, 2}, false, -1},                // in the root
        {U("/t/aa"), U("/t/aaa"), {1, 3}, false, -1},         // grows in the middle
        {U("/t/abcabc"), U("/t/abc"), {1, 4}, false, -1},     // shrinks, ends shared
        {U("/t/x.jpg"), U("/u/v/x.jpg"), {1, 5}, false, -1},  // into another folder
        {U("/u/v/y"), U("/t/y"), {9, 6}, true, -1},           // back, another disk
        {U("/t/") + longName, U("/t/b") + longName, {9, 7}, false, -1},
        {U("/t/same"), U("/t/same"), {1, 8}, false, -1},  // unchanged, device back
        {DecodeNativePath("/r\xff/\xfe"), U("/r\xff/z"), {1, 9}, false, -1},  // raw bytes
        {U("relative"), U("other"), {1, 10}, false, -1},                      // no separator at all
        {U("/t/dir/"), U("/t/dir2/"), {1, 11}, false, -1},                    // ends in a separator
        {U("/t/가.txt"), U("/t/각.txt"), {1, 12}, false, -1},  // shares part of a character
    };
    const Journal j = ReadJournal(JournalPlan(steps, 5));
    ASSERT_TRUE(j.problem.isEmpty()) << j.problem.toStdString();
    ASSERT_EQ(j.steps.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(j.steps[i].from, steps[i].from) << i;
        EXPECT_EQ(j.steps[i].to, steps[i].to) << i;
        EXPECT_EQ(j.steps[i].identity, steps[i].identity) << i;
        EXPECT_EQ(j.steps[i].isFolder, steps[i].isFolder) << i;
    }
}

TEST(JournalFormat, APlanOfManyStepsWritesEachFolderOnceAcrossItsRecords) {
    const QString folder = U("/home/사용자/사진/2024 여름휴가/");
    std::vector<RenameStep> steps;
    for (int i = 0; i < 10000; ++i)  // more than one record of steps
        steps.push_back({folder + QStringLiteral("IMG_%1.jpg").arg(i),
                         folder + QStringLiteral("휴가_%1.jpg").arg(i),
                         {3, std::uint64_t(100 + i)},
                         false,
                         -1});
    const QByteArray bytes = JournalPlan(steps, 1);
    EXPECT_EQ(bytes.count(EncodeNativePath(folder)), 1);
    // A step of short names costs a few bytes beyond the names' own.
    EXPECT_LT(bytes.size(), qsizetype(steps.size()) * 32);
    const Journal j = ReadJournal(bytes);
    ASSERT_TRUE(j.problem.isEmpty());
    ASSERT_EQ(j.steps.size(), steps.size());
    EXPECT_EQ(j.steps[9999].from, steps[9999].from);
    EXPECT_EQ(j.steps[9999].to, steps[9999].to);
    EXPECT_EQ(j.steps[9999].identity, steps[9999].identity);
}

TEST(JournalFormat, ATornLastRecordEndsTheJournalAndAnythingElseIsDamage) {
    const std::vector<RenameStep> steps = {{"/t/a", "/t/b", {1, 2}, false, -1}};
    const QByteArray plan = JournalPlan(steps, 1);
    const QByteArray done = JournalDoneRecord({{0, {1, 2}, -1}}, steps);
    // Cut anywhere in the last record: the plan stands, the move is not claimed.
    for (qsizetype cut = 0; cut < done.size(); ++cut) {
        const Journal j = ReadJournal(plan + done.left(cut));
        EXPECT_TRUE(j.problem.isEmpty()) << cut;
        EXPECT_TRUE(j.done.empty()) << cut;
    }
    // Cut anywhere in the plan: nothing of it may be used.
    for (qsizetype cut = 0; cut < plan.size(); ++cut)
        EXPECT_FALSE(ReadJournal(plan.left(cut)).problem.isEmpty()) << cut;
    // A flipped byte before the last record is damage, wherever it is; only
    // a length that now runs past the end reads as a tear there, claiming nothing.
    const QByteArray whole = plan + done + JournalEndRecord(false);
    for (qsizetype at = 0; at < plan.size() + done.size(); ++at) {
        QByteArray bad = whole;
        bad[at] = bad[at] ^ 0x20;
        const Journal j = ReadJournal(bad);
        EXPECT_TRUE(!j.problem.isEmpty() || (j.done.empty() && !j.ended)) << at;
    }
    // Records out of their order are damage too.
    EXPECT_FALSE(ReadJournal(plan + JournalStepsRecord('R', {0}) + done).problem.isEmpty());
    EXPECT_FALSE(ReadJournal(plan + done + done + JournalEndRecord(false)).problem.isEmpty());
}

class Journals : public ::testing::Test {
  protected:
    TestDir state;
    QString Folder() const { return JournalsIn(state.Path()); }
    void SetUp() override { UseStateHome(state.Path()); }
};

TEST_F(Journals, ADamagedJournalIsReportedOnceAndChangesNothing) {
    RenamePlan p({"a.txt", "b.txt"});
    p.SetNames({"a2.txt", "b2.txt"});
    p.Apply();
    const QString journal = JournalStore(Folder()).Journals().at(0);
    QByteArray bytes = ReadFile(journal);
    bytes[60] = bytes[60] ^ 1;  // inside the first step
    WriteFile(journal, bytes);
    const auto before = p.dir.Snapshot();
    p.prompts.messageAnswers = {IDOK};
    EXPECT_FALSE(UndoLastApply(p.ws, Folder()).attempted);
    EXPECT_TRUE(p.Report().startsWith(U("변경 기록을 읽을 수 없어 되돌리지 않았습니다.")));
    EXPECT_TRUE(p.Report().contains(U("손상")));
    EXPECT_EQ(p.dir.Snapshot(), before);
    EXPECT_TRUE(QFile::exists(journal + ".damaged"));
    p.prompts.messageAnswers = {IDOK};
    UndoLastApply(p.ws, Folder());
    EXPECT_EQ(p.Report(), U("되돌릴 변경이 없습니다."));
}

// An undo may run from any folder: a path that depends on where the apply
// ran is refused before the journal is made and before anything moves.
TEST_F(Journals, APlanWithAPathThatIsNotWholeIsRefusedBeforeAnythingMoves) {
    TestDir dir;
    dir.File("a.txt", "A");
    dir.Folder("sorted");
    const auto before = dir.Snapshot();
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    for (const RenameStep& step : {RenameStep{dir / "a.txt", U("sorted/a.txt"), {}, false, -1},
                                   RenameStep{U("a.txt"), dir / "b.txt", {}, false, -1}}) {
        SCOPED_TRACE(step.to.toStdString());
        std::vector<RenameStep> steps = {step};
        const JournalStore store(Folder());
        ApplyJournal journal(store);
        RenameEngine engine(SystemFileSystem(), nullptr, U("파일 이름 변경 중..."));
        engine.SetLog(&journal);
        const RenameRun run = engine.Run(steps);
        EXPECT_TRUE(run.journalFailed);
        EXPECT_EQ(run.done, 0);
        EXPECT_TRUE(journal.Problem().startsWith(U("전체 경로가 아닌 경로는")))
            << journal.Problem().toStdString();
        EXPECT_TRUE(store.Journals().isEmpty());
    }
    QDir::setCurrent(cwd);
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST_F(Journals, AFinishedApplyAsksNothingAtStart) {
    RenamePlan p({"a.txt"});
    p.SetNames({"b.txt"});
    p.Apply();
    const size_t asked = p.prompts.messages.size();
    RecoverUnfinishedApplies(p.ws, Folder());
    EXPECT_EQ(p.prompts.messages.size(), asked);
}

// A power cut leaves part of the last record. Before anything is appended
// the journal is cut back to its last whole record: whatever the answer to
// the question at start, the apply can still be taken back.
TEST(TornJournals, ATearOfAnyLengthLeavesTheApplyUndoableEitherWay) {
    for (const int tear : {1, 5, 9, 11, 14, 20}) {
        for (const bool takeBack : {true, false}) {
            SCOPED_TRACE(std::to_string(tear) + (takeBack ? " bytes, taken back" : " bytes, left"));
            TestDir state;
            UseStateHome(state.Path());
            const QString folder = JournalsIn(state.Path());
            RenamePlan p({"a.txt", "b.txt"});
            const auto before = p.dir.Snapshot();
            p.SetNames({"a2.txt", "b2.txt"});
            ASSERT_EQ(p.Apply().renamed, 2);
            const auto after = p.dir.Snapshot();
            const QString journal = JournalStore(folder).Journals().at(0);
            const QByteArray bytes = ReadFile(journal);
            WriteFile(journal, bytes.left(bytes.size() - tear));

            TestWorkspace fresh;
            fresh.prompts.messageAnswers = {takeBack ? IDYES : IDNO, IDOK};
            RecoverUnfinishedApplies(fresh.ws, folder);
            ASSERT_FALSE(fresh.prompts.messages.empty());
            EXPECT_TRUE(fresh.prompts.messages[0].text.contains(U("(2개 변경됨)")));
            EXPECT_EQ(p.dir.Snapshot(), takeBack ? before : after);
            const Journal j = ReadJournal(ReadFile(journal));
            EXPECT_TRUE(j.problem.isEmpty()) << j.problem.toStdString();
            EXPECT_TRUE(j.ended);
            EXPECT_EQ(j.undoEnded, takeBack);

            fresh.prompts.messageAnswers = {IDOK, IDOK};
            UndoLastApply(fresh.ws, folder);
            EXPECT_EQ(fresh.prompts.messages.back().text,
                      takeBack ? U("되돌릴 변경이 없습니다.")
                               : U("파일 이름 2개를 원래대로 되돌렸습니다."));
            EXPECT_EQ(p.dir.Snapshot(), before);
        }
    }
}

// A step across disks recorded as begun, its source gone: only the copy
// recorded as made counts as the item moved, never whatever else lies at
// the target (a file that blocked the copy, or came later).
TEST(CopiesAcrossDisks, OnlyTheRecordedCopyIsTakenForTheMovedItem) {
    for (const bool copyRecorded : {false, true}) {
        SCOPED_TRACE(copyRecorded ? "copy recorded" : "copy not recorded");
        TestDir dir, state;
        const QString folder = JournalsIn(state.Path());
        const QString source = dir.File("a.txt", "listed");
        const std::vector<RenameStep> steps = {
            {source, dir / "b.txt", SystemFileSystem().Stat(source)->Identity(), false, -1}};
        ASSERT_TRUE(QFile::remove(source));
        const QString target = dir.File("b.txt", copyRecorded ? "the copy" : "another file");
        QByteArray bytes = JournalPlan(steps, 1) + JournalStepsRecord('X', {0});
        if (copyRecorded)
            bytes += JournalCopyRecord(0, SystemFileSystem().Stat(target)->Identity());
        QDir().mkpath(folder);
        WriteFile(folder + "/apply-000000000001.journal", bytes);

        TestWorkspace fresh;
        fresh.prompts.messageAnswers = {IDYES, IDOK};
        RecoverUnfinishedApplies(fresh.ws, folder);
        if (copyRecorded) {
            ASSERT_FALSE(fresh.prompts.messages.empty());
            EXPECT_EQ(dir.Read("a.txt"), "the copy");
            EXPECT_FALSE(dir.Exists("b.txt"));
        } else {
            EXPECT_TRUE(fresh.prompts.messages.empty());
            EXPECT_EQ(dir.Read("b.txt"), "another file");
            EXPECT_FALSE(dir.Exists("a.txt"));
        }
    }
}

// The moment a crash comes: before the n-th move or the n-th journal write,
// or just after that write.
struct Crash {};

class CrashingFileSystem : public PlatformFileSystem {
  public:
    int movesLeft = 1 << 30;
    int MoveListed(const QString& from, const QString& to, const FileIdentity& id,
                   MoveNotes* notes) override {
        if (movesLeft-- == 0)
            throw Crash{};
        return PlatformFileSystem::MoveListed(from, to, id, notes);
    }
};

class CrashingJournalFile : public JournalFile {
  public:
    int writesLeft = 1 << 30;
    bool afterWrite = false;
    int Append(const QByteArray& bytes) override {
        if (writesLeft-- == 0) {
            if (afterWrite)
                JournalFile::Append(bytes);
            throw Crash{};
        }
        return JournalFile::Append(bytes);
    }
};

// A folder whose files move along with it, a case change, plain renames and
// a move into another folder; the journal records every second move.
struct CrashScene {
    TestDir state;
    RenamePlan p{{"box/", "box/a.txt", "box/b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g/"},
                 true};
    std::map<QString, QByteArray> before = p.dir.Snapshot();
    std::vector<RenameStep> steps;

    CrashScene() {
        p.SetNames({"crate", "a2.txt", "b2.txt", "C.txt", "d2.txt", "e2.txt", "f.txt", "g2"});
        p.list.SetItemText(6, ColFolder, p.dir / "g");
        for (int i = 0; i < p.list.GetItemCount(); ++i) {
            const FileEntry& e = *p.list.GetItemData(i);
            steps.push_back(
                {e.path,
                 JoinPath(p.list.GetItemText(i, ColFolder), p.list.GetItemText(i, ColNewName)),
                 {e.device, e.inode},
                 e.isFolder,
                 -1});
        }
    }
    QString Folder() const { return JournalsIn(state.Path()); }
    bool Ended() const {
        const QStringList journals = JournalStore(Folder()).Journals();
        return !journals.isEmpty() && ReadJournal(ReadFile(journals[0])).ended;
    }
    // Runs the apply until the crash; true when it crashed.
    bool Run(FileSystem& fs, std::unique_ptr<JournalFile> file) {
        const JournalStore store(Folder());
        ApplyJournal journal(store, std::move(file), 2);
        RenameEngine engine(fs, nullptr, QString());
        engine.SetLog(&journal);
        try {
            engine.Run(steps);
        } catch (const Crash&) {
            return true;
        }
        return false;
    }
    // A fresh program on the journal: answers yes to taking it back (or, when
    // the apply ran to its end, takes it back by the command).
    void RecoverAndExpectEverythingBack(const std::string& trace, bool crashed = true) {
        TestWorkspace fresh;
        if (!crashed) {
            fresh.prompts.messageAnswers = {IDOK, IDOK};
            UndoLastApply(fresh.ws, Folder());
            EXPECT_EQ(p.dir.Snapshot(), before) << trace;
            return;
        }
        fresh.prompts.messageAnswers = {IDYES, IDOK, IDOK};
        RecoverUnfinishedApplies(fresh.ws, Folder());
        EXPECT_EQ(p.dir.Snapshot(), before) << trace;
        // Closed either way: a second start asks nothing.
        const size_t asked = fresh.prompts.messages.size();
        fresh.prompts.messageAnswers = {};
        RecoverUnfinishedApplies(fresh.ws, Folder());
        EXPECT_EQ(fresh.prompts.messages.size(), asked) << trace;
    }
};

TEST(CrashSafety, StoppedAfterAnyNumberOfMovesEveryNameComesBack) {
    for (int k = 0; k <= 8; ++k) {
        CrashScene scene;
        CrashingFileSystem fs;
        fs.movesLeft = k;
        const bool crashed = scene.Run(fs, std::make_unique<JournalFile>());
        EXPECT_EQ(crashed, k < 8) << k;  // eight moves in all
        scene.RecoverAndExpectEverythingBack("after " + std::to_string(k) + " moves", crashed);
    }
}

TEST(CrashSafety, StoppedJustBeforeOrAfterAnyJournalWriteEveryNameComesBack) {
    for (const bool after : {false, true}) {
        for (int m = 0;; ++m) {
            CrashScene scene;
            auto file = std::make_unique<CrashingJournalFile>();
            file->writesLeft = m;
            file->afterWrite = after;
            CrashingFileSystem fs;
            if (!scene.Run(fs, std::move(file)))
                break;  // every write passed: the apply ran to its end
            // A crash just after the end record is a crash after a finished apply.
            scene.RecoverAndExpectEverythingBack(
                "write " + std::to_string(m) + (after ? " after" : " before"), !scene.Ended());
        }
    }
}

TEST(CrashSafety, LeavingThingsAsTheyAreClosesTheJournalAndUndoStillWorks) {
    CrashScene scene;
    CrashingFileSystem fs;
    fs.movesLeft = 4;
    ASSERT_TRUE(scene.Run(fs, std::make_unique<JournalFile>()));
    const auto crashed = scene.p.dir.Snapshot();
    TestWorkspace fresh;
    fresh.prompts.messageAnswers = {IDNO};
    RecoverUnfinishedApplies(fresh.ws, scene.Folder());
    ASSERT_EQ(fresh.prompts.messages.size(), 1u);
    EXPECT_EQ(fresh.prompts.messages[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(fresh.prompts.messages[0].text.startsWith(
        U("지난번 파일 이름 변경이 끝나지 않은 채 멈추었습니다 (4개 변경됨).")));
    EXPECT_EQ(scene.p.dir.Snapshot(), crashed);
    RecoverUnfinishedApplies(fresh.ws, scene.Folder());
    EXPECT_EQ(fresh.prompts.messages.size(), 1u);
    fresh.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_EQ(UndoLastApply(fresh.ws, scene.Folder()).undone, 4);
    EXPECT_EQ(scene.p.dir.Snapshot(), scene.before);
}

#ifndef _WIN32
// Only a regular file within the limit is a journal: a FIFO in a journal's
// place neither blocks nor is read, a link is not followed, a file far too
// large is said once in Korean and set aside.
TEST_F(Journals, WhatIsNoJournalFileIsNeitherWaitedOnNorRead) {
    QDir().mkpath(Folder());
    const QString fifo = Folder() + "/apply-000000000003.journal";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = Folder() + "/apply-000000000002.journal";
    {
        QFile target(state / "elsewhere");
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(state / "elsewhere", link));
    const QString huge = Folder() + "/apply-000000000001.journal";
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxJournalBytes + 1));  // sparse: no disk taken
    }
    const struct {
        QString path;
        int error;
    } cases[] = {{fifo, kNotRegularFile}, {link, ELOOP}, {huge, kFileTooLarge}, {Folder(), EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        JournalFile file;
        EXPECT_EQ(file.Open(c.path), c.error);
        EXPECT_FALSE(file.IsOpen());
    }

    RenamePlan p({"a.txt"});
    p.prompts.messageAnswers = {IDOK};
    EXPECT_FALSE(UndoLastApply(p.ws, Folder()).attempted);
    EXPECT_TRUE(p.Report().startsWith(U("변경 기록을 읽을 수 없어 되돌리지 않았습니다.")))
        << p.Report().toStdString();
    EXPECT_TRUE(p.Report().contains(U("심볼릭 링크"))) << p.Report().toStdString();
    p.prompts.messageAnswers = {IDOK};
    UndoLastApply(p.ws, Folder());
    EXPECT_TRUE(p.Report().contains(U("파일이 너무 큼"))) << p.Report().toStdString();
    EXPECT_TRUE(QFile::exists(huge + ".damaged"));
    p.prompts.messageAnswers = {IDOK};
    UndoLastApply(p.ws, Folder());
    EXPECT_EQ(p.Report(), U("되돌릴 변경이 없습니다."));
    RecoverUnfinishedApplies(p.ws, Folder());  // the FIFO is passed over, never waited on
    EXPECT_TRUE(QFileInfo(fifo).exists());
}
#endif

}  // namespace
