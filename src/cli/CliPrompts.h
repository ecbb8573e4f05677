#pragma once

#include <QStringList>
#include <atomic>

#include "Progress.h"
#include "Prompts.h"

// The command line's answers to the questions the shared code asks: the
// folder question as --folders says, OK to every confirmation (the command
// line itself was the confirmation), and every message written to standard
// error and remembered.
class CliPrompts : public Prompts {
  public:
    explicit CliPrompts(bool foldersThemselves) : m_folders(foldersThemselves) {}

    int MessageBox(const QString& text, Buttons buttons, const QString& caption) override;
    int RunInput(InputRequest& request) override;
    int RunChecklist(ChecklistRequest&) override { return IDCANCEL; }
    std::optional<QStringList> OpenFiles(const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> PickFolder(const QString&) override { return std::nullopt; }

    // Messages shown since the last call, which clears them.
    QStringList TakeMessages();
    bool Confirmed() const { return m_confirmed; }

  private:
    bool m_folders;
    bool m_confirmed = false;
    QStringList m_messages;
};

// Progress on standard error while it is a terminal; Ctrl+C asks the work
// to stop at its next report, between two renames.
class CliProgress : public Progress {
  public:
    CliProgress();
    bool Report(const QString& text, std::int64_t done, std::int64_t total,
                bool stoppable) override;
    void Finish() override;
    // Every 256th item looks at the Ctrl+C flag, not only twenty times a second.
    int IntervalMs() const override { return 0; }

    // Installs the Ctrl+C handler: the first press sets the flag, a second
    // one ends the program as usual.
    static void CatchInterrupt();
    static bool Interrupted();

  private:
    bool m_terminal;
    QElapsedTimer m_shown;
    bool m_drawn = false;
};

// A message to standard error, through TerminalText (CliOutput.h).
void PrintError(const QString& text);
