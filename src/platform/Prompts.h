#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "TemplateRequest.h"

// Results of modal prompts, numbered as the program has always numbered them.
enum DialogResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

enum class Buttons { Ok, OkCancel, YesNo };

// What a command asks of the one parameter dialog, and what it gets back.
// An empty label hides its edit; no options hides the option list.
struct InputRequest {
    QString m_strPrompt;
    QString m_strLabel1;
    QString m_strLabel2;
    QString m_strValue1;
    QString m_strValue2;
    QStringList m_options;
    int m_nOption = 0;

    void SetTexts(const QString& prompt, const QString& label1, const QString& label2) {
        m_strPrompt = prompt;
        m_strLabel1 = label1;
        m_strLabel2 = label2;
    }
    void SetValues(const QString& value1, const QString& value2) {
        m_strValue1 = value1;
        m_strValue2 = value2;
    }
};

// A list of lines, each with a tick box: options to turn on or off, or
// proposed changes to keep or drop. m_checked holds one state a line, in and out.
struct ChecklistRequest {
    QString m_strPrompt;
    QStringList m_items;
    std::vector<bool> m_checked;
    // Proposals made for the rows, as many as there are rows: a list to
    // scroll. Otherwise the lines are the command's options, a check box each.
    bool m_bProposals = false;
};

// Everything modal goes through here: message boxes, the parameter dialog,
// file dialogs and the folder picker. The window implements it with real
// dialogs; tests answer from a script.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A message box. An empty caption means the application's name. Esc and the
    // close box give IDCANCEL, also on a YES/NO question; on a box with 확인
    // alone they give IDOK.
    virtual int MessageBox(const QString& text, Buttons buttons, const QString& caption = {}) = 0;
    // A message with 확인 that tells what a command did, such as the rows it
    // had to pass over; unlike any other message after a command's answer, it
    // is no refusal of that answer (see presets/StepPrompts.h).
    virtual void Notice(const QString& text) { MessageBox(text, Buttons::Ok); }
    // Runs the parameter dialog; fills the request's values and option on IDOK.
    virtual int RunInput(InputRequest& request) = 0;
    // Runs the tick-box list; fills the request's states on IDOK.
    virtual int RunChecklist(ChecklistRequest& request) = 0;
    // Open dialog; no value when cancelled.
    virtual std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                                 bool several) = 0;
    // Save dialog with an overwrite question; no value when cancelled.
    virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                            const QString& defaultSuffix) = 0;
    // Folder picker; no value when cancelled.
    virtual std::optional<QString> PickFolder(const QString& title) = 0;
    // The template dialog of "정보로 이름 짓기"; fills the request on IDOK. A
    // prompt that has no such dialog declines it.
    virtual int RunTemplate(TemplateRequest& /*request*/) { return IDCANCEL; }
};

// The clipboard, written only.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void SetText(const QString& text) = 0;
};
