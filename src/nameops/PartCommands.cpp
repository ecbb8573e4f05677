// Deleting parts of names, the digit commands and numbering.
#include "AsciiCase.h"
#include "Columns.h"
#include "ListControl.h"
#include "NameOps.h"
#include "NumberInput.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "StepAnswers.h"
#include "TransformCommands.h"
#include "Workspace.h"

namespace {
const QString kBadWidth = QStringLiteral("자리수 입력이 잘못되었습니다.");

// The number of digits typed, or no value (after the message) when it is wrong.
std::optional<int> ReadWidth(Workspace& ws, const QString& typed) {
    const int width = ReadNumber(typed);
    if (width <= 0 || width > kMaxWidth) {
        ShowMessage(ws, kBadWidth);
        return std::nullopt;
    }
    return width;
}
}  // namespace

void OnDeleteName(Workspace& ws) {
    StemPass(ws, [](const QString&) { return QString(); });
}

void OnDeleteRange(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("지정위치를 삭제합니다.(첫글자는 1번째)"),
                    QStringLiteral("번째부터"), QStringLiteral("번째까지"));
    dialog.m_options = {QStringLiteral("앞에서부터 삭제"), QStringLiteral("제일 뒤부터 삭제")};
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    const int from = ReadNumber(dialog.m_strValue1);
    const int upto = ReadNumber(dialog.m_strValue2);
    const bool fromEnd = dialog.m_nOption == 1;
    if (const std::optional<QString> problem = CheckDeleteRange(from, upto, fromEnd)) {
        if (!problem->isEmpty())
            ShowMessage(ws, *problem);
        return;
    }
    StemPass(ws, [&](const QString& stem) { return DeleteRange(stem, from, upto, fromEnd); });
}

void OnDeleteEnclosed(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("지정된 문자로 묶인 부분을 삭제합니다."),
                    QStringLiteral(":시작문자"), QStringLiteral(":끝문자"));
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    if (dialog.m_strValue1.isEmpty() || dialog.m_strValue2.isEmpty()) {
        ShowMessage(ws, QStringLiteral("시작/끝 문자가 정확하게 지정되지 않았습니다."));
        return;
    }
    const QChar start = dialog.m_strValue1[0], end = dialog.m_strValue2[0];
    StemPass(ws, [&](const QString& stem) { return DeleteEnclosed(stem, start, end); });
}

void OnKeepDigits(Workspace& ws) {
    StemPass(ws, KeepDigits);
}

void OnPadDigits(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("숫자부분의 자리수를 맞춰 0을 붙입니다."),
                    QStringLiteral("자리수"), QString());
    dialog.m_options = {QStringLiteral("제일 뒷번호 맞춤"), QStringLiteral("제일 앞번호 맞춤")};
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    const std::optional<int> width = ReadWidth(ws, dialog.m_strValue1);
    if (!width)
        return;
    const bool firstRun = dialog.m_nOption == 1;
    StemPass(ws, [&](const QString& stem) { return PadDigits(stem, *width, firstRun); });
}

void OnAddNumbers(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("붙일 숫자의 자리수와 시작값을 지정합니다."),
                    QStringLiteral("자리수"), QStringLiteral("시작값"));
    dialog.m_options = {QStringLiteral("이름뒤에 번호붙임"), QStringLiteral("이름앞에 번호붙임"),
                        QStringLiteral("폴더별로 뒤 번호붙임"),
                        QStringLiteral("폴더별로 앞 번호붙임")};
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    const auto answer = ReadNumberingAnswer(dialog.m_strValue1, dialog.m_strValue2, 1);
    if (const QString* problem = std::get_if<QString>(&answer)) {
        ShowMessage(ws, *problem);
        return;
    }
    const NumberingAnswer& numbers = std::get<NumberingAnswer>(answer);
    const int option = dialog.m_nOption;
    NumberRows(ws, {numbers.width, numbers.start, numbers.step, option == 1 || option == 3,
                    option == 2 || option == 3});
}

void NumberRows(Workspace& ws, const Numbering& numbering) {
    ListControl& list = ws.list;
    std::int64_t counter = numbering.start;
    StemPassWithRow(ws, [&](const QString& stem, int row) {
        if (numbering.perFolder && row > 0 &&
            !EqualsIgnoringAsciiCase(list.GetItemText(row, ColFolder),
                                     list.GetItemText(row - 1, ColFolder)))
            counter = numbering.start;
        const QString number = NumberText(counter, numbering.width);
        counter += numbering.step;
        return numbering.inFront ? number + stem : stem + number;
    });
}
