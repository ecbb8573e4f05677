#pragma once

#include <QTreeView>

// The list as a report: whole rows selected, several at a time, headers that
// do nothing when clicked, and no behaviour a plain report list lacks (no
// select-all, copy or search on Ctrl with a letter).
class ReportView : public QTreeView {
    Q_OBJECT
  public:
    explicit ReportView(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
