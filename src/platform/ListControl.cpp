#include "ListControl.h"

#include <algorithm>

ListControl::ListControl(QObject* parent) : QAbstractTableModel(parent), m_selection(this) {
    m_alignment.fill(Qt::AlignLeft | Qt::AlignVCenter);
}

ListControl::~ListControl() = default;

const QString& ListControl::Text(const Row& row, int column) const {
    static const QString kEmpty;
    if (column < kSharedColumn)
        return row.texts[column];
    if (column == kSharedColumn)
        return m_sharedTexts[row.shared];
    return row.optional ? (*row.optional)[column - kBaseColumns] : kEmpty;
}

std::uint32_t ListControl::SharedTextNumber(const QString& text) {
    const QString& last = m_sharedTexts[m_lastShared];
    if (last.constData() == text.constData() || last == text)
        return m_lastShared;
    if (text.isEmpty())
        return 0;
    const auto found = m_sharedNumbers.constFind(text);
    if (found != m_sharedNumbers.constEnd())
        return m_lastShared = *found;
    m_sharedTexts.push_back(text);
    m_lastShared = static_cast<std::uint32_t>(m_sharedTexts.size() - 1);
    m_sharedNumbers.insert(text, m_lastShared);
    return m_lastShared;
}

// Texts no row holds any more stay in the table until the list is emptied.
void ListControl::ForgetSharedTexts() {
    m_sharedTexts.assign(1, QString());
    m_sharedNumbers.clear();
    m_lastShared = 0;
}

const QString& ListControl::GetItemText(int row, int column) const {
    return Text(m_rows[row], column);
}

void ListControl::SetItemText(int row, int column, const QString& text) {
    Row& r = m_rows[row];
    if (column < kSharedColumn) {
        r.texts[column] = text;
    } else if (column == kSharedColumn) {
        r.shared = SharedTextNumber(text);
    } else {
        if (!r.optional) {
            if (text.isEmpty())
                return;
            r.optional = std::make_unique<std::array<QString, kColumns - kBaseColumns>>();
        }
        (*r.optional)[column - kBaseColumns] = text;
    }
    Changed(row, row);
}

FileEntry* ListControl::GetItemData(int row) const {
    return m_rows[row].entry.get();
}

int ListControl::GetImage(int row) const {
    return m_rows[row].image;
}

void ListControl::SetImage(int row, int image) {
    m_rows[row].image = image;
    Changed(row, row);
}

void ListControl::ReserveRows(int count) {
    if (count > GetItemCount())
        m_rows.reserve(count);
}

int ListControl::AppendItem(std::unique_ptr<FileEntry> entry, const QString& name, int image) {
    const int row = GetItemCount();
    Row r;
    r.texts[0] = name;
    r.image = image;
    r.entry = std::move(entry);
    if (m_redraw) {
        beginInsertRows({}, row, row);
        m_rows.push_back(std::move(r));
        m_published = GetItemCount();
        endInsertRows();
    } else {
        m_rows.push_back(std::move(r));  // announced by PublishPendingRows
    }
    return row;
}

void ListControl::PublishPendingRows() {
    const int count = GetItemCount();
    if (m_published >= count)
        return;
    beginInsertRows({}, m_published, count - 1);
    m_published = count;
    endInsertRows();
}

void ListControl::DeleteAllItems() {
    beginResetModel();
    m_rows.clear();
    m_marks.clear();
    ForgetSharedTexts();
    m_published = 0;
    m_dirtyFirst = m_dirtyLast = -1;
    endResetModel();
}

