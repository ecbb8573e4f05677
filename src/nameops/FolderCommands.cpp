// The folder name in front of or behind the planned name, and one folder for all rows.
#include "Columns.h"
#include "ListControl.h"
#include "NameOps.h"
#include "PathPieces.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "StepAnswers.h"
#include "TransformCommands.h"
#include "Workspace.h"

void OnFolderBefore(Workspace& ws) {
    ListControl& list = ws.list;
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const std::optional<QString> folder = FolderNameOf(list.GetItemText(i, ColFolder));
        if (folder)
            list.SetItemText(i, ColNewName, *folder + u'_' + list.GetItemText(i, ColNewName));
    }
    list.SetRedraw(true);
}

void OnFolderAfter(Workspace& ws) {
    ListControl& list = ws.list;
    // Drawing stays on here, as it always has; rows repaint one by one.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const std::optional<QString> folder = FolderNameOf(list.GetItemText(i, ColFolder));
        if (folder)
            InsertBeforeExtension(ws, i, u'_' + *folder);
    }
}

void OnUnifyFolder(Workspace& ws) {
    const std::optional<QString> picked = ws.prompts.PickFolder(QStringLiteral("경로 선택"));
    if (!picked)
        return;
    // A preset gives its folder without the picker: every answer is checked here.
    if (const std::optional<QString> problem = FolderAnswerProblem(ws.fs, *picked)) {
        ShowMessage(ws, *problem);
        return;
    }
    const QString path = FolderText(*picked);  // the root becomes the empty folder text
    ListControl& list = ws.list;
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemText(i, ColFolder, path);
    list.SetRedraw(true);
}
