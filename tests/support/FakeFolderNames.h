#pragma once

// Folders as a test's disk has them, for whatever compares planned names with
// the names on disk; a folder left out cannot be listed. Counts the listings.
#include <QMap>
#include <QString>
#include <QStringList>

#include "FolderNames.h"

class FakeFolderNames : public FolderNames {
  public:
    QMap<QString, QStringList> folders;
    QMap<QString, int> listings;
    const NameSet* NamesIn(const QString& folder) override {
        ++listings[folder];
        auto it = folders.constFind(folder);
        if (it == folders.constEnd())
            return nullptr;
        NameSet& names = m_listed[folder];
        names = NameSet();
        for (const QString& name : *it)
            names.Insert(name);
        return &names;
    }

  private:
    QMap<QString, NameSet> m_listed;
};
