#include "FreedMemory.h"

// Windows' heap gives whole free regions back by itself; there is nothing to ask.
void GiveFreedMemoryBack() {}

// The heap keeps what it frees for reuse by itself.
void ReuseLargeBlocks() {}
