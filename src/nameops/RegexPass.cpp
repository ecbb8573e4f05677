#include "RegexPass.h"

#include <QStringList>
#include <utility>

#include "Columns.h"
#include "ListControl.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Prompts.h"
#include "RegexReplacer.h"
#include "Workspace.h"

namespace {
// How many rows a message names before it counts the rest.
constexpr int kRowsNamed = 5;
}  // namespace

qsizetype StemLength(const QString& name, bool isFolder) {
    const qsizetype dot = ExtensionDotAt(name, isFolder);
    return dot < 0 ? name.size() : dot;
}

RegexPassResult RegexPass(Workspace& ws, const QRegularExpression& pattern,
                          const QString& replacement, bool wholeName) {
    ListControl& list = ws.list;
    const int count = list.GetItemCount();
    const RegexReplacer replacer(pattern, replacement);
    RegexPassResult result;
    // New names are kept aside until the last row is done, so that a pass
    // stopped half-way leaves every row as it was.
    std::vector<std::pair<int, QString>> changes;
    ProgressTicker ticker(ws.progress);
    for (int i = 0; i < count; ++i) {
        // A pattern that backtracks can take long on every row: the clock
        // is looked at after each one, not after a few hundred.
        if (!ticker.Poll(i, count, [&] {
                return QStringLiteral("처리중... %1 / %2")
                    .arg(GroupedCount(i), GroupedCount(count));
            })) {
            result.stopped = true;
            result.gaveUp.clear();
            return result;
        }
        const QString& name = list.GetItemText(i, ColNewName);
        const qsizetype length =
            wholeName ? name.size() : StemLength(name, list.GetItemData(i)->isFolder);
        QString changed;
        switch (replacer.Replace(name, length, changed)) {
            case RegexOutcome::Changed:
                changes.emplace_back(i, std::move(changed));
                break;
            case RegexOutcome::GaveUp:
                result.gaveUp.push_back(i);
                break;
            case RegexOutcome::Unchanged:
                break;
        }
    }
    // Writing the names back cannot stop half-way; it goes on showing progress.
    ProgressTicker writing(ws.progress, /*stoppable=*/false);
    const auto total = std::int64_t(changes.size());
    list.SetRedraw(false);
    for (std::int64_t k = 0; k < total; ++k) {
        auto& [row, name] = changes[size_t(k)];
        list.SetItemText(row, ColNewName, name);
        name = QString();  // let go while it is at hand
        writing.Tick(k, total, [&] {
            return QStringLiteral("처리중... %1 / %2").arg(GroupedCount(k), GroupedCount(total));
        });
    }
    list.SetRedraw(true);
    return result;
}

void TellGaveUpRows(Workspace& ws, const std::vector<int>& rows) {
    if (rows.empty())
        return;
    QStringList names;
    for (size_t k = 0; k < rows.size() && k < size_t(kRowsNamed); ++k)
        names.push_back(DisplayPath(ws.list.GetItemText(rows[k], ColNewName)));
    QString text = QStringLiteral(
                       "정규식이 너무 복잡해 다음 %1개 항목에는 적용하지 못했습니다. "
                       "이 항목의 이름은 그대로 두었습니다.\n")
                       .arg(GroupedCount(std::int64_t(rows.size()))) +
                   names.join(u'\n');
    if (rows.size() > size_t(names.size()))
        text += QStringLiteral("\n... 외 %1개")
                    .arg(GroupedCount(std::int64_t(rows.size()) - names.size()));
    ws.prompts.Notice(text);
}
