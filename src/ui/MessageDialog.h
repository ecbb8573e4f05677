#pragma once

#include <QDialog>
#include <QString>

#include "Prompts.h"

class QDialogButtonBox;

// The program's message box. A short text stands as a label; a long one (the
// failure list of an apply can run to thousands of lines) scrolls in a box that
// fits the screen, so the buttons stay in reach. Esc and the close box answer
// IDCANCEL where there is more than one button, IDOK where 확인 is alone.
// Screen readers meet it as an alert, as they meet a QMessageBox: its role is
// AlertMessage, its value the text, and it announces itself when shown.
class MessageDialog : public QDialog {
    Q_OBJECT
  public:
    MessageDialog(QWidget* owner, const QString& caption, const QString& text, Buttons buttons);

    // Shows the box and waits: IDOK, IDCANCEL, IDYES or IDNO.
    int Run();

    QDialogButtonBox* ButtonBox() const { return m_buttons; }
    // True when the text scrolls.
    bool Scrolls() const { return m_scrolls; }
    const QString& Text() const { return m_text; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void AddButton(const char* text, int result, bool isDefault);

    QString m_text;
    Buttons m_kind;
    QDialogButtonBox* m_buttons;
    bool m_scrolls = false;
};
