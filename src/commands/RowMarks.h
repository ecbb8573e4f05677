#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "PlanMarks.h"

class FileSystem;
class ListControl;

// The names of each folder as one listing gave them, kept until Clear: the
// disk is read once per folder, however often the plan is marked again.
class FolderListingCache : public FolderNames {
  public:
    explicit FolderListingCache(FileSystem& fs) : m_fs(fs) {}
    const NameSet* NamesIn(const QString& folder) override;
    // Forgets every listing; the next marking reads the disk again.
    void Clear() { m_listings.clear(); }
    int Listed() const { return int(m_listings.size()); }
    // Called now and then while a large folder is listed.
    std::function<void()> tick;

  private:
    FileSystem& m_fs;
    QHash<QString, std::optional<NameSet>> m_listings;
};

// Marks the rows of the list with what will go wrong when the plan is applied.
PlanSummary MarkRows(ListControl& list, FolderNames& disk, const std::function<void()>& tick = {});
