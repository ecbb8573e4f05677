#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "FileEntry.h"
#include "FileSystem.h"
#include "IconCache.h"
#include "ListControl.h"
#include "Progress.h"
#include "QtPrinters.h"
#include "ScriptedPrompts.h"
#include "Workspace.h"

// A list with everything around it, no window: scripted prompts, a recording
// clipboard, the real file system (or one a test passes), counted icon queries.
struct TestWorkspace {
    explicit TestWorkspace(FileSystem* fileSystem = nullptr);

    ListControl list;
    int iconQueries = 0;
    IconCache icons;
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    std::uint32_t viewFlags = 0;
    QStringList statusHistory;
    std::vector<int> counts;
    Workspace ws;

    // Appends a row for an entry that need not exist on disk.
    int AddEntry(const QString& path, bool isFolder = false, std::uint64_t size = 0,
                 std::int64_t modified = 0);
    QStringList Column(int column) const;
    void SetNames(const QStringList& names);
    std::vector<int> Selected() const;
    void Select(std::initializer_list<int> rows);
};

// A progress display that asks to stop at its `stopAt`-th report.
class StoppingProgress : public Progress {
  public:
    explicit StoppingProgress(int stopAt) : m_stopAt(stopAt) {}
    bool Report(const QString& text, std::int64_t done, std::int64_t, bool canStop) override {
        texts.push_back(text);
        dones.push_back(done);
        stoppable.push_back(canStop);
        return static_cast<int>(texts.size()) < m_stopAt;
    }
    void Finish() override { ++finished; }
    int IntervalMs() const override { return 0; }

    QStringList texts;
    std::vector<std::int64_t> dones;
    std::vector<bool> stoppable;
    int finished = 0;

  private:
    int m_stopAt;
};
