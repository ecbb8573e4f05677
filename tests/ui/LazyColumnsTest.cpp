#include <gtest/gtest.h>

#include "Columns.h"
#include "CommandIds.h"
#include "Format.h"
#include "MainDialog.h"
#include "ScriptedPrompts.h"
#include "TestDir.h"

namespace {

// Adding reads only the folder listing; turning a column on reads what it shows.
TEST(LazyColumns, SizeAndTimeColumnsShowTheValuesOfFilesAddedFromAFolder) {
    TestDir d;
    d.SizedFile("f/a.bin", 1536);
    d.SetModified("f/a.bin", 1204880701);
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    prompts.messageAnswers = {IDNO};
    window.DropPaths({d / "f"});
    ASSERT_EQ(window.List().GetItemCount(), 1);
    window.OnCommand(ID_VIEW_SIZE);
    window.OnCommand(ID_VIEW_MODIFIED);
    EXPECT_EQ(window.List().GetItemText(0, ColSize), FormatSize(1536));
    EXPECT_EQ(window.List().GetItemText(0, ColModified),
              FormatFileTime(std::int64_t{1204880701} * 1000000000));
}

}  // namespace
