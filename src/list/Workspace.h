#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class ListControl;
class IconCache;
class Prompts;
class Clipboard;
class FileSystem;
class FolderListingCache;
class Progress;

// What every command works with: the rows, the services around them and the
// window's status line. The main window builds one; tests build their own.
struct Workspace {
    ListControl& list;
    IconCache& icons;
    Prompts& prompts;
    FileSystem& fs;
    Clipboard& clipboard;
    std::uint32_t& ViewFlags;
    // The window's count display and status text.
    std::function<void(int count)> updateItemCount;
    std::function<void(const QString& text)> setStatus;
    // Gives the list the keyboard focus.
    std::function<void()> focusList;
    // Long work shows its progress here; none: no display, no stopping.
    Progress* progress = nullptr;
    // Each row's date taken (ms of its wall-clock time, FileEntry::kNoTime
    // where none), read from the files by the layer that knows them; false
    // when stopped. Unset: every row has none.
    std::function<bool(Workspace& ws, std::vector<std::int64_t>& times)> takenTimes = nullptr;
    // Where adding keeps the names of each folder it lists whole, for marks
    // made moments later (the command line); none: the marks list afresh.
    FolderListingCache* keptListings = nullptr;
};

// Writes the row count into the status line.
inline void UpdateItemCount(Workspace& ws, int count) {
    if (ws.updateItemCount)
        ws.updateItemCount(count);
}

inline void SetStatusText(Workspace& ws, const QString& text) {
    if (ws.setStatus)
        ws.setStatus(text);
}
