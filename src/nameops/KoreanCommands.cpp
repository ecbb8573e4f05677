// Broken CP949 names, Hanja and romanisation.
#include "KoreanCommands.h"

#include <vector>

#include "BrokenHangul.h"
#include "Columns.h"
#include "Hanja.h"
#include "ListControl.h"
#include "NativePath.h"
#include "Prompts.h"
#include "Romanize.h"
#include "RowPasses.h"
#include "Workspace.h"

void OnFixBrokenHangul(Workspace& ws) {
    ListControl& list = ws.list;
    struct Mend {
        int row;
        QString name;
    };
    std::vector<Mend> mends;
    ChecklistRequest request;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const QString name = list.GetItemText(row, ColNewName);
        if (std::optional<QString> mended = MendBrokenHangul(name)) {
            request.m_items.push_back(DisplayPath(name) + QStringLiteral(" → ") + *mended);
            request.m_checked.push_back(true);
            mends.push_back({row, std::move(*mended)});
        }
    }
    if (mends.empty()) {
        ShowMessage(ws, QStringLiteral("고칠 수 있는 깨진 한글 이름이 없습니다."));
        return;
    }
    request.m_strPrompt = QStringLiteral(
        "CP949로 저장된 이름을 한글로 고칩니다. 잘못 짐작한 이름은 선택을 해제해 주세요.");
    request.m_bProposals = true;
    if (ws.prompts.RunChecklist(request) != IDOK)
        return;
    int mendedCount = 0;
    list.SetRedraw(false);
    for (std::size_t i = 0; i < mends.size(); ++i) {
        if (i < request.m_checked.size() && request.m_checked[i]) {
            list.SetItemText(mends[i].row, ColNewName, mends[i].name);
            ++mendedCount;
        }
    }
    list.SetRedraw(true);
    ShowMessage(ws, QStringLiteral("깨진 한글 이름 %1개를 고쳤습니다.").arg(mendedCount));
}

void HanjaToHangulPass(Workspace& ws, const HanjaDictionary* dictionary) {
    if (!dictionary) {
        ShowMessage(ws, QStringLiteral("한자 사전(%1)을 찾을 수 없어 이름을 바꾸지 않았습니다. "
                                       "libhangul-data 패키지를 설치해 주세요.")
                            .arg(QString::fromUtf8(kHanjaDictionaryPath)));
        return;
    }
    NamePass(ws, [&](const QString& name, bool, int) { return dictionary->Read(name); });
}

void OnHanjaToHangul(Workspace& ws) {
    HanjaToHangulPass(ws, SharedHanjaDictionary());
}

void OnRomanize(Workspace& ws) {
    const RomanizeOptions defaults;
    ChecklistRequest request;
    request.m_strPrompt = QStringLiteral("한글을 국어의 로마자 표기법에 따라 로마자로 바꿉니다.");
    request.m_items = {QStringLiteral("단어 첫 글자 대문자"), QStringLiteral("붙임표 넣기"),
                       QStringLiteral("성씨 관용 표기")};
    request.m_checked = {defaults.capitalize, defaults.hyphens, defaults.surnames};
    if (ws.prompts.RunChecklist(request) != IDOK || request.m_checked.size() != 3)
        return;
    const RomanizeOptions options{request.m_checked[0], request.m_checked[1], request.m_checked[2]};
    NamePass(ws, [&](const QString& name, bool, int) { return Romanize(name, options); });
}
