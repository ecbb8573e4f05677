/*
 * Keeps the actions' states and the status line in step with the list. Model signals call
 * ScheduleMenuState, which folds them into a single queued UpdateMenuState that enables each
 * action by its rule. RefreshMarks marks the rows, stores the counts in m_planSummary, and has
 * UpdateItemCount compose the status text from them. SetStatus lets progress text replace that
 * text for a while. RefreshOptionalColumn shows, hides and fills the optional columns on demand.
 */
#include <QAction>
#include <QLabel>

#include "Columns.h"
#include "CommandTable.h"
#include "EntryDetails.h"
#include "EntryRows.h"
#include "MainDialog.h"
#include "Progress.h"
#include "RowMarks.h"
#include "ViewFlags.h"

// The menu state, the status line and the marks that feed it.
void MainDialog::ScheduleMenuState() {
    // A burst of signals, e.g. rows inserted and a selection change in one batch, queues just one
    // update.
    if (m_menuStatePending)
        return;
    m_menuStatePending = true;
    QMetaObject::invokeMethod(
        this, [this] { UpdateMenuState(); }, Qt::QueuedConnection);
}

void MainDialog::UpdateMenuState() {
    // The flag is cleared first, so a signal raised during the update schedules a fresh one.
    m_menuStatePending = false;
    const bool rows = m_list.GetItemCount() > 0;
    const bool selection = m_list.GetNextSelected(-1) >= 0;
    for (const CommandInfo& command : Commands()) {
        // operator[] is used because BuildMenus made an action for every command in the same
        // table.
        QAction* action = m_actions[command.id];
        switch (command.rule) {
            case EnableRule::Rows:
                action->setEnabled(rows);
                break;
            case EnableRule::Selection:
                action->setEnabled(selection);
                break;
            case EnableRule::Check:
                action->setChecked(TestFlagBit(ViewFlags, ViewColumnOf(command.id)));
                break;
            case EnableRule::Always:
                break;
        }
    }
}

void MainDialog::UpdateItemCount(int count) {
    // An emptied list refreshes the actions at once instead of waiting for a queued update.
    if (count == 0)
        UpdateMenuState();
    QString text = count == 0 ? QString() : QStringLiteral("%1 개").arg(count);
    // The plan's figures, once the rows as they stand have been marked.
    if (count > 0 && m_planSummary.rows == count)
        text += QStringLiteral(" · 바뀔 이름 %1개 · 문제 %2개")
                    .arg(GroupedCount(m_planSummary.changes), GroupedCount(m_planSummary.problems));
    if (count > 0 && m_planSummary.rows == count && m_planSummary.hints > 0)
        text += QStringLiteral(" · 풀어쓴 한글 %1개").arg(GroupedCount(m_planSummary.hints));
    if (count > 0 && m_planSummary.rows == count && m_planSummary.lackingInfo > 0)
        text += QStringLiteral(" · 정보 없음 %1개").arg(GroupedCount(m_planSummary.lackingInfo));
    m_status->setText(text);
}

void MainDialog::RefreshMarks(bool dropListings) {
    if (dropListings)
        m_folderNames->Clear();
    {
        // A million rows take a moment; the window keeps answering meanwhile.
        ProgressTicker ticker(m_ws.progress, /*stoppable=*/false);
        const std::function<void()> tick = [&] {
            ticker.Poll(0, 0, [] { return QStringLiteral("이름 확인 중..."); });
        };
        // The cache polls the same ticker while it reads folders. Its tick is cleared afterwards
        // because the lambda captures the local ticker by reference.
        m_folderNames->tick = tick;
        m_planSummary = MarkRows(m_list, *m_folderNames, tick);
        m_folderNames->tick = nullptr;
    }
    // Runs after the ticker's block ends, so the final count replaces the progress text.
    UpdateItemCount(m_list.GetItemCount());
}

// Progress words stand in the status line only while work runs; once it is
// over the line shows the row count again.
void MainDialog::SetStatus(const QString& text) {
    if (text.isEmpty())
        UpdateItemCount(m_list.GetItemCount());
    else
        m_status->setText(text);
}

void MainDialog::RefreshOptionalColumn(int n) {
    // Width 0 hides a column that is switched off; its cell texts stay as they were.
    if (!TestFlagBit(ViewFlags, n)) {
        m_list.SetColumnWidth(n, 0);
        return;
    }
    m_list.SetColumnWidth(n, n == ColSize ? 80 : 120);
    const int count = m_list.GetItemCount();
    // If the last row already has text, the column was filled before and is not rebuilt; with one
    // row it is always refilled.
    if (count > 1 && !m_list.GetItemText(count - 1, n).isEmpty())
        return;
    // The full path needs no file details; the other columns first read every entry's details.
    if (n != ColFullPath)
        ReadAllEntryDetails(m_ws);
    // Redraw stays off while every row is filled, so the view repaints once.
    m_list.SetRedraw(false);
    for (int i = 0; i < count; ++i)
        m_list.SetItemText(i, n, OptionalColumnText(*m_list.GetItemData(i), n));
    m_list.SetRedraw(true);
}
