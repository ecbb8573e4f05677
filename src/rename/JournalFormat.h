#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "RenameEngine.h"

// A journal file is the 8 bytes "MVXJRNL1" and then records, each
//   u32 payload length | u8 type | payload | u32 CRC-32 of type and payload,
// numbers little-endian, paths as their exact bytes with a u32 length before
// them (so any byte, line breaks included, comes back as it was):
//   'H' header    u32 version 1, i64 creation time (ms since 1970 UTC), u64 steps
//   'S' steps     u32 count, then per step: u8 flags (1 folder, 2 unchanged),
//                 u64 device, u64 inode, path from, path to (absent when unchanged)
//   'P' plan end  u64 steps: the plan is complete and durable; moves start after it
//   'X' crossing  u32 count, then u32 step each: about to copy those items to another disk
//   'D' done      u32 count, then per step: u32 step, u8 flags (1: left under the
//                 temporary case name), u8 attempt, u64 device, u64 inode (the item now)
//   'E' end       u8 1 when the user stopped the pass
//   'U' undo      the pass is being taken back
//   'R' reverted  u32 count, then u32 step each
//   'Z' undone    taking back is over
// Records only ever follow one another in that order of kinds; a torn last
// record (a crash while appending) ends the journal where it tears.

struct JournalDone {
    int step = 0;
    FileIdentity identity;   // the item after the move
    int caseTemporary = -1;  // >= 0: the item waits under this temporary case name
};

struct Journal {
    std::int64_t createdMs = 0;
    std::vector<RenameStep> steps;
    bool planComplete = false;
    std::vector<int> crossing;
    std::vector<JournalDone> done;  // in the order the moves were made
    bool ended = false;
    bool stopped = false;
    bool undoBegan = false;
    std::vector<int> reverted;
    bool undoEnded = false;
    // Not empty: what is wrong with the journal; nothing in it may be used.
    QString problem;
};

QByteArray JournalRecord(char type, const QByteArray& payload);
// Magic, header, steps and plan end: everything written before the first move.
QByteArray JournalPlan(const std::vector<RenameStep>& steps, std::int64_t createdMs);
QByteArray JournalDoneRecord(const std::vector<JournalDone>& done);
// 'X' or 'R' with step numbers, 'E', 'U', 'Z'.
QByteArray JournalStepsRecord(char type, const std::vector<int>& steps);
QByteArray JournalEndRecord(bool stopped);

// Reads a journal; never trusts a byte of it.
Journal ReadJournal(const QByteArray& bytes);
