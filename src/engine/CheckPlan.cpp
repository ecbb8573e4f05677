#include "CheckPlan.h"

#include <cstdint>

#include "FoldedHash.h"
#include "PathPieces.h"

namespace {

using FoldedHash::FoldUnit;

// Unit `i` of folder + "/" + name.
char16_t TargetUnit(const PlannedRow& row, qsizetype i) {
    const qsizetype folder = row.folder.size();
    if (i < folder)
        return row.folder[i].unicode();
    return i == folder ? u'/' : row.name[i - folder - 1].unicode();
}

bool SameFolded(const QChar* a, const QChar* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i] && FoldUnit(a[i].unicode()) != FoldUnit(b[i].unicode()))
            return false;
    return true;
}

// Whether two rows have one target, letter case folded.
bool SameTarget(const PlannedRow& a, const PlannedRow& b) {
    const qsizetype length = a.folder.size() + a.name.size();
    if (length != b.folder.size() + b.name.size())
        return false;
    if (a.folder.size() == b.folder.size())  // the usual case: compare piece by piece
        return (a.folder.constData() == b.folder.constData() ||
                SameFolded(a.folder.constData(), b.folder.constData(), a.folder.size())) &&
               SameFolded(a.name.constData(), b.name.constData(), a.name.size());
    for (qsizetype i = 0; i <= length; ++i)  // a name that holds a separator
        if (FoldUnit(TargetUnit(a, i)) != FoldUnit(TargetUnit(b, i)))
            return false;
    return true;
}

// Open addressing with linear probing: each slot holds a row + 1 (0: empty)
// and 32 more bits of its hash, so most mismatches are told without the texts.
struct Slot {
    std::uint32_t row;
    std::uint32_t tag;
};

}  // namespace

PlanProblem CheckPlan(const std::vector<PlannedRow>& plan) {
    const size_t n = plan.size();
    // Hashes first, reusing the folder's part while rows share one folder text.
    // The hash reads one unit at a time, so folder + "/" + name hashes as the
    // joined text however the two split it: ("/a", "b/c") and ("/a/b", "c")
    // name one target and hash alike.
    std::vector<std::uint64_t> hashes(n);
    const QChar* lastFolder = nullptr;
    qsizetype lastFolderSize = -1;
    std::uint64_t folderHash = 0;
    for (size_t i = 0; i < n; ++i) {
        const QString& folder = plan[i].folder;
        if (folder.constData() != lastFolder || folder.size() != lastFolderSize) {
            lastFolder = folder.constData();
            lastFolderSize = folder.size();
            folderHash = FoldedHash::AddUnit(FoldedHash::Of(folder), u'/');
        }
        hashes[i] = FoldedHash::Mix(FoldedHash::Add(folderHash, plan[i].name));
    }

    size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    const size_t mask = capacity - 1;
    std::vector<Slot> table(capacity, Slot{0, 0});
    for (size_t i = 0; i < n; ++i) {
        const int row = static_cast<int>(i);
        if (plan[i].name.isEmpty())
            return {PlanProblem::EmptyName, row, -1};
        const auto tag = static_cast<std::uint32_t>(hashes[i] >> 32);
        for (size_t s = hashes[i] & mask;; s = (s + 1) & mask) {
            Slot& slot = table[s];
            if (slot.row == 0) {
                slot = {static_cast<std::uint32_t>(i + 1), tag};
                break;
            }
            if (slot.tag == tag && SameTarget(plan[slot.row - 1], plan[i]))
                return {PlanProblem::Duplicate, row, static_cast<int>(slot.row - 1)};
        }
    }
    return {};
}

PlanProblem CheckPlan(const std::vector<PlannedRow>& plan, std::vector<QString>* targets) {
    const PlanProblem problem = CheckPlan(plan);
    const size_t joined = problem.kind == PlanProblem::None ? plan.size() : problem.row;
    targets->clear();
    targets->reserve(joined);
    for (size_t i = 0; i < joined; ++i)
        targets->push_back(JoinPath(plan[i].folder, plan[i].name));
    return problem;
}
