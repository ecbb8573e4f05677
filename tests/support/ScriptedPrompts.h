#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "Prompts.h"

// Prompts answered from a script, with a record of everything asked.
class ScriptedPrompts : public Prompts {
  public:
    struct Message {
        QString text;
        QString caption;
        Buttons buttons;
    };

    // Answers, taken in order; an unscripted question fails the test.
    std::deque<int> messageAnswers;
    // Each input answer fills the request and returns IDOK or IDCANCEL.
    std::deque<std::function<int(InputRequest&)>> inputAnswers;
    // Each checklist answer may change the states and returns IDOK or IDCANCEL.
    std::deque<std::function<int(ChecklistRequest&)>> checklistAnswers;
    std::deque<std::optional<QStringList>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    // Each template answer fills the request and returns IDOK or IDCANCEL;
    // the preview the dialog would show is kept in `previews`.
    std::deque<std::function<int(TemplateRequest&)>> templateAnswers;

    std::vector<Message> messages;
    std::vector<InputRequest> inputs;
    std::vector<ChecklistRequest> checklists;  // as they were shown
    std::vector<TemplatePreview> previews;
    QStringList titles;  // titles of file dialogs and the folder picker

    // Convenience: OK with these values and option.
    void AnswerInput(const QString& value1, const QString& value2 = {}, int option = 0);
    void CancelInput();
    // Convenience: OK with the states as shown, or with these states.
    void AcceptChecklist();
    void AnswerChecklist(const std::vector<bool>& checked);
    void CancelChecklist();
    // OK with this template; `change` may set the other answers.
    void AnswerTemplate(const QString& text,
                        const std::function<void(TemplateRequest&)>& change = {});

    int MessageBox(const QString& text, Buttons buttons, const QString& caption) override;
    int RunInput(InputRequest& request) override;
    int RunChecklist(ChecklistRequest& request) override;
    std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                         bool several) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> PickFolder(const QString& title) override;
    int RunTemplate(TemplateRequest& request) override;
};

class RecordingClipboard : public Clipboard {
  public:
    std::optional<QString> text;
    void SetText(const QString& t) override { text = t; }
};
