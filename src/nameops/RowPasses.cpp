#include "RowPasses.h"

#include "Columns.h"
#include "Format.h"
#include "ListControl.h"
#include "NameOps.h"
#include "Progress.h"
#include "Prompts.h"
#include "Workspace.h"

void NamePass(Workspace& ws, const std::function<QString(const QString&, bool, int)>& change) {
    ListControl& list = ws.list;
    // A pass rewrites every row or none, so it shows progress but cannot stop.
    ProgressTicker ticker(ws.progress, /*stoppable=*/false);
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemText(i, ColNewName,
                         change(list.GetItemText(i, ColNewName), list.GetItemData(i)->isFolder, i));
        ticker.Tick(i, list.GetItemCount(), [&] {
            return QStringLiteral("처리중... %1 / %2")
                .arg(GroupedCount(i), GroupedCount(list.GetItemCount()));
        });
    }
    list.SetRedraw(true);
}

void StemPassWithRow(Workspace& ws, const std::function<QString(const QString&, int)>& change) {
    NamePass(ws, [&](const QString& name, bool isFolder, int row) {
        const NameParts parts = SplitName(name, isFolder);
        return change(parts.stem, row) + parts.extension;
    });
}

void StemPass(Workspace& ws, const std::function<QString(const QString&)>& change) {
    StemPassWithRow(ws, [&](const QString& stem, int) { return change(stem); });
}

void ShowMessage(Workspace& ws, const QString& text) {
    ws.prompts.MessageBox(text, Buttons::Ok);
}
