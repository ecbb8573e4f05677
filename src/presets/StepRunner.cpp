#include "StepRunner.h"

#include "MessageName.h"
#include "NameOps.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "StepAnswers.h"
#include "StepCommands.h"
#include "StepPrompts.h"
#include "TransformCommands.h"
#include "Workspace.h"

namespace {

// The same workspace, its questions going to `prompts`.
Workspace WithPrompts(const Workspace& ws, Prompts& prompts) {
    return Workspace{ws.list,       ws.icons,           prompts,      ws.fs,        ws.clipboard,
                     ws.ViewFlags,  ws.updateItemCount, ws.setStatus, ws.focusList, ws.progress,
                     ws.takenTimes, ws.keptListings};
}

// "번호 붙이기" counting by more than one, which its dialog cannot ask: the
// same numbers, read and checked as the dialog's answers are.
bool NumberByStep(Workspace& ws, const PresetStep& step) {
    const auto answer = ReadNumberingAnswer(step.value1, step.value2, step.numberStep);
    if (const QString* problem = std::get_if<QString>(&answer)) {
        ShowMessage(ws, *problem);
        return false;
    }
    const NumberingAnswer& numbers = std::get<NumberingAnswer>(answer);
    const int option = step.option;
    NumberRows(ws, {numbers.width, numbers.start, numbers.step, option == 1 || option == 3,
                    option == 2 || option == 3});
    return true;
}

}  // namespace

void RunAndRecord(Workspace& ws, const StepCommand& command, StepSequence& sequence) {
    RecordingPrompts recorder(ws.prompts);
    Workspace recorded = WithPrompts(ws, recorder);
    command.handler(recorded);
    // A cancelled dialog, or an answer the command refused with a message, is no step.
    if (command.asks == StepAsks::Candidates
            ? !recorder.AnsweredAtAll()
            : command.asks != StepAsks::Nothing && !recorder.Answered())
        return;
    // Only what the dialog showed is an answer; a hidden edit keeps no text.
    PresetStep step = recorder.Step();
    step.command = QString::fromLatin1(command.key);
    if (!*command.value1Field)
        step.value1.clear();
    if (!*command.value2Field)
        step.value2.clear();
    if (!*command.optionField)
        step.option = 0;
    if (command.asks != StepAsks::Checklist)
        step.ticks.clear();
    sequence.push_back(step);
}

size_t RunSteps(Workspace& ws, const StepSequence& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const PresetStep& step = steps[i];
        const StepCommand* command = StepCommandNamed(step.command);
        if (!command) {
            ShowMessage(ws, QStringLiteral("%1번째 단계의 명령 '%2'을(를) 알 수 없습니다. "
                                           "그 단계부터는 실행하지 않았습니다.")
                                .arg(i + 1)
                                .arg(MessageName(step.command)));
            return i;
        }
        if (command->handler == OnAddNumbers && step.numberStep != 1) {
            if (!NumberByStep(ws, step))
                return i;
            continue;
        }
        ReplayPrompts replay(ws.prompts, *command, step);
        Workspace replayed = WithPrompts(ws, replay);
        command->handler(replayed);
        if (replay.Refused()) {
            ShowMessage(ws, QStringLiteral("%1번째 단계 '%2'이(가) 프리셋에 없는 질문을 하여 "
                                           "그 단계부터는 실행하지 않았습니다.")
                                .arg(i + 1)
                                .arg(MessageName(step.command)));
            return i;
        }
        // A closing count is no refusal; any other message ends the run.
        if (replay.Messaged() && command->asks != StepAsks::Candidates)
            return i;
    }
    return steps.size();
}
