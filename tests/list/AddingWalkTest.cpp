#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "AddFiles.h"
#include "Columns.h"
#include "FileIdentity.h"
#include "FileSystem.h"
#include "FolderWorkers.h"
#include "Sorting.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {

QStringList Names(const TestWorkspace& t) {
    return t.Column(ColCurrentName);
}

TEST(AddingWalk, SizesAreReadWhenASortNeedsThem) {
    TestDir d;
    d.SizedFile("f/big", 3000);
    d.SizedFile("f/small", 10);
    d.SizedFile("f/middle", 200);
    TestWorkspace t;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "f"});
    ASSERT_EQ(t.list.GetItemCount(), 3);
    SortRows(t.ws, SortParams{+1, SortBySize});
    EXPECT_EQ(Names(t), QStringList({"small", "middle", "big"}));
    EXPECT_EQ(t.list.GetItemData(2)->size, 3000u);
}

TEST(AddingWalk, ASizeColumnShownWhileAddingGetsItsValues) {
    TestDir d;
    d.SizedFile("f/a", 1536);
    TestWorkspace t;
    t.viewFlags = 1u << ColSize;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "f"});
    ASSERT_EQ(t.list.GetItemCount(), 1);
    EXPECT_EQ(t.list.GetItemData(0)->size, 1536u);
    EXPECT_FALSE(t.list.GetItemText(0, ColSize).isEmpty());
    EXPECT_NE(t.list.GetItemText(0, ColSize), QStringLiteral("0"));
}

// Lists every folder but one, as a folder without read permission would.
class UnreadableFolder : public PosixFileSystem {
  public:
    QString refused;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        if (folder == refused)
            return false;
        return PosixFileSystem::ListFolder(folder, visit);
    }
};

TEST(AddingWalk, AFolderThatCannotBeReadIsNamedAtTheEndAndTheRestIsAdded) {
    TestDir d;
    d.File("top/a.txt");
    d.File("top/locked/b.txt");
    UnreadableFolder fs;
    fs.refused = d / "top/locked";
    TestWorkspace t(&fs);
    t.prompts.messageAnswers = {IDNO, IDOK};
    AddBatch(t.ws, {d / "top"});
    EXPECT_EQ(Names(t), QStringList({"a.txt"}));
    ASSERT_EQ(t.prompts.messages.size(), 2u);
    EXPECT_TRUE(
        t.prompts.messages[1].text.startsWith(QStringLiteral("다음 항목은 추가하지 못했습니다.")));
    EXPECT_TRUE(t.prompts.messages[1].text.contains(d / "top/locked"));
}

TEST(AddingWalk, StoppingWhileAHugeFolderIsListedAddsNothing) {
    TestDir d;
    for (int i = 0; i < 3000; ++i)
        d.File(QStringLiteral("f/%1").arg(i));
    TestWorkspace t;
    StoppingProgress progress(1);
    t.ws.progress = &progress;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "f"});
    EXPECT_EQ(t.list.GetItemCount(), 0);
    ASSERT_FALSE(progress.texts.isEmpty());
}

// A share as adding meets it: no birth times, so every file's size and time
// are part of its identity, and each look at a file takes a trip to the
// server (kSlowTrip or more). It notes which threads examined each folder,
// and whether two ever examined one folder at once.
class SlowShare : public PosixFileSystem {
  public:
    // Set: a look on a worker waits until the progress was shown once.
    bool holdWorkersUntilShown = false;

    std::optional<FileStat> Stat(const QString& path) override {
        return WithoutBirth(PosixFileSystem::Stat(path));
    }
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        return PosixFileSystem::ListFolder(folder, [&](const QString& name, const FileStat& st) {
            visit(name, *WithoutBirth(st));
        });
    }
    void ExamineFiles(const QString& folder, const std::vector<QStringView>& names,
                      const std::function<bool(size_t, const FileStat&)>& found) override {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            overlapped = overlapped || !m_busy.insert(folder).second;
            threads.insert(std::this_thread::get_id());
        }
        PosixFileSystem::ExamineFiles(folder, names, [&](size_t i, const FileStat& st) {
            std::this_thread::sleep_for(kSlowTrip + std::chrono::microseconds(100));
            if (holdWorkersUntilShown && std::this_thread::get_id() != m_main) {
                std::unique_lock<std::mutex> hold(m_lock);
                m_shownOnce.wait(hold, [this] { return m_shown; });
            }
            ++examined;
            return found(i, *WithoutBirth(st));
        });
        const std::lock_guard<std::mutex> hold(m_lock);
        m_busy.erase(folder);
    }
    void Shown() {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_shown = true;
        m_shownOnce.notify_all();
    }

    std::atomic<int> examined{0};
    bool overlapped = false;
    std::set<std::thread::id> threads;

  private:
    static std::optional<FileStat> WithoutBirth(std::optional<FileStat> st) {
        if (st)
            st->created = FileEntry::kNoTime;
        return st;
    }
    const std::thread::id m_main = std::this_thread::get_id();
    std::mutex m_lock;
    std::condition_variable m_shownOnce;
    bool m_shown = false;
    std::set<QString> m_busy;
};

