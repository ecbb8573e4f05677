#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "QtPrinters.h"

// A temporary folder tree for one test, removed afterwards.
class TestDir {
  public:
    TestDir();
    const QString& Path() const { return m_path; }
    // Full path of a relative path inside the tree.
    QString operator/(const QString& relative) const { return m_path + u'/' + relative; }

    // Creates a file (and its folders) with the given content; returns its full path.
    QString File(const QString& relative, const QByteArray& content = "x");
    // Creates a file of `size` bytes without writing them (sparse).
    QString SizedFile(const QString& relative, std::uint64_t size);
    QString Folder(const QString& relative);
    // Sets the modification time, seconds since 1970 UTC.
    void SetModified(const QString& relative, std::int64_t seconds);
    bool Exists(const QString& relative) const;
    // Whether its folder lists this name, spelt exactly so: a case-blind
    // disk finds a name by any spelling.
    bool Lists(const QString& relative) const;
    QByteArray Read(const QString& relative) const;
    // Every file below the tree, relative path -> content.
    std::map<QString, QByteArray> Snapshot() const;

  private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A snapshot as it should be once each file of `moves` (relative path, then
// relative path) has its new name and nothing else on disk changed.
std::map<QString, QByteArray> AfterMoves(std::map<QString, QByteArray> before,
                                         const std::vector<std::pair<QString, QString>>& moves);
