#include "ListControl.h"

#include "NativePath.h"

// What the view asks of the rows: counts, the texts and icons of each cell
// (a name's raw bytes shown as U+FFFD), the headers.

int ListControl::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_published;
}

int ListControl::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ListControl::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= GetItemCount())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            // Bytes of a name that are not UTF-8 show as U+FFFD; the row keeps them.
            return DisplayPath(Text(row, index.column()));
        case Qt::DecorationRole:
            if (index.column() == 0 && row.image >= 0 && row.image < ImageCount())
                return m_images[row.image];
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_alignment[index.column()]);
        case Qt::BackgroundRole:
        case Qt::ToolTipRole: {
            const std::uint8_t mark = GetRowMark(index.row());
            return mark && m_markLook ? m_markLook(mark, role) : QVariant();
        }
        default:
            return {};
    }
}

QVariant ListControl::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignment[section]);
    return {};
}

Qt::ItemFlags ListControl::flags(const QModelIndex& index) const {
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}
