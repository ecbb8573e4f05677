#include "CheckPlan.h"

#include <QHashFunctions>
#include <unordered_map>

#include "AsciiCase.h"
#include "PathPieces.h"

namespace {
struct TextHash {
    size_t operator()(const QString& text) const noexcept { return qHash(text); }
};
}  // namespace

PlanProblem CheckPlan(const std::vector<PlannedRow>& plan, std::vector<QString>* targets) {
    targets->clear();
    targets->reserve(plan.size());
    std::unordered_map<QString, int, TextHash> seen;
    seen.reserve(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        const int row = static_cast<int>(i);
        if (plan[i].name.isEmpty()) return {PlanProblem::EmptyName, row, -1};
        QString target = JoinPath(plan[i].folder, plan[i].name);
        const auto [it, inserted] = seen.try_emplace(FoldAsciiCase(target), row);
        if (!inserted) return {PlanProblem::Duplicate, row, it->second};
        targets->push_back(std::move(target));
    }
    return {};
}
