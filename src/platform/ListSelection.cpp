#include "ListControl.h"

#include <algorithm>

// Which rows are selected and which has the focus, kept in the selection
// model the view shares, so that the window and the commands see one selection.

int ListControl::GetNextSelected(int from) const {
    int best = -1;
    for (const QItemSelectionRange& r : m_selection.selection()) {
        const int candidate = std::max(r.top(), from + 1);
        if (candidate <= r.bottom() && (best < 0 || candidate < best))
            best = candidate;
    }
    return best;
}

int ListControl::GetPrevSelected(int from) const {
    int best = -1;
    for (const QItemSelectionRange& r : m_selection.selection()) {
        const int candidate = std::min(r.bottom(), from - 1);
        if (candidate >= r.top() && candidate > best)
            best = candidate;
    }
    return best;
}

bool ListControl::IsSelected(int row) const {
    return row < m_published && m_selection.isSelected(RowIndex(row));
}

bool ListControl::IsFocused(int row) const {
    return GetFocused() == row && row >= 0;
}

int ListControl::GetFocused() const {
    const QModelIndex current = m_selection.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListControl::SetSelected(int row, bool selected) {
    if (row >= m_published)
        PublishPendingRows();
    if (IsSelected(row) == selected)
        return;
    m_selection.select(RowIndex(row),
                       (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                           QItemSelectionModel::Rows);
}

void ListControl::SetFocused(int row, bool focused) {
    if (row >= m_published)
        PublishPendingRows();
    if (focused)
        m_selection.setCurrentIndex(RowIndex(row), QItemSelectionModel::NoUpdate);
    else if (GetFocused() == row)
        m_selection.setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

void ListControl::ClearSelection() {
    m_selection.clearSelection();
    m_selection.setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

void ListControl::EnsureVisible(int row) {
    if (row >= m_published)
        PublishPendingRows();
    emit ensureVisibleRequested(row);
}
