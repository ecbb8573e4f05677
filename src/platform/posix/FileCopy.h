#pragma once

#include <QByteArray>
#include <QStringList>

// The pieces of a copy to another disk.

// Creates a new, empty file with a unique name in the open folder `folder`;
// the file is created exclusively, so nothing that exists is ever opened.
// The open descriptor, or -1 with errno set.
int CreateTemporary(int folder, QByteArray* name);

// Copies all of `in` to `out`; 0 or an errno value.
int CopyData(int in, int out);

// Copies every extended attribute of `in` to `out` as `mv` keeps them across
// disks: the user's (user.*), the POSIX ACLs (system.posix_acl_access, whose
// mode bits then agree with the source's), and security.* and trusted.* where
// this process may read and write them. An access ACL that `out` inherited
// from its folder but `in` does not have is taken away. The name of each
// attribute that could not be kept (not read, or refused by the other disk)
// is added to `unkept`.
void CopyAttributes(int in, int out, QStringList* unkept);
