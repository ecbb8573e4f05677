#include "CheckPlan.h"

#include <unordered_set>

#include "AsciiCase.h"
#include "PathPieces.h"

namespace {
// Rows by their targets, A-Z case ignored, hashed without folded copies.
struct TargetHash {
    const std::vector<QString>* targets;
    size_t operator()(int row) const noexcept { return HashIgnoringAsciiCase((*targets)[row]); }
};
struct TargetEqual {
    const std::vector<QString>* targets;
    bool operator()(int a, int b) const noexcept {
        return EqualsIgnoringAsciiCase((*targets)[a], (*targets)[b]);
    }
};
}  // namespace

PlanProblem CheckPlan(const std::vector<PlannedRow>& plan, std::vector<QString>* targets) {
    targets->clear();
    targets->reserve(plan.size());
    std::unordered_set<int, TargetHash, TargetEqual> seen(plan.size() * 2, TargetHash{targets},
                                                          TargetEqual{targets});
    for (size_t i = 0; i < plan.size(); ++i) {
        const int row = static_cast<int>(i);
        if (plan[i].name.isEmpty())
            return {PlanProblem::EmptyName, row, -1};
        targets->push_back(JoinPath(plan[i].folder, plan[i].name));
        const auto [it, inserted] = seen.insert(row);
        if (!inserted) {
            const int earlier = *it;
            targets->pop_back();
            return {PlanProblem::Duplicate, row, earlier};
        }
    }
    return {};
}
