#include <gtest/gtest.h>

#include "AddFiles.h"
#include "Columns.h"
#include "FileSystem.h"
#include "FolderNames.h"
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

// Counts the listings of each folder.
class CountedListings : public UnreadableFolder {
  public:
    QHash<QString, int> listings;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        ++listings[folder];
        return UnreadableFolder::ListFolder(folder, visit);
    }
};

// The command line marks its rows moments after adding them: each folder the
// adding listed whole is kept under the folder text its rows hold, with
// every name in it, and is not listed again; a folder that could not be read
// is not kept.
TEST(AddingWalk, FoldersListedWholeAreKeptForTheMarksThatFollow) {
    TestDir d;
    d.File("top/a.txt");
    d.File("top/b.txt");
    d.File("top/sub/c.txt");
    d.File("top/locked/d.txt");
    CountedListings fs;
    fs.refused = d / "top/locked";
    TestWorkspace t(&fs);
    FolderListingCache kept(fs);
    t.ws.keptListings = &kept;
    t.prompts.messageAnswers = {IDNO, IDOK};
    AddBatch(t.ws, {d / "top"});
    ASSERT_EQ(Names(t).size(), 3);
    EXPECT_EQ(kept.Listed(), 2);
    const auto listings = fs.listings;

    for (int row = 0; row < t.list.GetItemCount(); ++row) {
        const NameSet* names = kept.NamesIn(t.list.GetItemText(row, ColFolder));
        ASSERT_NE(names, nullptr);
        EXPECT_TRUE(names->Contains(t.list.GetItemText(row, ColCurrentName)));
    }
    const NameSet* top = kept.NamesIn(d / "top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->size(), 4);  // the folders too, as a listing gives them
    EXPECT_TRUE(top->Contains(QStringLiteral("locked")));
    EXPECT_FALSE(top->Contains(QStringLiteral("c.txt")));
    EXPECT_EQ(fs.listings, listings);

    EXPECT_EQ(kept.NamesIn(d / "top/locked"), nullptr);
    EXPECT_EQ(fs.listings[d / "top/locked"], listings[d / "top/locked"] + 1);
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

}  // namespace
