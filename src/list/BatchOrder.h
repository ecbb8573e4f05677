#pragma once

#include <memory>
#include <vector>

#include "FileEntry.h"

class Progress;

// A new batch in full-path order by CompareText; among equal paths the later
// arrival first. The window keeps answering through `progress` meanwhile.
void SortBatch(std::vector<std::unique_ptr<FileEntry>>& entries, Progress* progress);
