#pragma once

#include "Prompts.h"

class QWidget;

// The caption of every message box.
QString ApplicationTitle();

// Prompts with the real dialogs.
class QtPrompts : public Prompts {
  public:
    explicit QtPrompts(QWidget* owner) : m_owner(owner) {}
    int MessageBox(const QString& text, Buttons buttons, const QString& caption) override;
    int RunInput(InputRequest& request) override;
    std::optional<QStringList> OpenFiles(const QString& title, const QString& filter,
                                         bool several) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& defaultSuffix) override;
    std::optional<QString> PickFolder(const QString& title) override;

  private:
    QWidget* m_owner;
};

class QtClipboard : public Clipboard {
  public:
    void SetText(const QString& text) override;
};
