#pragma once

// Gives the pages freed memory left unused back to the system, after a pass
// that made and dropped much (a large listing's passing texts).
void GiveFreedMemoryBack();
