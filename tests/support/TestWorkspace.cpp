#include "TestWorkspace.h"

#include "Columns.h"
#include "EntryRows.h"

TestWorkspace::TestWorkspace(FileSystem* fileSystem)
    : icons(list,
            [this](const QString&, bool) {
                ++iconQueries;
                return QVariant();
            }),
      ws{list,
         icons,
         prompts,
         fileSystem ? *fileSystem : SystemFileSystem(),
         clipboard,
         viewFlags,
         [this](int count) { counts.push_back(count); },
         [this](const QString& text) { statusHistory.push_back(text); },
         {}} {}

int TestWorkspace::AddEntry(const QString& path, bool isFolder, std::uint64_t size,
                            std::int64_t modified) {
    auto entry = std::make_unique<FileEntry>();
    entry->path = path;
    entry->isFolder = isFolder;
    entry->size = size;
    entry->modified = modified;
    return InsertEntryRow(ws, std::move(entry));
}

QStringList TestWorkspace::Column(int column) const {
    QStringList texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(list.GetItemText(i, column));
    return texts;
}

void TestWorkspace::SetNames(const QStringList& names) {
    for (int i = 0; i < names.size(); ++i)
        list.SetItemText(i, ColNewName, names[i]);
}

std::vector<int> TestWorkspace::Selected() const {
    std::vector<int> rows;
    for (int i = list.GetNextSelected(-1); i >= 0; i = list.GetNextSelected(i))
        rows.push_back(i);
    return rows;
}

void TestWorkspace::Select(std::initializer_list<int> rows) {
    list.ClearSelection();
    for (int row : rows)
        list.SetSelected(row, true);
}
