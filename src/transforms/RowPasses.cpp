/*
 * Rewrites the planned name of every list row through a callback, with redraw off for the whole
 * pass; the stem variants hand the callback only the stem and put the extension back unchanged.
 */
#include "RowPasses.h"

#include "Columns.h"
#include "ListControl.h"
#include "NameOps.h"
#include "Prompts.h"
#include "Workspace.h"

void NamePass(Workspace& ws,
              const std::function<QString(const QString&, bool, int)>& change) {
    ListControl& list = ws.list;
    // The list repaints once after all rows are written, not once per row.
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemText(i, ColNewName,
                         change(list.GetItemText(i, ColNewName), list.GetItemData(i)->isFolder, i));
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

void ShowMessage(Workspace& ws, const QString& text) { ws.prompts.MessageBox(text, Buttons::Ok); }
