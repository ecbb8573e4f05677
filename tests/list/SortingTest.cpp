#include <gtest/gtest.h>

#include <algorithm>

#include "Columns.h"
#include "Sorting.h"
#include "TestWorkspace.h"

namespace {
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

TEST(SortRows, BySizeAsNumbers) {
    TestWorkspace t;
    for (std::uint64_t size : {100ULL, 3000000000ULL, 9ULL, 1000ULL, 10ULL})
        t.AddEntry(QStringLiteral("/s/%1").arg(size), false, size);
    SortRows(t.ws, SortParamsForOption(4));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"9", "10", "100", "1000", "3000000000"}));
    SortRows(t.ws, SortParamsForOption(5));
    EXPECT_EQ(t.Column(ColCurrentName).front(), "3000000000");
}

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
    for (int option : {0, 2, 4, 6, 9}) {
        TestWorkspace t;
        for (int i = 0; i < 3000; ++i)
            t.AddEntry(QStringLiteral("/s/%1").arg((i * 7919) % 3000), false, (i * 31) % 977,
                       (i * 17) % 1013);
        StoppingProgress progress(1000000);
        t.ws.progress = &progress;
        SortRows(t.ws, SortParamsForOption(option));
        EXPECT_TRUE(progress.texts.contains(QString::fromUtf8("정렬 중..."))) << option;
        EXPECT_EQ(std::count(progress.stoppable.begin(), progress.stoppable.end(), true), 0);
        EXPECT_EQ(progress.finished, 1);
        EXPECT_EQ(t.list.GetItemCount(), 3000);
    }
}

TEST(OnSortList, OffersTenCriteriaAndCancelChangesNothing) {
    TestWorkspace t;
    t.AddEntry("/b");
    t.AddEntry("/a");
    t.Select({0});
    t.prompts.CancelInput();
    OnSortList(t.ws);
    ASSERT_EQ(t.prompts.inputs.size(), 1u);
    const InputRequest& asked = t.prompts.inputs[0];
    EXPECT_EQ(asked.m_strPrompt, QString::fromUtf8("정렬 기준 설정"));
    EXPECT_TRUE(asked.m_strLabel1.isEmpty() && asked.m_strLabel2.isEmpty());
    EXPECT_EQ(asked.m_options.size(), 10);
    EXPECT_EQ(asked.m_options[9], QString::fromUtf8("만든 시각에 따라 내림차순"));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"b", "a"}));
    EXPECT_EQ(t.Selected(), std::vector<int>({0}));

    t.prompts.AnswerInput({}, {}, 2);
    OnSortList(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a", "b"}));
}
}  // namespace
