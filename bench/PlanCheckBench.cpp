#include "PlanCheckBench.h"
#include "BenchMeasure.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "BenchTree.h"
#include "CheckPlan.h"

namespace {

char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

std::uint64_t FoldedHash(std::uint64_t h, const QString& text) {
    for (const QChar c : text)
        h = (h ^ Fold(c.unicode())) * 1099511628211ULL;
    return h;
}

bool FoldedEqual(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Fold(a[i].unicode()) != Fold(b[i].unicode()))
            return false;
    return true;
}

// The least a duplicate check can do: every row's folded target hashed in
// place, then one pass over a flat table (slots fetched a few rows early,
// 32 more hash bits kept to spare most text compares). No copies, no checks
// beyond the duplicate itself.
int FloorDuplicates(const std::vector<PlannedRow>& plan) {
    const size_t n = plan.size();
    std::vector<std::uint64_t> hashes(n);
    for (size_t i = 0; i < n; ++i) {
        std::uint64_t h = FoldedHash(14695981039346656037ULL, plan[i].folder);
        h = FoldedHash((h ^ u'/') * 1099511628211ULL, plan[i].name);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        hashes[i] = h ^ (h >> 33);
    }
    size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    const size_t mask = capacity - 1;
    struct Slot {
        std::uint32_t row, tag;
    };
    std::vector<Slot> table(capacity, Slot{0, 0});
    int duplicates = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n)
            __builtin_prefetch(&table[hashes[i + 8] & mask]);
        const auto tag = static_cast<std::uint32_t>(hashes[i] >> 32);
        for (size_t s = hashes[i] & mask;; s = (s + 1) & mask) {
            if (table[s].row == 0) {
                table[s] = {static_cast<std::uint32_t>(i + 1), tag};
                break;
            }
            const PlannedRow& other = plan[table[s].row - 1];
            if (table[s].tag == tag && FoldedEqual(other.folder, plan[i].folder) &&
                FoldedEqual(other.name, plan[i].name)) {
                ++duplicates;
                break;
            }
        }
    }
    return duplicates;
}

}  // namespace

void BenchPlanCheck(int rows) {
    // Rows as the list holds them: 1,000 per folder, one folder text shared by its rows.
    std::vector<PlannedRow> plan;
    plan.reserve(rows);
    QString folder;
    for (int i = 0; i < rows; ++i) {
        if (i % 1000 == 0)
            folder = QStringLiteral("/home/user/bench/") + BenchFolderName(i / 1000);
        plan.push_back({folder, BenchFileName(i)});
    }
    std::vector<double> floors, checks;
    bool sound = true;
    for (int round = 0; round < 3; ++round) {
        floors.push_back(Seconds([&] { sound = FloorDuplicates(plan) == 0 && sound; }));
        checks.push_back(
            Seconds([&] { sound = CheckPlan(plan).kind == PlanProblem::None && sound; }));
    }
    std::sort(floors.begin(), floors.end());
    std::sort(checks.begin(), checks.end());
    const double floor = floors[1], check = checks[1];
    std::printf(
        "%-34s N=%-8d program %8.3f s  floor %8.3f s  ratio %5.2fx  (target <= 2x floor, "
        "<= 0.3 s at 1M: %s)%s\n",
        "plan check (in-place hash floor)", rows, check, floor, check / floor,
        check <= 2 * floor && check * 1e6 / rows <= 0.3 ? "met" : "NOT met",
        sound ? "" : "  (a problem found in a sound plan)");
    std::fflush(stdout);
}
