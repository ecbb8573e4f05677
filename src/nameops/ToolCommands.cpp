// Regular-expression replace, letter case and composing decomposed text and loose jamo.
#include "ToolCommands.h"

#include <QRegularExpression>

#include "Jamo.h"
#include "Prompts.h"
#include "RegexPass.h"
#include "RowPasses.h"
#include "StepAnswers.h"
#include "ToolOps.h"
#include "Workspace.h"

namespace {
// The options of "대소문자 바꾸기", in the order the list shows them.
struct CaseChoice {
    const char* text;
    LetterCase letterCase;
    NamePart part;
};
constexpr CaseChoice kCaseChoices[] = {
    {"이름을 모두 대문자로", LetterCase::Upper, NamePart::Stem},
    {"이름을 모두 소문자로", LetterCase::Lower, NamePart::Stem},
    {"이름의 단어마다 첫 글자만 대문자로", LetterCase::Title, NamePart::Stem},
    {"확장자를 모두 대문자로", LetterCase::Upper, NamePart::Extension},
    {"확장자를 모두 소문자로", LetterCase::Lower, NamePart::Extension},
    {"확장자의 첫 글자만 대문자로", LetterCase::Title, NamePart::Extension},
    {"이름과 확장자를 모두 대문자로", LetterCase::Upper, NamePart::Both},
    {"이름과 확장자를 모두 소문자로", LetterCase::Lower, NamePart::Both},
    {"이름과 확장자의 단어마다 첫 글자만 대문자로", LetterCase::Title, NamePart::Both},
};

}  // namespace

void OnRegexReplace(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("정규식에 맞는 부분을 바꿉니다. (\\1~\\9: 괄호로 묶은 부분)"),
                    QStringLiteral("정규식"), QStringLiteral("으로"));
    dialog.m_options = {QStringLiteral("확장자를 빼고 이름에만 적용"),
                        QStringLiteral("확장자까지 전체 이름에 적용")};
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    if (const std::optional<QString> error = PatternProblem(dialog.m_strValue1)) {
        ShowMessage(ws, *error);
        return;
    }
    if (dialog.m_strValue1.isEmpty())
        return;
    const QRegularExpression pattern(dialog.m_strValue1);
    const RegexPassResult result =
        RegexPass(ws, pattern, dialog.m_strValue2, /*wholeName=*/dialog.m_nOption == 1);
    if (!result.stopped)
        TellGaveUpRows(ws, result.gaveUp);
}

void OnChangeCase(Workspace& ws) {
    InputRequest dialog;
    dialog.SetTexts(QStringLiteral("영문자처럼 대소문자가 있는 글자를 바꿉니다."), QString(),
                    QString());
    for (const CaseChoice& choice : kCaseChoices)
        dialog.m_options.push_back(QString::fromUtf8(choice.text));
    if (ws.prompts.RunInput(dialog) != IDOK)
        return;
    if (dialog.m_nOption < 0 || dialog.m_nOption >= int(std::size(kCaseChoices)))
        return;
    const CaseChoice& choice = kCaseChoices[dialog.m_nOption];
    NamePass(ws, [&](const QString& name, bool isFolder, int) {
        return ChangeNameCase(name, isFolder, choice.letterCase, choice.part);
    });
}

void OnComposeNfc(Workspace& ws) {
    ChecklistRequest request;
    request.m_strPrompt = QStringLiteral("풀어쓴 한글(NFD)을 보통의 한글(NFC)로 합칩니다.");
    request.m_items = {QStringLiteral("자모 낱자 합치기")};
    request.m_checked = {false};
    if (ws.prompts.RunChecklist(request) != IDOK || request.m_checked.size() != 1)
        return;
    if (request.m_checked[0]) {
        NamePass(ws, [](const QString& name, bool, int) { return JoinJamo(ComposeNfc(name)); });
        return;
    }
    NamePass(ws, [](const QString& name, bool, int) { return ComposeNfc(name); });
}
