#pragma once

#include <functional>
#include <memory>

#include "Progress.h"

class QLabel;
class QProgressDialog;
class QWidget;

// Long work in the window: a modal progress dialog with a Cancel button (Esc
// works too) and the same text in the status line. While it is up the main
// window takes no input, so nothing else can run in between. When the work is
// over the dialog closes and `whenDone` gives the status line back.
class ProgressDialog : public Progress {
  public:
    ProgressDialog(QWidget* window, QLabel* status, std::function<void()> whenDone = {});
    ~ProgressDialog() override;
    bool Report(const QString& text, std::int64_t done, std::int64_t total,
                bool stoppable) override;
    void Finish() override;
    bool Showing() const { return m_dialog != nullptr; }

  private:
    QWidget* m_window;
    QLabel* m_status;
    std::function<void()> m_whenDone;
    std::unique_ptr<QProgressDialog> m_dialog;
};
