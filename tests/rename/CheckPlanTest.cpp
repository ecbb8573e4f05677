#include <gtest/gtest.h>

#include <random>

#include "AsciiCase.h"
#include "CheckPlan.h"
#include "QtPrinters.h"

namespace {
// The plain pairwise check the hash must agree with.
PlanProblem Pairwise(const std::vector<PlannedRow>& plan) {
    std::vector<QString> targets;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].name.isEmpty())
            return {PlanProblem::EmptyName, int(i), -1};
        const QString target = plan[i].folder + "/" + plan[i].name;
        for (size_t j = 0; j < targets.size(); ++j)
            if (EqualsIgnoringAsciiCase(targets[j], target))
                return {PlanProblem::Duplicate, int(i), int(j)};
        targets.push_back(target);
    }
    return {};
}

TEST(CheckPlan, Examples) {
    std::vector<QString> targets;
    auto check = [&](std::vector<PlannedRow> plan) { return CheckPlan(plan, &targets); };

    PlanProblem p = check({{"/a", "x.txt"}, {"/b", "x.txt"}});
    EXPECT_EQ(p.kind, PlanProblem::None);
    EXPECT_EQ(targets, std::vector<QString>({"/a/x.txt", "/b/x.txt"}));

    p = check({{"/a", "a.txt"}, {"/a", "b"}, {"/a", "A.TXT"}});
    EXPECT_EQ(p.kind, PlanProblem::Duplicate);
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.earlier, 0);

    p = check({{"/a", "x"}, {"/a", ""}, {"/a", "x"}});
    EXPECT_EQ(p.kind, PlanProblem::EmptyName);
    EXPECT_EQ(p.row, 1);

    p = check({{"/a", " "}});
    EXPECT_EQ(p.kind, PlanProblem::None);  // blanks are a name

    // Only A-Z fold: Hangul or accented letters in other case are different.
    p = check({{"/a", QString::fromUtf8("É")}, {"/a", QString::fromUtf8("é")}});
    EXPECT_EQ(p.kind, PlanProblem::None);
}

TEST(CheckPlan, AgreesWithThePairwiseCheck) {
    std::mt19937 random(7);
    const QStringList names = {"a", "A", "b", "", "B.txt", "b.TXT", QString::fromUtf8("가")};
    const QStringList folders = {"/x", "/X", "/y"};
    for (int round = 0; round < 500; ++round) {
        std::vector<PlannedRow> plan(random() % 6);
        for (auto& row : plan)
            row = {folders[random() % folders.size()], names[random() % names.size()]};
        std::vector<QString> targets;
        const PlanProblem fast = CheckPlan(plan, &targets), slow = Pairwise(plan);
        ASSERT_EQ(fast.kind, slow.kind);
        ASSERT_EQ(fast.row, slow.row);
        ASSERT_EQ(fast.earlier, slow.earlier);
    }
}
}  // namespace
