#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

void ScriptedPrompts::AnswerInput(const QString& value1, const QString& value2, int option) {
    inputAnswers.push_back([=](InputRequest& r) {
        r.m_strValue1 = value1;
        r.m_strValue2 = value2;
        r.m_nOption = r.m_options.isEmpty() ? -1 : option;
        return IDOK;
    });
}

void ScriptedPrompts::CancelInput() {
    inputAnswers.push_back([](InputRequest&) { return IDCANCEL; });
}

void ScriptedPrompts::AcceptChecklist() {
    checklistAnswers.push_back([](ChecklistRequest&) { return IDOK; });
}

void ScriptedPrompts::AnswerChecklist(const std::vector<bool>& checked) {
    checklistAnswers.push_back([=](ChecklistRequest& r) {
        EXPECT_EQ(r.m_checked.size(), checked.size());
        r.m_checked = checked;
        return IDOK;
    });
}

void ScriptedPrompts::CancelChecklist() {
    checklistAnswers.push_back([](ChecklistRequest&) { return IDCANCEL; });
}

int ScriptedPrompts::MessageBox(const QString& text, Buttons buttons, const QString& caption) {
    messages.push_back({text, caption, buttons});
    if (messageAnswers.empty())
        return buttons == Buttons::YesNo ? IDYES : IDOK;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

int ScriptedPrompts::RunInput(InputRequest& request) {
    inputs.push_back(request);
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "unscripted input dialog: " << request.m_strPrompt.toStdString();
        return IDCANCEL;
    }
    auto answer = std::move(inputAnswers.front());
    inputAnswers.pop_front();
    return answer(request);
}

int ScriptedPrompts::RunChecklist(ChecklistRequest& request) {
    checklists.push_back(request);
    if (checklistAnswers.empty()) {
        ADD_FAILURE() << "unscripted checklist: " << request.m_strPrompt.toStdString();
        return IDCANCEL;
    }
    auto answer = std::move(checklistAnswers.front());
    checklistAnswers.pop_front();
    return answer(request);
}

std::optional<QStringList> ScriptedPrompts::OpenFiles(const QString& title, const QString&, bool) {
    titles.push_back(title);
    if (openAnswers.empty())
        return std::nullopt;
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::SaveFile(const QString& title, const QString&,
                                                 const QString&) {
    titles.push_back(title);
    if (saveAnswers.empty())
        return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::PickFolder(const QString& title) {
    titles.push_back(title);
    if (folderAnswers.empty())
        return std::nullopt;
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ScriptedPrompts::AnswerTemplate(const QString& text,
                                     const std::function<void(TemplateRequest&)>& change) {
    templateAnswers.push_back([=](TemplateRequest& r) {
        r.m_strTemplate = text;
        if (change)
            change(r);
        return IDOK;
    });
}

int ScriptedPrompts::RunTemplate(TemplateRequest& request) {
    if (templateAnswers.empty()) {
        ADD_FAILURE() << "unscripted template dialog";
        return IDCANCEL;
    }
    auto answer = std::move(templateAnswers.front());
    templateAnswers.pop_front();
    const int result = answer(request);
    // As the dialog does: the preview of what was answered.
    if (request.preview)
        previews.push_back(request.preview(request));
    return result;
}
