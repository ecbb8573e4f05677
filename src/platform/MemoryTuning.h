#pragma once

// Large passing buffers (a batch's pointers, sort orders, a marking's tables)
// get mappings of their own and go back to the system whole once freed.
// Left to itself, the C library raises that bar as such buffers come and go,
// and they end up between a million rows' small blocks, where their pages
// stay with the program for good. Called once, first thing.
void KeepLargeBuffersApart();

// A long list's heap is tens of megabytes, each page first touched while
// adding and planning; page by page (4 KiB) that is one fault per page, and
// on a virtual machine each costs microseconds: a tenth of a 100,000-file job.
// Where the system hands out large pages only to memory that asks for them,
// the C library asks for them when told so at start, through its tunables.
// So the program starts itself once more, same process, same arguments, with
// that tunable added. Returns when no restart was needed or it failed.
void RestartAskingForLargePages(char** argv);
