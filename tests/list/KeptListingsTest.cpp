#include <gtest/gtest.h>

#include <QHash>

#include "AddFiles.h"
#include "Columns.h"
#include "FileSystem.h"
#include "FolderNames.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {

QStringList Names(const TestWorkspace& t) {
    return t.Column(ColCurrentName);
}

// Counts the listings of each folder, and refuses to list one.
class CountedListings : public PosixFileSystem {
  public:
    QString refused;
    QHash<QString, int> listings;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        ++listings[folder];
        return folder != refused && PosixFileSystem::ListFolder(folder, visit);
    }
};

// The command line marks its rows moments after adding them: each folder the
// adding listed whole is kept under the folder text its rows hold, with
// every name in it, and is not listed again; a folder that could not be read
// is not kept.
TEST(KeptListings, FoldersListedWholeAreKeptForTheMarksThatFollow) {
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

}  // namespace
