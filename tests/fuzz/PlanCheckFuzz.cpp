// The plan check against the plain pairwise comparison: the same verdict on
// the same rows.
#include <vector>

#include "AsciiCase.h"
#include "CheckPlan.h"
#include "FuzzCheck.h"

FUZZ_TARGET(FuzzPlanCheck) {
    static const char16_t kLetters[] = u"aAbB.가";
    std::vector<PlannedRow> plan;
    // Each byte pair makes one row, an odd last byte is dropped, and rows stop at 64.
    for (size_t i = 0; i + 1 < size && plan.size() < 64; i += 2) {
        // Folder 2 is the empty string, so the target is "/" plus the name; length 0 gives an
        // empty name.
        const unsigned folder = data[i] % 3, length = data[i + 1] % 4;
        QString name;
        // Byte 0x0D gives length 13 % 4 = 1 and letter (13 >> 2) % 6 = 3, a 'B'.
        for (unsigned k = 0; k < length; ++k)
            name.append(QChar(kLetters[(data[i + 1] >> (2 + k)) % 6]));
        plan.push_back({folder == 0   ? QString("/x")
                        : folder == 1 ? QString("/X")
                                      : QString(),
                        name});
    }
    std::vector<QString> targets;
    const PlanProblem fast = CheckPlan(plan, &targets);

    PlanProblem slow;
    std::vector<QString> seen;
    for (size_t i = 0; i < plan.size() && slow.kind == PlanProblem::None; ++i) {
        if (plan[i].name.isEmpty()) {
            slow = {PlanProblem::EmptyName, int(i), -1};
            break;
        }
        // "/x/a" and "/X/a" are one target here, while "가" matches only itself.
        const QString target = plan[i].folder + u'/' + plan[i].name;
        for (size_t j = 0; j < seen.size(); ++j)
            if (EqualsIgnoringAsciiCase(seen[j], target)) {
                slow = {PlanProblem::Duplicate, int(i), int(j)};
                break;
            }
        seen.push_back(target);
    }
    FUZZ_CHECK(fast.kind == slow.kind);
    FUZZ_CHECK(fast.row == slow.row);
    FUZZ_CHECK(fast.earlier == slow.earlier);
    if (fast.kind == PlanProblem::None)
        FUZZ_CHECK(targets == seen);
    return 0;
}
