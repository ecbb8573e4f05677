#include "ReportView.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

ReportView::ReportView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the list, as it leaves any other control
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(0);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);  // one height for all, never measured per row
    rows->setMinimumSectionSize(0);
    FitRowHeight();
}

QHeaderView* ReportView::header() const {
    return horizontalHeader();
}

void ReportView::FitRowHeight() {
    verticalHeader()->setDefaultSectionSize(
        std::max(fontMetrics().height(), iconSize().height() > 0 ? 16 : 0) + 4);
}

void ReportView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitRowHeight();
    QTableView::changeEvent(event);
}

QModelIndex ReportView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int rowCount = model() ? model()->rowCount(rootIndex()) : 0;
    const int column = current.isValid() ? current.column() : 0;
    switch (action) {
        case MoveHome:
            return rowCount > 0 ? model()->index(0, column, rootIndex()) : QModelIndex();
        case MoveEnd:
            return rowCount > 0 ? model()->index(rowCount - 1, column, rootIndex()) : QModelIndex();
        case MoveLeft:
        case MoveRight: {
            QScrollBar* bar = horizontalScrollBar();
            const int step = bar->singleStep() > 0 ? bar->singleStep() * 3 : 20;
            bar->setValue(bar->value() + (action == MoveLeft ? -step : step));
            return current;
        }
        default:
            return QTableView::moveCursor(action, modifiers);
    }
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    const bool letter = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
    if ((event->modifiers() & Qt::ControlModifier) && letter) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
