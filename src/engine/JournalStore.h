#pragma once

#include <QString>
#include <QStringList>

#include "JournalFile.h"
#include "UserFolders.h"

// The folder of journals, one file per apply: "apply-<number>.journal", the
// newest with the highest number. A journal that cannot be read is set aside
// as "<name>.damaged" so that it is reported only once.
class JournalStore {
  public:
    static constexpr int kKept = 20;

    explicit JournalStore(QString folder = DefaultJournalFolder());
    const QString& Folder() const { return m_folder; }

    // Paths of the journals, newest first.
    QStringList Journals() const;
    // Creates the next journal (and the folder when missing); 0 or an errno value.
    int CreateNext(JournalFile& file) const;
    // Removes all but the newest kKept journals, leaving alone those in use
    // and those a crash cut short.
    void Prune() const;
    static void SetAside(const QString& journal);

  private:
    QString m_folder;
};
