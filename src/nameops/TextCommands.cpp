// Replace, prepend, append, the extension commands and the direct edit.
#include "Columns.h"
#include "ListControl.h"
#include "NameOps.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "TransformCommands.h"
#include "Workspace.h"

namespace {
bool Ask(Workspace& ws, InputRequest& dialog, const QString& prompt, const QString& label1,
         const QString& label2 = {}) {
    dialog.SetTexts(prompt, label1, label2);
    return ws.prompts.RunInput(dialog) == IDOK;
}
}  // namespace

void InsertBeforeExtension(Workspace& ws, int row, const QString& text) {
    ListControl& list = ws.list;
    list.SetItemText(row, ColNewName,
                     InsertBeforeExtension(list.GetItemText(row, ColNewName), text,
                                           list.GetItemData(row)->isFolder));
}

void OnReplaceText(Workspace& ws) {
    InputRequest dialog;
    if (!Ask(ws, dialog, QStringLiteral("이름에 들어있는 문자열을 바꿉니다."), QStringLiteral("를"),
             QStringLiteral("으로")))
        return;
    NamePass(ws, [&](const QString& name, bool, int) {
        return ReplaceAll(name, dialog.m_strValue1, dialog.m_strValue2);
    });
}

void OnPrependText(Workspace& ws) {
    InputRequest dialog;
    if (!Ask(ws, dialog, QStringLiteral("이름의 앞에 지정한 문자열을 붙여줍니다."),
             QStringLiteral("붙일 문자열")))
        return;
    NamePass(ws, [&](const QString& name, bool, int) { return dialog.m_strValue1 + name; });
}

void OnAppendText(Workspace& ws) {
    InputRequest dialog;
    if (!Ask(ws, dialog, QStringLiteral("이름의 뒤에 지정한 문자열을 붙여줍니다."),
             QStringLiteral("붙일 문자열")))
        return;
    NamePass(ws, [&](const QString& name, bool isFolder, int) {
        return InsertBeforeExtension(name, dialog.m_strValue1, isFolder);
    });
}

void OnExtDelete(Workspace& ws) {
    NamePass(ws, [](const QString& name, bool isFolder, int) {
        return DeleteExtension(name, isFolder);
    });
}

void OnExtAdd(Workspace& ws) {
    InputRequest dialog;
    if (!Ask(ws, dialog, QStringLiteral("확장자를 뒤에 붙입니다."), QStringLiteral("붙일 확장자")))
        return;
    const std::optional<QString> extension = TypedExtension(dialog.m_strValue1);
    if (!extension)
        return;
    NamePass(ws, [&](const QString& name, bool, int) { return name + *extension; });
}

void OnExtChange(Workspace& ws) {
    InputRequest dialog;
    if (!Ask(ws, dialog, QStringLiteral("확장자를 바꿔 줍니다."), QStringLiteral("바꿀 확장자")))
        return;
    const std::optional<QString> extension = TypedExtension(dialog.m_strValue1);
    if (!extension)
        return;
    NamePass(ws, [&](const QString& name, bool isFolder, int) {
        return ChangeExtension(name, *extension, isFolder);
    });
}

void OnEditDirect(Workspace& ws) {
    const int row = ws.list.GetNextSelected(-1);
    if (row < 0)
        return;
    const QString planned = ws.list.GetItemText(row, ColNewName);
    InputRequest dialog;
    dialog.SetValues(planned, QString());
    if (!Ask(ws, dialog, planned + QStringLiteral(" 를"), QStringLiteral("으로")))
        return;
    ws.list.SetItemText(row, ColNewName, dialog.m_strValue1);
}
