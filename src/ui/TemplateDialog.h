#pragma once

#include <QDialog>
#include <QTimer>

#include "TemplateRequest.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dialog of "정보로 이름 짓기": the template first, then the time
// correction, the numbering, what a missing field gets and the pairs; below
// them the planned names of the first rows and how many rows lack a field,
// renewed as anything is typed. Rows whose names clash or lack a field are
// coloured as the list colours them. A button beside the template lists the
// fields and puts the one chosen at the cursor.
class TemplateDialog : public QDialog {
    Q_OBJECT
  public:
    TemplateDialog(TemplateRequest& request, QWidget* parent = nullptr);
    // IDOK or IDCANCEL; after IDOK the request holds the answers.
    int DoModal();

    // The controls, for tests.
    QLineEdit* Template() const { return m_template; }
    QLineEdit* Shift() const { return m_shift; }
    QLineEdit* Start() const { return m_start; }
    QLineEdit* Step() const { return m_step; }
    QComboBox* Missing() const { return m_missing; }
    QCheckBox* Pairs() const { return m_pairs; }
    QCheckBox* Dedupe() const { return m_dedupe; }
    QPushButton* FieldPicker() const { return m_fields; }
    QPlainTextEdit* PreviewBox() const { return m_preview; }
    QLabel* Lacking() const { return m_lacking; }
    QLabel* Error() const { return m_error; }

  private:
    void ReadAnswers(TemplateRequest& into) const;
    void SchedulePreview();
    void ShowPreview();

    TemplateRequest& m_request;
    QLineEdit* m_template;
    QLineEdit* m_shift;
    QLineEdit* m_start;
    QLineEdit* m_step;
    QLineEdit* m_digits;
    QCheckBox* m_perFolder;
    QComboBox* m_missing;
    QCheckBox* m_pairs;
    QCheckBox* m_dedupe;
    QPushButton* m_fields;
    QPlainTextEdit* m_preview;
    QLabel* m_lacking;
    QLabel* m_error;
    QTimer m_previewTimer;
};
