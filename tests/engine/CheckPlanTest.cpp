#include <gtest/gtest.h>

#include <QHash>
#include <random>

#include "AsciiCase.h"
#include "CheckPlan.h"
#include "QtPrinters.h"
#include "WindowsNames.h"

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
    const WindowsNames::RulesForTest linux(false);  // names as Linux compares them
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

// Under Windows' rules targets meet as Windows compares names: every letter
// its table upper-cases, one unit for one.
TEST(CheckPlan, UnderWindowsRulesTargetsMeetAsWindowsComparesThem) {
    struct Case {
        const char* what;
        std::vector<PlannedRow> plan;
        PlanProblem::Kind expected;
    };
    const Case cases[] = {
        {"accented letters", {{"/a", "É.txt"}, {"/a", "é.TXT"}}, PlanProblem::Duplicate},
        {"a folder in another case", {{"/Ä", "x"}, {"/ä", "X"}}, PlanProblem::Duplicate},
        {"Hangul and a Latin extension",
         {{"/a", "한.JPG"}, {"/a", "한.jpg"}},
         PlanProblem::Duplicate},
        {"ß and SS", {{"/a", "straße"}, {"/a", "STRASSE"}}, PlanProblem::None},
        {"İ and i", {{"/a", "İ"}, {"/a", "i"}}, PlanProblem::None},
        {"ı and I", {{"/a", "ı"}, {"/a", "I"}}, PlanProblem::None},
    };
    WindowsNames::RulesForTest windows(true);
    for (const Case& c : cases)
        EXPECT_EQ(CheckPlan(c.plan).kind, c.expected) << c.what;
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
// The reference the in-place check must agree with: a set of the joined
// targets, A-Z folded, each remembering the first row that named it.
PlanProblem Reference(const std::vector<PlannedRow>& plan) {
    QHash<QString, int> seen;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].name.isEmpty())
            return {PlanProblem::EmptyName, int(i), -1};
        const QString target = FoldAsciiCase(plan[i].folder + u'/' + plan[i].name);
        const auto found = seen.constFind(target);
        if (found != seen.constEnd())
            return {PlanProblem::Duplicate, int(i), *found};
        seen.insert(target, int(i));
    }
    return {};
}

// Large random plans: shared and separate folder texts, names that differ only
// in case, Hangul, digits, and names holding a separator, so that one target is
// reached through different splits ("/a" + "b/c" against "/a/b" + "c").
TEST(CheckPlan, AgreesWithTheJoinedReferenceOnLargePlans) {
    std::mt19937 random(13);
    const QStringList pieces = {"a", "B", "b", "가", "나", "1", "07", ".jpg", ".JPG", "/", "_"};
    const QStringList folders = {"/a", "/A", "/a/b", "/a/B", "", "/사진", "/사진/a"};
    auto text = [&](int maxPieces) {
        QString t;
        for (int k = int(random() % maxPieces); k >= 0; --k)
            t += pieces[random() % pieces.size()];
        return t;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<PlannedRow> plan(1 + random() % 3000);
        for (PlannedRow& row : plan) {
            // Often the very text of the row above, as rows of one folder share it.
            const QString folder = &row != &plan.front() && random() % 2
                                       ? (&row - 1)->folder
                                       : QString(folders[random() % folders.size()]);
            row = {folder, text(round % 2 ? 6 : 3)};
            if (random() % 500 == 0)
                row.name.clear();
        }
        std::vector<QString> targets;
        const PlanProblem fast = CheckPlan(plan, &targets), slow = Reference(plan);
        ASSERT_EQ(fast.kind, slow.kind) << "round " << round;
        ASSERT_EQ(fast.row, slow.row) << "round " << round;
        ASSERT_EQ(fast.earlier, slow.earlier) << "round " << round;
        const size_t joined = fast.kind == PlanProblem::None ? plan.size() : size_t(fast.row);
        ASSERT_EQ(targets.size(), joined);
        for (size_t i = 0; i < joined; ++i)
            ASSERT_EQ(targets[i], plan[i].folder + u'/' + plan[i].name);
    }
}

// Plans with no problem at all, so that every row goes through the table.
TEST(CheckPlan, FindsNothingInPlansWithDistinctTargets) {
    std::vector<PlannedRow> plan;
    const QString folder = QString::fromUtf8("/사진/2024");
    for (int i = 0; i < 50000; ++i)
        plan.push_back({i % 100 == 0 ? QString::fromUtf8("/사진/%1").arg(i) : folder,
                        QStringLiteral("IMG_%1.jpg").arg(i)});
    EXPECT_EQ(CheckPlan(plan).kind, PlanProblem::None);
    plan.push_back({folder.toUpper(), QStringLiteral("img_49999.JPG")});
    const PlanProblem p = CheckPlan(plan);
    EXPECT_EQ(p.kind, PlanProblem::Duplicate);
    EXPECT_EQ(p.row, 50000);
    EXPECT_EQ(p.earlier, 49999);
}
}  // namespace
