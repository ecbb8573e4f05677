#pragma once

#include "PresetStep.h"
#include "Prompts.h"

struct StepCommand;

// Passes every prompt on to the real ones and keeps the answer given to the
// parameter dialog, the folder picker or the template dialog.
class RecordingPrompts : public Prompts {
  public:
    explicit RecordingPrompts(Prompts& inner) : m_inner(inner) {}

    int MessageBox(const QString& text, Buttons buttons, const QString& caption) override;
    void Notice(const QString& text) override { m_inner.Notice(text); }
    int RunInput(InputRequest& request) override;
    int RunChecklist(ChecklistRequest& request) override;
    std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                         bool several) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> PickFolder(const QString& title) override;
    int RunTemplate(TemplateRequest& request) override;

    // The answer, as a step of `command`; false when nothing was answered.
    // A handler's message after its answer means the answer was refused.
    bool Answered() const { return m_answered && !m_cancelled && !m_messaged; }
    // The dialog was answered, whatever message followed.
    bool AnsweredAtAll() const { return m_answered && !m_cancelled; }
    const PresetStep& Step() const { return m_step; }

  private:
    Prompts& m_inner;
    PresetStep m_step;
    bool m_answered = false;
    bool m_cancelled = false;
    bool m_messaged = false;
};

// Answers a handler from its step: the one dialog the command asks gets the
// step's answer; any other question is refused (cancelled) and remembered.
// Messages go on to the real prompts, as the user would have seen them.
class ReplayPrompts : public Prompts {
  public:
    ReplayPrompts(Prompts& inner, const StepCommand& command, const PresetStep& step)
        : m_inner(inner), m_command(command), m_step(step) {}

    int MessageBox(const QString& text, Buttons buttons, const QString& caption) override;
    void Notice(const QString& text) override { m_inner.Notice(text); }
    int RunInput(InputRequest& request) override;
    int RunChecklist(ChecklistRequest& request) override;
    std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                         bool several) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> PickFolder(const QString& title) override;
    int RunTemplate(TemplateRequest& request) override;

    bool Refused() const { return m_refused; }
    bool Messaged() const { return m_messaged; }

  private:
    bool TakeAnswer(int asks);

    Prompts& m_inner;
    const StepCommand& m_command;
    const PresetStep& m_step;
    bool m_used = false;
    bool m_refused = false;
    bool m_messaged = false;
};
