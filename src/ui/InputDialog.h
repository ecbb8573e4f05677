#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

// The one parameter dialog: a prompt, up to two edits each with its label to
// the right, and an optional list of options. An empty label hides its edit;
// no options hides the list.
class InputDialog : public QDialog {
    Q_OBJECT
  public:
    explicit InputDialog(QWidget* parent = nullptr);

    void SetTexts(const QString& prompt, const QString& label1, const QString& label2);
    void SetValues(const QString& value1, const QString& value2);
    // IDOK or IDCANCEL. After IDOK the values are exactly as typed.
    int DoModal();

    QString m_strPrompt;
    QString m_strLabel2;
    QString m_strLabel1;
    QString m_strValue2;
    QString m_strValue1;
    QStringList m_options;
    int m_nOption = 0;

    // The controls, for the window's own layout and for tests.
    QLineEdit* Value1() const { return m_value1; }
    QLineEdit* Value2() const { return m_value2; }
    QComboBox* Options() const { return m_comboOptions; }
    QLabel* Prompt() const { return m_prompt; }

  protected:
    void OnInitDialog();
    void OnOK();

  private:
    QLabel* m_prompt;
    QLineEdit* m_value1;
    QLineEdit* m_value2;
    QLabel* m_label1;
    QLabel* m_label2;
    QComboBox* m_comboOptions;
};
