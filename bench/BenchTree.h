#pragma once

#include <QString>
#include <string>
#include <vector>

// A generated tree of files under a temporary folder on the disk being
// measured: depth 3 (root/folder/album/file), names mixing ASCII and Hangul,
// paths of 60-80 characters.
class BenchTree {
  public:
    BenchTree(const QString& base, int files, int filesPerFolder);
    ~BenchTree();
    const QString& Root() const { return m_root; }
    const std::vector<QString>& Files() const { return m_files; }

  private:
    QString m_root;
    std::vector<QString> m_files;
};

// Name of the i-th file, as the trees and the in-memory rows use them.
QString BenchFileName(int i);
QString BenchFolderName(int i);
