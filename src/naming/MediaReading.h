#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "MediaCache.h"

struct Workspace;

// The record of every row's file, from the shared cache or read now on a few
// worker threads while the progress box shows how far it is. Folders and
// files of no media kind get an empty record unread. No value when the user
// stopped.
std::optional<std::vector<MediaCache::Record>> ReadRowRecords(Workspace& ws);

// For sorting: each row's date taken as milliseconds of its wall-clock time,
// FileEntry::kNoTime where there is none. False when the user stopped.
bool ReadTakenTimes(Workspace& ws, std::vector<std::int64_t>& times);
