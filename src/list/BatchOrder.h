#pragma once

#include <memory>
#include <vector>

#include "FileEntry.h"

class ListControl;
class Progress;

// A new batch in full-path order by CompareText; among equal paths the later
// arrival first. The window keeps answering through `progress` meanwhile.
void SortBatch(std::vector<std::unique_ptr<FileEntry>>& entries, Progress* progress);
// The rows from `first` on, added in the order the disk listed them
// (AddedOrder::AsListed), put in the order SortBatch would have given them.
void SortRowsFrom(ListControl& list, int first, Progress* progress);
