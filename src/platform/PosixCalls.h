#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <cstdint>

#include "FileIdentity.h"

// Small pieces of the system interface that more than one part of our file
// system layer builds on.

inline std::int64_t Nanoseconds(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline std::uint64_t DeviceOf(const struct statx& sx) {
    return (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
}

// Opens a folder for use as the base of *at calls, refusing any symbolic
// link on the way (ELOOP). -1 with errno set when it cannot.
int OpenFolderWithoutLinks(const QByteArray& folder);

// Examines `name` in the open folder `folder` without following a link: 0
// when it is the item `expected` (anything, when not known), with its type
// bits in `*mode` and what it is in `*found`; kChangedSinceAdded when another
// item bears the name; else the errno value.
int CheckListedItem(int folder, const char* name, const FileIdentity& expected, unsigned* mode,
                    FileIdentity* found);

// The identity of an open file.
FileIdentity IdentityOfOpenFile(int fd);