int ListControl::DeleteSelectedItems() {
    PublishPendingRows();
    std::vector<std::pair<int, int>> spans;  // [top, bottom] of selected stretches, merged
    for (const QItemSelectionRange& r : m_selection.selection())
        spans.emplace_back(r.top(), r.bottom());
    if (spans.empty())
        return 0;
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (auto s : spans) {
        if (!merged.empty() && s.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    int removed = 0;
    if (merged.size() <= 64) {
        for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
            beginRemoveRows({}, it->first, it->second);
            m_rows.erase(m_rows.begin() + it->first, m_rows.begin() + it->second + 1);
            m_published = GetItemCount();
            endRemoveRows();
            removed += it->second - it->first + 1;
        }
        return removed;
    }
    // Many scattered stretches: compact in one pass and tell the views once.
    const FileEntry* focused = GetFocused() >= 0 ? GetItemData(GetFocused()) : nullptr;
    std::vector<bool> drop(m_rows.size(), false);
    for (auto s : merged)
        for (int i = s.first; i <= s.second; ++i)
            drop[i] = true;
    beginResetModel();
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    int focusRow = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (drop[i]) {
            ++removed;
            continue;
        }
        if (m_rows[i].entry.get() == focused)
            focusRow = static_cast<int>(kept.size());
        kept.push_back(std::move(m_rows[i]));
    }
    m_rows.swap(kept);
    m_published = GetItemCount();
    endResetModel();
    if (focusRow >= 0)
        SetFocused(focusRow, true);
    return removed;
}

void ListControl::SwapRowContents(int a, int b) {
    std::swap(m_rows[a], m_rows[b]);
    Changed(std::min(a, b), std::max(a, b));
}

void ListControl::Reorder(const std::vector<int>& order) {
    PublishPendingRows();
    const int n = GetItemCount();
    std::vector<char> wasSelected(n, 0);
    for (const QItemSelectionRange& r : m_selection.selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            wasSelected[i] = 1;
    const int oldFocus = GetFocused();

    std::vector<int> newPlace(n);
    for (int i = 0; i < n; ++i)
        newPlace[order[i]] = i;

    m_selection.clear();
    emit layoutAboutToBeChanged();
    std::vector<Row> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.push_back(std::move(m_rows[order[i]]));
    m_rows.swap(rows);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from)
        to.push_back(index(newPlace[idx.row()], idx.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged();

    QItemSelection selection;
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool sel = i < n && wasSelected[order[i]];
        if (sel && start < 0)
            start = i;
        if (!sel && start >= 0) {
            selection.select(index(start, 0), index(i - 1, kColumns - 1));
            start = -1;
        }
    }
    if (!selection.isEmpty())
        m_selection.select(selection, QItemSelectionModel::Select);
    if (oldFocus >= 0)
        SetFocused(newPlace[oldFocus], true);
}

void ListControl::SetColumn(int column, const QString& header, Qt::Alignment alignment, int width) {
    m_headers[column] = header;
    m_alignment[column] = alignment | Qt::AlignVCenter;
    emit headerDataChanged(Qt::Horizontal, column, column);
    SetColumnWidth(column, width);
}

void ListControl::SetColumnWidth(int column, int width) {
    m_widths[column] = width;
    emit columnWidthChanged(column, width);
}

int ListControl::AddImage(const QVariant& image) {
    m_images.push_back(image);
    return ImageCount() - 1;
}

void ListControl::Changed(int first, int last) {
    if (first >= m_published)
        return;  // not yet shown; published with its texts
    last = std::min(last, m_published - 1);
    if (m_redraw) {
        emit dataChanged(index(first, 0), index(last, kColumns - 1));
        return;
    }
    m_dirtyFirst = m_dirtyFirst < 0 ? first : std::min(m_dirtyFirst, first);
    m_dirtyLast = std::max(m_dirtyLast, last);
}

void ListControl::SetRedraw(bool on) {
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on)
        return;
    if (m_dirtyFirst >= 0) {
        const int first = m_dirtyFirst, last = std::min(m_dirtyLast, m_published - 1);
        m_dirtyFirst = m_dirtyLast = -1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, kColumns - 1));
    }
    PublishPendingRows();
}

void ListControl::SetRowMarks(std::vector<std::uint8_t> marks) {
    // Tell the views about the stretch that changed, and only that.
    const size_t shown = static_cast<size_t>(m_published);
    size_t first = shown, last = 0;
    for (size_t i = 0; i < shown; ++i) {
        const std::uint8_t before = i < m_marks.size() ? m_marks[i] : 0;
        const std::uint8_t after = i < marks.size() ? marks[i] : 0;
        if (before != after) {
            first = std::min(first, i);
            last = i;
        }
    }
    m_marks = std::move(marks);
    if (first < shown)
        emit dataChanged(index(int(first), 0), index(int(last), kColumns - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
}

std::uint8_t ListControl::GetRowMark(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_marks.size() ? m_marks[row] : 0;
}
