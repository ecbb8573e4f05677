#pragma once

#include <QTableView>

class QHeaderView;

// The list as a report: whole rows selected, several at a time, headers that
// do nothing when clicked, and no behaviour a plain report list lacks (no
// select-all, copy or search on Ctrl with a letter). A table keeps no item
// of its own per row, so a million rows cost the view next to nothing.
class ReportView : public QTableView {
    Q_OBJECT
  public:
    explicit ReportView(QWidget* parent = nullptr);

    // The column headers.
    QHeaderView* header() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Home and End go to the first and last row, Left and Right scroll, as
    // in a report list; a table would move between cells.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    void FitRowHeight();
};
