/*
 * Adds folders to a test workspace through AddBatch and checks what the walk brings back. Sizes
 * are read when a size sort or a shown size column needs them. A folder that cannot be listed is
 * named in a closing message while the rest of the folder is still added. A stop during a long
 * listing leaves the list empty. Each test queues answers in prompts.messageAnswers for the
 * messages the adding shows, in the order they appear.
 */
#include <gtest/gtest.h>

#include "AddFiles.h"
#include "Columns.h"
#include "FileSystem.h"
#include "Sorting.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {

QStringList Names(const TestWorkspace& t) {
    return t.Column(ColCurrentName);
}

// No size column is shown here, so the sizes come only from the walk. An ascending (+1) size sort
// must give 10, 200 and 3000 bytes in that order, and the last row keeps the full 3000.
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
    // The IDOK answers the second message, which lists what could not be added. The test checks
    // that this message opens with the failure text and names the refused folder.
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
    // The stop comes while the 3000 files are being listed, so none of them reaches the list, yet
    // some progress text was shown before the stop.
    EXPECT_EQ(t.list.GetItemCount(), 0);
    ASSERT_FALSE(progress.texts.isEmpty());
}

}  // namespace
