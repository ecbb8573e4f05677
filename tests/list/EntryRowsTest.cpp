/*
 * Builds rows with InsertEntryRow through TestWorkspace::AddEntry and checks the columns each row
 * fills and the counts reported after each insert. It also checks the icon cache, which queries
 * once per key, and ClearList. A second workspace built over an IconCache without a query shows
 * that rows then get no picture. View flags decide which optional columns get text at insert time,
 * so flags set after a row is added only affect later rows.
 */
#include <gtest/gtest.h>

#include "Columns.h"
#include "EntryRows.h"
#include "TestWorkspace.h"
#include "ViewFlags.h"

namespace {
TEST(InsertEntryRow, FillsNameFolderAndCount) {
    TestWorkspace t;
    // AddEntry returns the new row's index. A path directly under the root gives an empty folder
    // text, and counts records the item count after each insert.
    EXPECT_EQ(t.AddEntry("/work/photos.old", true), 0);
    EXPECT_EQ(t.AddEntry("/file.txt"), 1);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"photos.old", "file.txt"}));
    EXPECT_EQ(t.Column(ColNewName), QStringList({"photos.old", "file.txt"}));
    EXPECT_EQ(t.Column(ColFolder), QStringList({"/work", ""}));
    EXPECT_EQ(t.counts, std::vector<int>({1, 2}));
}

TEST(InsertEntryRow, WritesOptionalColumnsOnlyWhenShown) {
    TestWorkspace t;
    t.AddEntry("/a/one.txt", false, 3000000000ULL, 1204880701LL * 1000000000);
    for (int n = ColFullPath; n <= ColCreated; ++n)
        EXPECT_EQ(t.list.GetItemText(0, n), "");

    SetFlagBit(t.viewFlags, ColFullPath, 1);
    SetFlagBit(t.viewFlags, ColSize, 1);
    SetFlagBit(t.viewFlags, ColModified, 1);
    SetFlagBit(t.viewFlags, ColCreated, 1);
    // 4294967296 is 2^32, so the size text must come from the whole 64-bit value. The time is in
    // nanoseconds, 1204880701 seconds after the epoch.
    t.AddEntry("/a/two.txt", false, 4294967296ULL, 1204880701LL * 1000000000);
    EXPECT_EQ(t.list.GetItemText(1, ColFullPath), "/a/two.txt");
    EXPECT_EQ(t.list.GetItemText(1, ColSize), "4294967296");
    EXPECT_EQ(t.list.GetItemText(1, ColModified), "2008-03-07 09:05:01");
    EXPECT_EQ(t.list.GetItemText(1, ColCreated), "");  // no birth time recorded
}

TEST(IconCache, OneQueryPerExtensionTextAndOneForFolders) {
    TestWorkspace t;
    // A.TXT and b.txt make two queries, so the extension key keeps its letter case. c.txt then
    // reuses the picture of b.txt.
    t.AddEntry("/x/A.TXT");
    t.AddEntry("/x/b.txt");
    EXPECT_EQ(t.iconQueries, 2);
    t.AddEntry("/x/c.txt");
    EXPECT_EQ(t.iconQueries, 2);
    EXPECT_EQ(t.list.GetImage(1), t.list.GetImage(2));
    EXPECT_NE(t.list.GetImage(0), t.list.GetImage(1));

    t.AddEntry("/x/README");
    t.AddEntry("/x/LICENSE");
    EXPECT_EQ(t.iconQueries, 3);  // both under the empty key
    t.AddEntry("/x/photos.old", true);
    t.AddEntry("/x/music.txt", true);
    EXPECT_EQ(t.iconQueries, 4);  // one for every folder, whatever its name
    EXPECT_EQ(t.list.GetImage(5), t.list.GetImage(6));
    EXPECT_NE(t.list.GetImage(6), t.list.GetImage(2));
}

// The command line shows no rows: they get no picture, and no extension is
// looked at for one, as they are added or renamed.
TEST(IconCache, WithoutAQueryRowsGetNoPicture) {
    TestWorkspace t;
    IconCache none{t.list, nullptr};
    Workspace ws{t.list, none, t.prompts, SystemFileSystem(), t.clipboard, t.viewFlags, {}, {}, {}};
    for (const auto& [path, isFolder] : {std::pair{"/x/a.txt", false}, {"/x/photos", true}}) {
        auto entry = std::make_unique<FileEntry>();
        entry->path = path;
        entry->isFolder = isFolder;
        InsertEntryRow(ws, std::move(entry));
    }
    // Renaming row 0 to a new extension still makes no query and adds no image, yet the new name
    // column does change.
    RefreshRenamedRow(ws, 0, QStringLiteral("/x"), QStringLiteral("a.png"));
    EXPECT_EQ(t.list.GetImage(0), -1);
    EXPECT_EQ(t.list.GetImage(1), -1);
    EXPECT_EQ(t.list.ImageCount(), 0);
    EXPECT_EQ(t.Column(ColNewName), QStringList({"a.png", "photos"}));
}

TEST(ClearList, FreesEveryEntryAndEmptiesTheCount) {
    TestWorkspace t;
    for (int i = 0; i < 5; ++i)
        t.AddEntry(QStringLiteral("/x/%1.txt").arg(i));
    ClearList(t.ws);
    EXPECT_EQ(t.list.GetItemCount(), 0);
    EXPECT_EQ(t.counts.back(), 0);
    // The icon cache stays: a known extension costs no new query.
    const int queries = t.iconQueries;
    t.AddEntry("/y/9.txt");
    EXPECT_EQ(t.iconQueries, queries);
}
}  // namespace
