#include "PlannedSteps.h"

#include <atomic>
#include <future>
#include <system_error>

#include "ListControl.h"
#include "PathPieces.h"

namespace {

// Below this many rows a second thread costs more than it saves.
constexpr int kSharedFrom = 20000;
constexpr int kChunk = 4096;

}  // namespace

// Joining every target and taking every row's item touches memory all over
// the list; on a long plan it is shared with a second thread, which starts
// on it while this one checks the plan, and the two take chunks in turn.
PlanProblem CheckAndMakeSteps(const ListControl& list, const std::vector<PlannedRow>& plan,
                              std::vector<RenameStep>* steps) {
    const int n = static_cast<int>(plan.size());
    std::vector<RenameStep> made(n);
    std::atomic<int> nextChunk{0};
    const auto make = [&] {
        for (;;) {
            const int begin = nextChunk.fetch_add(1, std::memory_order_relaxed) * kChunk;
            if (begin >= n)
                return;
            const int end = std::min(n, begin + kChunk);
            for (int i = begin; i < end; ++i) {
                const FileEntry& entry = *list.GetItemData(i);
                made[i] = {entry.path, JoinPath(plan[i].folder, plan[i].name), IdentityOf(entry),
                           entry.isFolder, static_cast<int>(plan[i].folder.size()) + 1};
            }
        }
    };
    std::future<void> helper;
    if (n >= kSharedFrom) {
        try {
            helper = std::async(std::launch::async, make);
        } catch (const std::system_error&) {
            // No thread to be had: this one makes them all.
        }
    }
    const PlanProblem problem = CheckPlan(plan);
    if (problem.kind != PlanProblem::None)
        nextChunk.store(n / kChunk + 1, std::memory_order_relaxed);  // nothing more to make
    make();
    if (helper.valid())
        helper.get();
    if (problem.kind == PlanProblem::None)
        steps->swap(made);
    return problem;
}
