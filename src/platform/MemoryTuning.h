#pragma once

// Large passing buffers (a batch's pointers, sort orders, a marking's tables)
// get mappings of their own and go back to the system whole once freed.
// Left to itself, the C library raises that bar as such buffers come and go,
// and they end up between a million rows' small blocks, where their pages
// stay with the program for good. Called once, first thing.
void KeepLargeBuffersApart();
