#include "StepPrompts.h"

#include "StepCommands.h"
#include "TemplateRequest.h"

int RecordingPrompts::MessageBox(const QString& text, Buttons buttons, const QString& caption) {
    m_messaged = true;
    return m_inner.MessageBox(text, buttons, caption);
}

int RecordingPrompts::RunInput(InputRequest& request) {
    const int result = m_inner.RunInput(request);
    if (result != IDOK) {
        m_cancelled = true;
        return result;
    }
    m_answered = true;
    m_step.value1 = request.m_strValue1;
    m_step.value2 = request.m_strValue2;
    m_step.option = request.m_options.isEmpty() ? 0 : request.m_nOption;
    return result;
}

int RecordingPrompts::RunChecklist(ChecklistRequest& request) {
    const int result = m_inner.RunChecklist(request);
    if (result != IDOK) {
        m_cancelled = true;
        return result;
    }
    m_answered = true;
    m_step.ticks = request.m_checked;
    return result;
}

std::optional<QStringList> RecordingPrompts::OpenFiles(const QString& title, const QString& filter,
                                                       bool several) {
    return m_inner.OpenFiles(title, filter, several);
}

std::optional<QString> RecordingPrompts::SaveFile(const QString& title, const QString& filter,
                                                  const QString& defaultSuffix) {
    return m_inner.SaveFile(title, filter, defaultSuffix);
}

std::optional<QString> RecordingPrompts::PickFolder(const QString& title) {
    std::optional<QString> folder = m_inner.PickFolder(title);
    if (!folder) {
        m_cancelled = true;
        return folder;
    }
    m_answered = true;
    m_step.folder = *folder;
    return folder;
}

int RecordingPrompts::RunTemplate(TemplateRequest& request) {
    const int result = m_inner.RunTemplate(request);
    if (result != IDOK) {
        m_cancelled = true;
        return result;
    }
    m_answered = true;
    m_step.templateAnswers = {request.m_strTemplate, request.m_strShift,  request.m_strStart,
                              request.m_strStep,     request.m_strDigits, request.m_bPerFolder,
                              request.m_nMissing,    request.m_bPairs,    request.m_bDedupe};
    return result;
}

bool ReplayPrompts::TakeAnswer(int asks) {
    if (m_used || static_cast<int>(m_command.asks) != asks) {
        m_refused = true;
        return false;
    }
    m_used = true;
    return true;
}

int ReplayPrompts::MessageBox(const QString& text, Buttons buttons, const QString& caption) {
    m_messaged = true;
    return m_inner.MessageBox(text, buttons, caption);
}

int ReplayPrompts::RunInput(InputRequest& request) {
    if (!TakeAnswer(static_cast<int>(StepAsks::Input)))
        return IDCANCEL;
    request.m_strValue1 = m_step.value1;
    request.m_strValue2 = m_step.value2;
    request.m_nOption = request.m_options.isEmpty() ? 0 : m_step.option;
    return IDOK;
}

int ReplayPrompts::RunChecklist(ChecklistRequest& request) {
    const StepAsks asks = m_command.asks;
    if (asks == StepAsks::Candidates) {
        // The proposals are the rows' own: taken as the command ticks them.
        if (!TakeAnswer(static_cast<int>(StepAsks::Candidates)))
            return IDCANCEL;
        return IDOK;
    }
    if (!TakeAnswer(static_cast<int>(StepAsks::Checklist)))
        return IDCANCEL;
    for (size_t i = 0; i < request.m_checked.size() && i < m_step.ticks.size(); ++i)
        request.m_checked[i] = m_step.ticks[i];
    return IDOK;
}

std::optional<QStringList> ReplayPrompts::OpenFiles(const QString&, const QString&, bool) {
    m_refused = true;
    return std::nullopt;
}

std::optional<QString> ReplayPrompts::SaveFile(const QString&, const QString&, const QString&) {
    m_refused = true;
    return std::nullopt;
}

std::optional<QString> ReplayPrompts::PickFolder(const QString&) {
    if (!TakeAnswer(static_cast<int>(StepAsks::Folder)))
        return std::nullopt;
    return m_step.folder;
}

int ReplayPrompts::RunTemplate(TemplateRequest& request) {
    if (!TakeAnswer(static_cast<int>(StepAsks::Template)))
        return IDCANCEL;
    const TemplateAnswers& answers = m_step.templateAnswers;
    request.m_strTemplate = answers.text;
    request.m_strShift = answers.shift;
    request.m_strStart = answers.start;
    request.m_strStep = answers.step;
    request.m_strDigits = answers.digits;
    request.m_bPerFolder = answers.perFolder;
    request.m_nMissing = answers.missing;
    request.m_bPairs = answers.pairs;
    request.m_bDedupe = answers.dedupe;
    return IDOK;
}
