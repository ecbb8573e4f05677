/*
 * Builds the dialog's controls at DoModal time, not in the constructor, so the prompt, items and
 * states set on its public fields after construction are the ones shown. Proposals go into one
 * list widget of checkable rows sized to their count, while options each get a check box of their
 * own. On 확인 the states are read back into m_checked, one per item, before the dialog is accepted.
 */
#include "ChecklistDialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Prompts.h"

ChecklistDialog::ChecklistDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompt(new QLabel(this)) {
    setWindowTitle(QStringLiteral("입력창"));
    setModal(true);
}

void ChecklistDialog::OnInitDialog() {
    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &ChecklistDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_prompt->setText(m_strPrompt);
    m_prompt->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    // Items past the end of m_checked start unticked, so the caller may pass fewer states than
    // items, or none.
    auto isChecked = [&](qsizetype i) { return std::size_t(i) < m_checked.size() && m_checked[i]; };
    if (m_bProposals) {
        // A model-based list: each row is user-checkable with its state in
        // Qt::CheckStateRole, which the accessibility layer reports per row.
        m_list = new QListWidget(this);
        m_list->setUniformItemSizes(true);  // a long list of names lays out at once
        m_list->setAccessibleName(m_strPrompt);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            auto* item = new QListWidgetItem(m_items[i], m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(isChecked(i) ? Qt::Checked : Qt::Unchecked);
        }
        // A few make a short list; many names scroll in a taller one.
        const int rowHeight = QFontMetrics(m_list->font()).height() + 6;
        // Rows shown are the item count clamped to 3..16; for example 1 item gives room for 3
        // rows, and 40 items give 16 with the rest scrolling.
        const int shown = int(std::min<qsizetype>(std::max<qsizetype>(m_items.size(), 3), 16));
        m_list->setMinimumSize(420, shown * rowHeight + 2 * m_list->frameWidth());
        layout->addWidget(m_list);
        m_list->setFocus();
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    } else {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            auto* box = new QCheckBox(m_items[i], this);
            box->setChecked(isChecked(i));
            layout->addWidget(box);
            m_boxes.push_back(box);
        }
        if (!m_boxes.empty())
            m_boxes.front()->setFocus();
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
}

void ChecklistDialog::OnOK() {
    // m_checked is resized to exactly one entry per item, replacing whatever the caller passed in.
    m_checked.assign(std::size_t(m_items.size()), false);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_checked[i] = m_list ? m_list->item(int(i))->checkState() == Qt::Checked
                              : m_boxes[std::size_t(i)]->isChecked();
    accept();
}

int ChecklistDialog::DoModal() {
    OnInitDialog();
    // Any way out other than 확인, such as 취소, the close button or Esc, returns IDCANCEL and leaves
    // m_checked as the caller set it.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
