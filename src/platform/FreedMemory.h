#pragma once

// Gives the pages freed memory left unused back to the system, after a pass
// that made and dropped much (a large listing's passing texts).
void GiveFreedMemoryBack();

// For a program that runs one pass and ends (the command line): large blocks
// freed are kept for the next ones rather than handed back and asked for
// anew, each page of them then touched for the first time again.
void ReuseLargeBlocks();
