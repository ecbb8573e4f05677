/*
 * Builds a folder-only tree over a QFileSystemModel rooted at the file system root, showing just
 * the name column. The selection, not the current index, is the choice. OnSelChanged mirrors it
 * into m_strPath and the status line, and DoModal reads it again after exec, so only a folder
 * selected at 확인 counts.
 */
#include "FolderPicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "NameOps.h"
#include "Prompts.h"

FolderPicker::FolderPicker(const QString& title, const QString& initialFolder, QWidget* parent)
    : QDialog(parent),
      m_strTitle(title),
      m_strInitialFolder(initialFolder),
      m_model(new QFileSystemModel(this)),
      m_tree(new QTreeView(this)),
      m_status(new QLabel(this)) {
    setWindowTitle(title);
    // Hidden folders are listed too; files and the . and .. entries are not.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_model->setRootPath(QDir::rootPath());
    m_tree->setModel(m_model);
    m_tree->setRootIndex(m_model->index(QDir::rootPath()));
    // Column 0 is the name; the size, type and date columns from 1 on are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_tree->setMinimumSize(320, 320);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_strTitle, this));
    layout->addWidget(m_tree);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    // The choice is the selection, which only the user (or SetSelection) makes.
    // The tree's current index is not: a view gives itself one on focus, and
    // that must not count as a folder chosen.
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FolderPicker::OnSelChanged);
    // Open at the home folder, the place people keep their files.
    m_tree->expand(m_model->index(QDir::homePath()));
    m_tree->scrollTo(m_model->index(QDir::homePath()));
}

void FolderPicker::SetSelection(const QString& path) {
    // A path the model has no index for, such as a missing folder, is ignored and the selection
    // stays as it was.
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    // Setting the current index with ClearAndSelect also selects it, which fires OnSelChanged.
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(index);
}

QModelIndex FolderPicker::ChosenIndex() const {
    const QModelIndexList chosen = m_tree->selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? QModelIndex() : chosen.front();
}

void FolderPicker::OnSelChanged() {
    const QModelIndex chosen = ChosenIndex();
    // A cleared selection empties m_strPath and the status line.
    m_strPath = chosen.isValid() ? m_model->filePath(chosen) : QString();
    m_status->setText(ShortenPath(m_strPath));
}

int FolderPicker::DoModal() {
    m_strPath = m_strInitialFolder;
    // Before exec the status line shows the initial folder, even one SetSelection cannot find.
    m_status->setText(ShortenPath(m_strInitialFolder));
    if (!m_strInitialFolder.isEmpty())
        SetSelection(m_strInitialFolder);
    // 확인 with no folder chosen is no choice at all.
    if (exec() != QDialog::Accepted || !ChosenIndex().isValid())
        return IDCANCEL;
    // Read from the selection again rather than from m_strPath, which may still hold an initial
    // folder that was never selected.
    m_strPath = m_model->filePath(ChosenIndex());
    return IDOK;
}
