#include "Sorting.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "CompareText.h"
#include "EntryDetails.h"
#include "Format.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Prompts.h"
#include "Workspace.h"

const QStringList& SortOptionTexts() {
    static const QStringList texts = {
        QStringLiteral("파일 이름에 따라 오름차순"),
        QStringLiteral("파일 이름에 따라 내림차순"),
        QStringLiteral("전체경로에 따라 오름차순"),
        QStringLiteral("전체경로에 따라 내림차순"),
        QStringLiteral("파일 크기에 따라 오름차순"),
        QStringLiteral("파일 크기에 따라 내림차순"),
        QStringLiteral("수정한 시각에 따라 오름차순"),
        QStringLiteral("수정한 시각에 따라 내림차순"),
        QStringLiteral("만든 시각에 따라 오름차순"),
        QStringLiteral("만든 시각에 따라 내림차순"),
        QStringLiteral("찍은 날짜에 따라 오름차순"),
        QStringLiteral("찍은 날짜에 따라 내림차순"),
    };
    return texts;
}

SortParams SortParamsForOption(int option) {
    static constexpr SortKey kKeys[] = {SortByName,     SortByPath,    SortBySize,
                                        SortByModified, SortByCreated, SortByTaken};
    option = std::clamp(option, 0, 11);
    return {option % 2 == 0 ? +1 : -1, kKeys[option / 2]};
}

namespace {
template <typename T>
int Order(T a, T b) {
    return (a > b) - (a < b);
}

// By date taken, then by name among equal times; rows without one go last
// either way. False when the reading was stopped.
template <typename Tick>
bool SortByTakenTimes(Workspace& ws, int dir, std::vector<int>& order, Tick tick) {
    const int n = ws.list.GetItemCount();
    std::vector<std::int64_t> times;
    if (ws.takenTimes && !ws.takenTimes(ws, times))
        return false;
    times.resize(n, FileEntry::kNoTime);
    TextSortKeys names;
    names.Reserve(n);
    for (int i = 0; i < n; ++i)
        names.Add(PathStem(ws.list.GetItemData(i)->path, true));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        tick();
        const bool hasA = times[a] != FileEntry::kNoTime, hasB = times[b] != FileEntry::kNoTime;
        if (hasA != hasB)
            return hasA;
        if (times[a] != times[b])
            return Order(times[a], times[b]) * dir < 0;
        return names.Compare(a, b) < 0;
    });
    return true;
}
}  // namespace

void SortRows(Workspace& ws, SortParams params) {
    ListControl& list = ws.list;
    const int n = list.GetItemCount();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const int dir = params.direction;
    // About n log n comparisons; counting them keeps the window answering meanwhile.
    ProgressTicker ticker(ws.progress, /*stoppable=*/false);
    // Sizes and times not read yet are read now, under the same progress display.
    if (params.key != SortByName && params.key != SortByPath && params.key != SortByTaken)
        ReadAllEntryDetails(ws);
    std::int64_t compared = 0;
    auto tick = [&] { ticker.Tick(++compared, 0, [] { return QStringLiteral("정렬 중..."); }); };

    if (params.key == SortByTaken) {
        if (!SortByTakenTimes(ws, dir, order, tick))
            return;
    } else if (params.key == SortByName || params.key == SortByPath) {
        // Collation keys once per entry, not once per comparison.
        TextSortKeys keys;
        keys.Reserve(n);
        for (int i = 0; i < n; ++i) {
            const QString& path = list.GetItemData(i)->path;
            keys.Add(params.key == SortByName ? PathStem(path, true) : path);
            ticker.Tick(i, n, [&] { return QStringLiteral("정렬 준비중... ") + GroupedCount(i); });
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            tick();
            return keys.Compare(a, b) * dir < 0;
        });
    } else {
        auto value = [&](int row) -> std::int64_t {
            const FileEntry& e = *list.GetItemData(row);
            if (params.key == SortByModified)
                return e.modified;
            if (params.key == SortByCreated)
                return e.created;
            return 0;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            tick();
            if (params.key == SortBySize)
                return Order(list.GetItemData(a)->size, list.GetItemData(b)->size) * dir < 0;
            return Order(value(a), value(b)) * dir < 0;
        });
    }
    list.SetRedraw(false);
    list.Reorder(order);
    list.SetRedraw(true);
}

void OnSortList(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("정렬 기준 설정"), QString(), QString());
    dialog.m_options = SortOptionTexts();
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    SortRows(ws, SortParamsForOption(dialog.m_nOption));
}
