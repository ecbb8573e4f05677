/*
 * Checks how SortRows orders a TestWorkspace's rows for each criterion index given to
 * SortParamsForOption, and how OnSortList asks for that index. Rows come from AddEntry with a
 * path, a folder flag, a size and a time, and results are read back from the current-name column
 * and the selection. Progress goes through a StoppingProgress set on the workspace, and dates
 * taken come from the workspace's takenTimes callback, which the sort calls to get one time per
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Columns.h"
#include "Sorting.h"
#include "TestWorkspace.h"

namespace {
// Row 0 is C.txt with the planned name a-first. Sorting by planned names, or by plain character
// codes ('C' before 'b'), would put C.txt first, so options 0 and 1 must put b.txt first and last.
TEST(SortRows, ByNameUsesNamesOnDiskIgnoringCase) {
    TestWorkspace t;
    t.AddEntry("/z/C.txt");
    t.AddEntry("/a/b.txt");
    t.SetNames({"a-first", "z-last"});  // planned names play no part
    SortRows(t.ws, SortParamsForOption(0));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"b.txt", "C.txt"}));
    SortRows(t.ws, SortParamsForOption(1));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"C.txt", "b.txt"}));
}

// As text, "10" and "100" would come before "9", and 3000000000 is past the signed 32-bit range,
// so sizes must compare as wider numbers.
TEST(SortRows, BySizeAsNumbers) {
    TestWorkspace t;
    for (std::uint64_t size : {100ULL, 3000000000ULL, 9ULL, 1000ULL, 10ULL})
        t.AddEntry(QStringLiteral("/s/%1").arg(size), false, size);
    SortRows(t.ws, SortParamsForOption(4));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"9", "10", "100", "1000", "3000000000"}));
    SortRows(t.ws, SortParamsForOption(5));
    EXPECT_EQ(t.Column(ColCurrentName).front(), "3000000000");
}

// Equal times keep insertion order in both directions, and choosing option 6 twice gives the same
// order instead of reversing it.
TEST(SortRows, ByTimeIsStableAndNotAToggle) {
    TestWorkspace t;
    t.AddEntry("/t/late", false, 0, 300);
    t.AddEntry("/t/early-1", false, 0, 100);
    t.AddEntry("/t/early-2", false, 0, 100);
    SortRows(t.ws, SortParamsForOption(6));
    const QStringList once = t.Column(ColCurrentName);
    EXPECT_EQ(once, QStringList({"early-1", "early-2", "late"}));
    SortRows(t.ws, SortParamsForOption(6));
    EXPECT_EQ(t.Column(ColCurrentName), once);
    SortRows(t.ws, SortParamsForOption(7));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"late", "early-1", "early-2"}));
}

// By full path the order is /a/y, /b/x, /c/z, so the selected /b/x moves from row 0 to row 1 and
// the selection must move with it.
TEST(SortRows, ByFullPathKeepsSelectionWithEntries) {
    TestWorkspace t;
    t.AddEntry("/b/x");
    t.AddEntry("/a/y");
    t.AddEntry("/c/z");
    t.Select({0});
    SortRows(t.ws, SortParamsForOption(2));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"y", "x", "z"}));
    EXPECT_EQ(t.Selected(), std::vector<int>({1}));
}

// Every criterion keeps the window answering through a long sort, never
// offering to stop half-way.
TEST(SortRows, EveryCriterionReportsWhileSorting) {
    // 7919 shares no factor with 3000, so the names are a permutation of 0 to 2999 and no two rows
    // share a name.
    for (int option : {0, 2, 4, 6, 9}) {
        TestWorkspace t;
        for (int i = 0; i < 3000; ++i)
            t.AddEntry(QStringLiteral("/s/%1").arg((i * 7919) % 3000), false, (i * 31) % 977,
                       (i * 17) % 1013);
        StoppingProgress progress(1000000);
        t.ws.progress = &progress;
        SortRows(t.ws, SortParamsForOption(option));
        // Each criterion must show its sorting text, mark no report as stoppable, finish progress
        // exactly once and keep all 3000 rows.
        EXPECT_TRUE(progress.texts.contains(QString::fromUtf8("정렬 중..."))) << option;
        EXPECT_EQ(std::count(progress.stoppable.begin(), progress.stoppable.end(), true), 0);
        EXPECT_EQ(progress.finished, 1);
        EXPECT_EQ(t.list.GetItemCount(), 3000);
    }
}

TEST(OnSortList, OffersTwelveCriteriaAndCancelChangesNothing) {
    TestWorkspace t;
    t.AddEntry("/b");
    t.AddEntry("/a");
    t.Select({0});
    // Cancelled, the single request must leave both the row order and the selection as they were.
    t.prompts.CancelInput();
    OnSortList(t.ws);
    ASSERT_EQ(t.prompts.inputs.size(), 1u);
    const InputRequest& asked = t.prompts.inputs[0];
    EXPECT_EQ(asked.m_strPrompt, QString::fromUtf8("정렬 기준 설정"));
    EXPECT_TRUE(asked.m_strLabel1.isEmpty() && asked.m_strLabel2.isEmpty());
    EXPECT_EQ(asked.m_options.size(), 12);
    EXPECT_EQ(asked.m_options[9], QString::fromUtf8("만든 시각에 따라 내림차순"));
    EXPECT_EQ(asked.m_options[10], QString::fromUtf8("찍은 날짜에 따라 오름차순"));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"b", "a"}));
    EXPECT_EQ(t.Selected(), std::vector<int>({0}));

    // Option 2 is the full path, so /a comes before /b.
    t.prompts.AnswerInput({}, {}, 2);
    OnSortList(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a", "b"}));
}

// Date taken comes from the layer that reads files; here a table stands in.
// Equal times go by name; rows without one go last in both directions.
TEST(SortRows, ByDateTakenThenNameWithUndatedLast) {
    TestWorkspace t;
    for (const char* path : {"/p/none", "/p/c", "/p/b", "/p/a", "/p/zero"})
        t.AddEntry(QString::fromUtf8(path));
    const std::vector<std::int64_t> times = {FileEntry::kNoTime, 200, 100, 200, 50};
    t.ws.takenTimes = [&](Workspace&, std::vector<std::int64_t>& out) {
        // Times are per row as the rows stand when asked.
        out.clear();
        for (int i = 0; i < t.list.GetItemCount(); ++i) {
            const QString name = t.list.GetItemText(i, ColCurrentName);
            const int at = QStringList({"none", "c", "b", "a", "zero"}).indexOf(name);
            out.push_back(times[at]);
        }
        return true;
    };
    SortRows(t.ws, SortParamsForOption(10));
    // Ascending: zero at 50, b at 100, then a and c tie at 200 and go by name; none holds kNoTime
    // and goes last.
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"zero", "b", "a", "c", "none"}));
    SortRows(t.ws, SortParamsForOption(11));
    // Descending reverses only the times: the 200 tie still lists a before c, and none stays last.
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a", "c", "b", "zero", "none"}));
    // Stopped while reading: the order stays.
    t.ws.takenTimes = [](Workspace&, std::vector<std::int64_t>&) { return false; };
    SortRows(t.ws, SortParamsForOption(10));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a", "c", "b", "zero", "none"}));
}
}  // namespace
