#include "RegexPass.h"

#include <atomic>
#include <thread>
#include <vector>

#include "Columns.h"
#include "Format.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"
#include "RegexReplacer.h"
#include "Workspace.h"

namespace {
// Below this many rows a second thread costs more than it saves.
constexpr int kRowsForTwoThreads = 20000;
}  // namespace

qsizetype StemLength(const QString& name, bool isFolder) {
    const qsizetype dot = ExtensionDotAt(name, isFolder);
    return dot < 0 ? name.size() : dot;
}

void RegexPass(Workspace& ws, const QRegularExpression& pattern, const QString& replacement,
               bool wholeName) {
    ListControl& list = ws.list;
    const int count = list.GetItemCount();
    // The threads only read the list; each writes its own slots here, and
    // only for rows whose name changes.
    std::vector<QString> names(static_cast<size_t>(count));
    std::vector<char> changed(static_cast<size_t>(count), 0);
    std::atomic<int> doneElsewhere = 0;
    auto work = [&](int from, int to, const std::function<void(int)>& tick) {
        RegexReplacer replacer(pattern, replacement);  // match data of this thread's own
        for (int i = from; i < to; ++i) {
            const QString& name = list.GetItemText(i, ColNewName);
            const qsizetype length =
                wholeName ? name.size() : StemLength(name, list.GetItemData(i)->isFolder);
            changed[size_t(i)] = replacer.ReplaceInto(name, length, names[size_t(i)]);
            tick(i - from + 1);
        }
    };
    const bool twoThreads = count >= kRowsForTwoThreads && std::thread::hardware_concurrency() > 1;
    const int split = twoThreads ? count / 2 : count;
    {
        // Rewrites every row or none, so it shows progress but cannot stop.
        ProgressTicker ticker(ws.progress, /*stoppable=*/false);
        std::thread other;
        if (twoThreads)
            other = std::thread(work, split, count, [&](int done) {
                if (done % 1024 == 0)
                    doneElsewhere.store(done, std::memory_order_relaxed);
            });
        work(0, split, [&](int done) {
            const int all = done + doneElsewhere.load(std::memory_order_relaxed);
            ticker.Tick(all, count, [&] {
                return QStringLiteral("처리중... %1 / %2")
                    .arg(GroupedCount(all), GroupedCount(count));
            });
        });
        if (other.joinable())
            other.join();
    }
    list.SetRedraw(false);
    for (int i = 0; i < count; ++i) {
        if (!changed[size_t(i)])
            continue;
        list.SetItemText(i, ColNewName, names[size_t(i)]);
        names[size_t(i)] = QString();  // let go while it is at hand
    }
    list.SetRedraw(true);
}
