#include "PresetCommands.h"

#include "ListControl.h"
#include "PresetStore.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "StepRunner.h"
#include "Workspace.h"

void OnSavePreset(Workspace& ws, const StepSequence& sequence, const PresetStore& store) {
    if (sequence.empty()) {
        ShowMessage(ws, QStringLiteral("저장할 단계가 없습니다. 기능이나 도구 메뉴의 명령을 "
                                       "실행한 뒤에 저장해 주십시오."));
        return;
    }
    InputRequest dialog;
    dialog.SetTexts(
        QStringLiteral("지금까지 실행한 단계 %1개를 프리셋으로 저장합니다.").arg(sequence.size()),
        QStringLiteral("프리셋 이름"), QString());
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    const QString name = dialog.m_strValue1.trimmed();
    if (const QString problem = PresetStore::NameProblem(name); !problem.isEmpty()) {
        ShowMessage(ws, problem);
        return;
    }
    if (store.Exists(name) &&
        ws.prompts.MessageBox(
            QStringLiteral("'%1' 프리셋이 이미 있습니다. 바꾸시겠습니까?").arg(name),
            Buttons::YesNo) != IDYES)
        return;
    const QString problem = store.Save(name, sequence);
    ShowMessage(ws, problem.isEmpty() ? QStringLiteral("'%1' 프리셋을 저장하였습니다.").arg(name)
                                      : problem);
}

void OnApplyPreset(Workspace& ws, StepSequence& sequence, const PresetStore& store) {
    const QStringList names = store.Names();
    if (names.isEmpty()) {
        ShowMessage(ws, QStringLiteral("저장된 프리셋이 없습니다."));
        return;
    }
    // Applying each preset first, then deleting each: one list, no typing.
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("적용하거나 삭제할 프리셋을 고르십시오."), QString(), QString());
    for (const QString& name : names)
        dialog.m_options.push_back(QStringLiteral("적용: %1").arg(name));
    for (const QString& name : names)
        dialog.m_options.push_back(QStringLiteral("삭제: %1").arg(name));
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    const int picked = dialog.m_nOption;
    if (picked < 0 || picked >= dialog.m_options.size())
        return;
    const QString& name = names[picked % names.size()];
    if (picked >= names.size()) {
        if (ws.prompts.MessageBox(QStringLiteral("'%1' 프리셋을 삭제하시겠습니까?").arg(name),
                                  Buttons::YesNo) == IDYES &&
            !store.Remove(name))
            ShowMessage(ws, QStringLiteral("'%1' 프리셋을 삭제할 수 없습니다.").arg(name));
        return;
    }
    if (ws.list.GetItemCount() == 0) {
        ShowMessage(ws, QStringLiteral("목록에 파일이 없어 '%1' 프리셋을 적용하지 않았습니다. "
                                       "파일을 추가한 뒤에 적용해 주십시오.")
                            .arg(name));
        return;
    }
    const LoadedPreset preset = LoadPresetFile(store.PathOf(name));
    if (!preset.problem.isEmpty()) {
        ShowMessage(ws, preset.problem);
        return;
    }
    // The steps that ran are the list's steps now, as if typed one by one.
    const size_t ran = RunSteps(ws, preset.steps);
    sequence.insert(sequence.end(), preset.steps.begin(), preset.steps.begin() + ran);
}
