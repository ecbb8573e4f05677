#pragma once

#include "Prompts.h"

class QWidget;
class Progress;

// The caption of every message box.
QString ApplicationTitle();

// Prompts with the real dialogs. Each of them first takes the progress box
// away, so that no question or result ever stands over a finished pass.
class QtPrompts : public Prompts {
  public:
    explicit QtPrompts(QWidget* owner, Progress* progress = nullptr)
        : m_owner(owner), m_progress(progress) {}
    void SetProgress(Progress* progress) { m_progress = progress; }
    int MessageBox(const QString& text, Buttons buttons, const QString& caption) override;
    int RunInput(InputRequest& request) override;
    int RunChecklist(ChecklistRequest& request) override;
    std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                         bool several) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> PickFolder(const QString& title) override;
    int RunTemplate(TemplateRequest& request) override;

    // File dialogs open in the folder of the last file added or saved.
    void NoteFile(const QString& path);
    QString StartFolder() const;

  private:
    void CloseProgress();

    QWidget* m_owner;
    Progress* m_progress;
    QString m_lastFolder;
};

class QtClipboard : public Clipboard {
  public:
    void SetText(const QString& text) override;
};
