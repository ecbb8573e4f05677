#pragma once

#include <QByteArray>

// The pieces of a copy to another disk.

// Creates a new, empty file with a unique name in the open folder `folder`;
// the file is created exclusively, so nothing that exists is ever opened.
// The open descriptor, or -1 with errno set.
int CreateTemporary(int folder, QByteArray* name);

// Copies all of `in` to `out`; 0 or an errno value.
int CopyData(int in, int out);