// Six folders of files, each file sized by its folder and number.
void MakeFolders(TestDir& d) {
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 5; ++i)
            d.SizedFile(QStringLiteral("top/f%1/%2.jpg").arg(f).arg(i), 100 * f + i + 1);
}

TEST(AddingWalk, OnAShareEveryFileKeepsItsStampAndFoldersAreExaminedSideBySide) {
    TestDir d;
    MakeFolders(d);
    SlowShare fs;
    TestWorkspace t(&fs);
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "top"});
    ASSERT_EQ(t.list.GetItemCount(), 30);
    for (int r = 0; r < 30; ++r) {
        const FileEntry& entry = *t.list.GetItemData(r);
        SCOPED_TRACE(entry.path.toStdString());
        const std::optional<FileStat> st = fs.Stat(entry.path);
        ASSERT_TRUE(st);
        EXPECT_TRUE(entry.detailed);
        EXPECT_EQ(entry.size, st->size);
        EXPECT_EQ(entry.modified, st->modified);
        EXPECT_TRUE(IdentityOf(entry).HasStamp());
    }
    EXPECT_EQ(fs.examined, 30);
    EXPECT_FALSE(fs.overlapped) << "two threads examined one folder at once";
    EXPECT_GT(fs.threads.size(), 1u) << "the folders were examined one after another";
}

// The progress shown once, the user stops.
class StopWhenShown : public Progress {
  public:
    explicit StopWhenShown(SlowShare& fs) : m_fs(fs) {}
    bool Report(const QString& text, std::int64_t, std::int64_t, bool) override {
        texts.push_back(text);
        m_fs.Shown();
        return false;
    }
    void Finish() override {}
    int IntervalMs() const override { return 0; }
    QStringList texts;

  private:
    SlowShare& m_fs;
};

TEST(AddingWalk, StoppingWhileAShareIsExaminedAddsNothing) {
    TestDir d;
    MakeFolders(d);
    SlowShare fs;
    fs.holdWorkersUntilShown = true;
    TestWorkspace t(&fs);
    StopWhenShown progress(fs);
    t.ws.progress = &progress;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "top"});
    EXPECT_EQ(t.list.GetItemCount(), 0);
    ASSERT_FALSE(progress.texts.isEmpty());
    EXPECT_TRUE(progress.texts[0].startsWith(QStringLiteral("파일 정보 읽는 중")))
        << progress.texts[0].toStdString();
    EXPECT_LT(fs.examined, 30) << "the workers went on after the stop";
}

// The files of one folder looked at from its descriptor, as Stat sees them;
// a name that is gone is passed over, and the caller may stop at any file.
TEST(AddingWalk, ExaminingFilesOfAFolderAnswersAsStatDoes) {
    TestDir d;
    d.SizedFile("f/a", 10);
    d.SizedFile("f/한글 이름", 2000);
    d.Folder("f/sub");
    d.SizedFile("f/c", 30);
    PosixFileSystem fs;
    const std::vector<QStringView> names = {u"a", u"gone", u"한글 이름", u"sub", u"c"};
    std::vector<std::pair<size_t, FileStat>> found;
    fs.ExamineFiles(d / "f", names, [&](size_t i, const FileStat& st) {
        found.emplace_back(i, st);
        return true;
    });
    ASSERT_EQ(found.size(), 4u);
    const size_t expected[] = {0, 2, 3, 4};
    for (size_t k = 0; k < found.size(); ++k) {
        const auto& [i, st] = found[k];
        ASSERT_EQ(i, expected[k]);
        const std::optional<FileStat> direct = fs.Stat(d / "f/" + names[i].toString());
        ASSERT_TRUE(direct);
        EXPECT_EQ(st.inode, direct->inode);
        EXPECT_EQ(st.size, direct->size);
        EXPECT_EQ(st.modified, direct->modified);
        EXPECT_EQ(st.isFolder, direct->isFolder);
    }
    int calls = 0;
    fs.ExamineFiles(d / "f", names, [&](size_t, const FileStat&) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
}

}  // namespace
