#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;

// A prompt over lines to tick, and 확인/취소: a command's options, each a
// check box of its own, or the changes it proposes for the rows, a list of
// tick boxes to keep or drop one by one. Either way a screen reader hears
// each line as something that can be ticked, and whether it is.
class ChecklistDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ChecklistDialog(QWidget* parent = nullptr);

    // IDOK or IDCANCEL. After IDOK m_checked holds the states as left.
    int DoModal();

    QString m_strPrompt;
    QStringList m_items;
    std::vector<bool> m_checked;
    bool m_bProposals = false;  // see ChecklistRequest

    // The controls, for tests: the list of proposals, or the options' boxes.
    QListWidget* Items() const { return m_list; }
    const std::vector<QCheckBox*>& Boxes() const { return m_boxes; }
    QLabel* Prompt() const { return m_prompt; }

  protected:
    void OnInitDialog();
    void OnOK();

  private:
    QLabel* m_prompt;
    QListWidget* m_list = nullptr;
    std::vector<QCheckBox*> m_boxes;
};
