#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "RenameEngine.h"

// A journal file is 8 bytes of magic ("MVXJRNL2") and then records, each
//   u32 payload length | u8 type | payload | u32 CRC-32 of type and payload,
// fixed-size numbers little-endian. "v" is an unsigned LEB128 number; a
// "folder" is either the index of one written before or, flagged new, v
// length and its bytes up to and including the last separator (the index
// then is the next one); a "name" is v length and bytes; a "time" is i64
// nanoseconds since 1970 UTC, or the smallest i64 when not known.
//
//   'H' header    u32 version 2, i64 creation time (ms since 1970 UTC), u64 steps
//   'S' steps     v count, then per step: u8 flags (1 folder, 2 unchanged, 4 device
//                 given, 8 target in another folder, 16 source folder new, 32 target
//                 folder new, 64 seen time given, 128 birth given), source folder,
//                 [u64 device: else the previous step's, 0 for the first], v inode,
//                 [time seen: else the previous step's], [time of birth: else not
//                 known], source name; unless unchanged: [target folder], v bytes
//                 shared with the source name's start, v bytes shared with its end,
//                 and the name between them
//   'T' stamps    v count, then per step: v step, i64 modification time, u64 size: the
//                 stamp of a file on a disk that keeps no birth time (see FileIdentity)
//   'P' plan end  u64 steps: the plan is complete and durable; moves start after it
//   'X' crossing  u32 count, then u32 step each: about to copy those items to another disk
//   'C' copied    v step, u64 device, u64 inode, time of birth, [i64 modification
//                 time, u64 size: the stamp]: the copy is whole under the target name;
//                 the source goes only after this record
//   'G' to make   v step, v length and bytes of a folder's whole path, v length and
//                 bytes of the unique name it is made under first, beside it: durable
//                 before that folder is made, so that one left by a crash is found
//   'F' folder    v step, v length and bytes of a folder's whole path, u64 device, u64
//                 inode, time of birth: made for step `step` (under the name of the 'G'
//                 before it, if any, and then given its own), durable before anything
//                 moves into it
//   'D' done      v count, then per step: v step, u8 flags (1: left under the temporary
//                 case name, then u8 attempt; 2: another item now, then u64 device,
//                 u64 inode; else the step's own item; 4: then its time of birth; 8:
//                 then i64 modification time and u64 size, the stamp; 16: not the
//                 listed item but another that was under its name, moved to the target
//                 and left there because its own name was taken meanwhile)
//   'E' end       u8 1 when the user stopped the pass
//   'U' undo      the pass is being taken back
//   'R' reverted  u32 count, then u32 step each
//   'Z' undone    taking back is over
// Records only ever follow one another in that order of kinds ('X', 'C', 'G',
// 'F' and 'D' mixed); a torn last record (a crash while appending) ends the journal
// where it tears.

inline constexpr int kJournalVersion = 2;

struct JournalDone {
    int step = 0;
    FileIdentity identity;   // the item after the move
    int caseTemporary = -1;  // >= 0: the item waits under this temporary case name
    // Another item that was under the source's name, moved by the step and
    // left at its target: the step failed, the move is to be taken back.
    bool foreign = false;
};

// A folder the apply made, and the item it was made as.
struct JournalFolder {
    int step = 0;
    QString path;
    // Where it is made first ('G'); empty in journals written before it was.
    QString temporary;
    FileIdentity identity;  // not known when a crash came before its 'F'
};

struct Journal {
    std::int64_t createdMs = 0;
    std::vector<RenameStep> steps;
    bool planComplete = false;
    std::vector<int> crossing;
    std::vector<JournalDone> copies;         // copies to another disk made whole
    std::vector<JournalDone> done;           // in the order the moves were made
    std::vector<JournalFolder> madeFolders;  // in the order they were made
    bool ended = false;
    bool stopped = false;
    bool undoBegan = false;
    std::vector<int> reverted;
    bool undoEnded = false;
    // Where the last whole record ends: anything after it is a torn record,
    // cut away before the journal is appended to.
    qsizetype wholeBytes = 0;
    // Not empty: what is wrong with the journal; nothing in it may be used.
    QString problem;
};

QByteArray JournalRecord(char type, const QByteArray& payload);
// Magic, header, steps and plan end: everything written before the first move.
QByteArray JournalPlan(const std::vector<RenameStep>& steps, std::int64_t createdMs);
// Moves done of the plan `steps`.
QByteArray JournalDoneRecord(const std::vector<JournalDone>& done,
                             const std::vector<RenameStep>& steps);
// The copy of step `step` to another disk, whole.
QByteArray JournalCopyRecord(int step, const FileIdentity& copy);
// A folder about to be made for step `step`, under `folder.temporary` first.
QByteArray JournalFolderIntentRecord(const JournalFolder& folder);
// A folder made for step `step`.
QByteArray JournalFolderRecord(const JournalFolder& folder);
// 'X' or 'R' with step numbers, 'E', 'U', 'Z'.
QByteArray JournalStepsRecord(char type, const std::vector<int>& steps);
QByteArray JournalEndRecord(bool stopped);

// Reads a journal; never trusts a byte of it.
Journal ReadJournal(const QByteArray& bytes);
