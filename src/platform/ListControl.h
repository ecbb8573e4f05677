#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "FileEntry.h"

// The list of rows every part of the program works on: seven texts, an image
// index and the owned FileEntry per row, plus the selection and focus marks.
// It needs no widget; a view attaches to it as to any Qt model.
//
// While drawing is suspended (SetRedraw(false)) appended rows and changed texts
// are collected and announced to views once when drawing resumes.
class ListControl : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumns = 7;

    explicit ListControl(QObject* parent = nullptr);
    ~ListControl() override;

    // Rows and texts.
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    const QString& GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    FileEntry* GetItemData(int row) const;
    int GetImage(int row) const;
    void SetImage(int row, int image);

    // Room for `count` rows in all, so that a batch of appends allocates once.
    void ReserveRows(int count);
    // Appends a row at the end holding `entry`, with `name` in column 0.
    int AppendItem(std::unique_ptr<FileEntry> entry, const QString& name, int image);
    // Removes every row and frees every entry.
    void DeleteAllItems();
    // Removes every selected row in one pass and frees their entries.
    int DeleteSelectedItems();
    // Exchanges everything two rows hold except their selection and focus marks.
    void SwapRowContents(int a, int b);
    // Reorders the rows by `order`, where order[i] is the old index of the row
    // that goes to place i. Selection and focus stay with their rows.
    void Reorder(const std::vector<int>& order);

    // Selection and focus. `from` -1 starts before the first row.
    int GetNextSelected(int from) const;
    // The nearest selected row with an index below `from`; -1 when none.
    int GetPrevSelected(int from) const;
    bool IsSelected(int row) const;
    bool IsFocused(int row) const;
    int GetFocused() const;
    void SetSelected(int row, bool selected);
    void SetFocused(int row, bool focused);
    void ClearSelection();
    QItemSelectionModel* selectionModel() { return &m_selection; }

    void EnsureVisible(int row);

    // Columns: header texts, alignment and widths (views follow the widths).
    void SetColumn(int column, const QString& header, Qt::Alignment alignment, int width);
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const { return m_widths[column]; }

    // Image list: values a view shows as row icons (QIcon inside QVariant).
    int AddImage(const QVariant& image);
    int ImageCount() const { return static_cast<int>(m_images.size()); }

    void SetRedraw(bool on);
    bool IsRedrawOn() const { return m_redraw; }

    // One small code per row, kept apart from the rows (a byte each), that
    // views show through `look` as the row's colour and tooltip. Rows past
    // the end of the marks, and marks of 0, show nothing.
    using MarkLook = std::function<QVariant(std::uint8_t mark, int role)>;
    void SetMarkLook(MarkLook look) { m_markLook = std::move(look); }
    void SetRowMarks(std::vector<std::uint8_t> marks);
    std::uint8_t GetRowMark(int row) const;

    // QAbstractItemModel.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    void columnWidthChanged(int column, int width);
    void ensureVisibleRequested(int row);

  private:
    // The three texts every row has; the optional columns cost nothing
    // until one of them is written. The third column's texts repeat from row
    // to row (every file of a folder has the same one): each is kept once in
    // a table and a row holds its number there.
    static constexpr int kBaseColumns = 3;
    static constexpr int kSharedColumn = 2;
    struct Row {
        std::array<QString, kSharedColumn> texts;
        std::uint32_t shared = 0;  // in m_sharedTexts; 0 is the empty text
        int image = -1;
        std::unique_ptr<std::array<QString, kColumns - kBaseColumns>> optional;
        std::unique_ptr<FileEntry> entry;
    };
    const QString& Text(const Row& row, int column) const;
    std::uint32_t SharedTextNumber(const QString& text);
    void ForgetSharedTexts();

    void Changed(int first, int last);
    void PublishPendingRows();
    QModelIndex RowIndex(int row) const { return index(row, 0); }

    std::vector<Row> m_rows;
    std::vector<QVariant> m_images;
    std::array<QString, kColumns> m_headers;
    std::array<Qt::Alignment, kColumns> m_alignment{};
    std::array<int, kColumns> m_widths{};
    QItemSelectionModel m_selection;
    bool m_redraw = true;
    int m_published = 0;  // rows the views have been told about
    int m_dirtyFirst = -1, m_dirtyLast = -1;
    std::vector<std::uint8_t> m_marks;
    std::deque<QString> m_sharedTexts{QString()};  // a deque: references stay good as it grows
    QHash<QString, std::uint32_t> m_sharedNumbers;
    std::uint32_t m_lastShared = 0;  // rows of one folder come one after another
    MarkLook m_markLook;
};
