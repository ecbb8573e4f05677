#include "ChecklistDialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Prompts.h"

ChecklistDialog::ChecklistDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompt(new QLabel(this)),
      m_list(new QListWidget(this)) {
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
    m_list->setUniformItemSizes(true);  // a long list of names lays out at once
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto* item = new QListWidgetItem(m_items[i], m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool on = std::size_t(i) < m_checked.size() && m_checked[i];
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // A few options make a short list; many names scroll in a taller one.
    const int rowHeight = QFontMetrics(m_list->font()).height() + 6;
    const int shown = int(std::min<qsizetype>(std::max<qsizetype>(m_items.size(), 3), 16));
    m_list->setMinimumSize(420, shown * rowHeight + 2 * m_list->frameWidth());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_list);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    m_list->setFocus();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void ChecklistDialog::OnOK() {
    m_checked.assign(std::size_t(m_list->count()), false);
    for (int i = 0; i < m_list->count(); ++i)
        m_checked[i] = m_list->item(i)->checkState() == Qt::Checked;
    accept();
}

int ChecklistDialog::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
