#pragma once

#include <deque>

#include "Prompts.h"

// Prompts answered from a script for the whole-job benchmarks: NO to the
// folder question, OK to every other message, and the queued input answers in
// order (an unscripted input is cancelled).
class ScriptedBenchPrompts : public Prompts {
  public:
    struct Input {
        QString value1, value2;
        int option = 0;
    };
    std::deque<Input> inputs;

    int MessageBox(const QString&, Buttons buttons, const QString&) override {
        return buttons == Buttons::YesNo ? IDNO : IDOK;
    }
    int RunInput(InputRequest& r) override {
        if (inputs.empty())
            return IDCANCEL;
        const Input answer = inputs.front();
        inputs.pop_front();
        r.m_strValue1 = answer.value1;
        r.m_strValue2 = answer.value2;
        r.m_nOption = r.m_options.isEmpty() ? -1 : answer.option;
        return IDOK;
    }
    // Options as they are offered and every proposed change kept; the states
    // given in `checks`, when set, replace the offered ones.
    std::vector<bool> checks;
    int RunChecklist(ChecklistRequest& r) override {
        if (!checks.empty() && checks.size() == r.m_checked.size())
            r.m_checked = checks;
        return IDOK;
    }
    std::optional<QStringList> OpenFiles(const QString&, const QString&, bool) override {
        return {};
    }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> PickFolder(const QString&) override { return {}; }
};

// The same with one answer for every input: the commands benchmarked ask once.
class BenchPrompts : public ScriptedBenchPrompts {
  public:
    QString value1, value2;
    int option = 0;
    int RunInput(InputRequest& r) override {
        inputs.push_back({value1, value2, option});
        return ScriptedBenchPrompts::RunInput(r);
    }
};

class NoBenchClipboard : public Clipboard {
  public:
    void SetText(const QString&) override {}
};
