#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QLabel;
class QTreeView;
class QFileSystemModel;

// Picks one folder: a title line over a tree of folders, and a status line
// that follows the selection with the shortened path. It opens with nothing
// chosen unless given an initial folder.
class FolderPicker : public QDialog {
    Q_OBJECT
  public:
    explicit FolderPicker(const QString& title, const QString& initialFolder = {},
                          QWidget* parent = nullptr);

    // IDOK with the chosen folder in GetPath(), or IDCANCEL.
    int DoModal();
    QString GetPath() const { return m_strPath; }

    QTreeView* Tree() const { return m_tree; }
    QLabel* StatusLine() const { return m_status; }
    void SetSelection(const QString& path);

  private:
    QModelIndex ChosenIndex() const;
    void OnSelChanged();

    QString m_strTitle;
    QString m_strInitialFolder;
    QString m_strPath;
    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QLabel* m_status;
};
