#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QListWidget;

// A prompt over a list of lines, each with a tick box, and 확인/취소: the
// options of a command, or the changes it proposes, to keep or drop one by one.
class ChecklistDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ChecklistDialog(QWidget* parent = nullptr);

    // IDOK or IDCANCEL. After IDOK m_checked holds the states as left.
    int DoModal();

    QString m_strPrompt;
    QStringList m_items;
    std::vector<bool> m_checked;

    // The controls, for tests.
    QListWidget* Items() const { return m_list; }
    QLabel* Prompt() const { return m_prompt; }

  protected:
    void OnInitDialog();
    void OnOK();

  private:
    QLabel* m_prompt;
    QListWidget* m_list;
};
