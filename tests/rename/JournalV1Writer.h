/*
 * Builds the bytes of a version-1 journal. Plan writes the 8-byte magic, then a header record with
 * the layout number, the creation time and the step count. It then writes the steps in records of
 * at most 4096 each and closes with a record repeating the step count. Done builds one record
 * listing finished steps. Every integer goes out little-endian through Put, every path is
 * length-prefixed through PutPath, and each record is framed by JournalRecord under a one-letter
 * tag.
 */
#pragma once

// The writer of "MVXJRNL1" journals as earlier versions of the program had
// it, byte for byte: journals of that layout stay on users' disks and must
// still be read, taken back and closed.
#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <vector>

#include "JournalFormat.h"
#include "NativePath.h"

namespace journal_v1 {

// Writes sizeof(T) bytes, least significant first, whatever the host order: a uint32 of 5 appends
// 05 00 00 00.
template <typename T>
void Put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

inline void PutPath(QByteArray& out, const QString& path) {
    const QByteArray bytes = EncodeNativePath(path);
    // The prefix counts encoded native bytes, not characters.
    Put<std::uint32_t>(out, bytes.size());
    out.append(bytes);
}

inline QByteArray Plan(const std::vector<RenameStep>& steps, std::int64_t createdMs) {
    QByteArray out("MVXJRNL1", 8);
    QByteArray header;
    Put<std::uint32_t>(header, 1);
    Put<std::int64_t>(header, createdMs);
    Put<std::uint64_t>(header, steps.size());
    out += JournalRecord('H', header);
    QByteArray chunk;
    // 10000 steps give 'S' records of 4096, 4096 and 1808; with no steps there is no 'S' record,
    // only 'H' and 'P'.
    for (size_t first = 0; first < steps.size(); first += 4096) {
        const size_t last = std::min(steps.size(), first + 4096);
        chunk.clear();
        Put<std::uint32_t>(chunk, last - first);
        for (size_t i = first; i < last; ++i) {
            const RenameStep& s = steps[i];
            const bool unchanged = s.from == s.to;
            // Bit 0 marks a folder and bit 1 an unchanged name. With bit 1 set, the target path is
            // left out, so a reader must check that bit before reading a second path.
            Put<std::uint8_t>(chunk, (s.isFolder ? 1 : 0) | (unchanged ? 2 : 0));
            Put<std::uint64_t>(chunk, s.identity.device);
            Put<std::uint64_t>(chunk, s.identity.inode);
            PutPath(chunk, s.from);
            if (!unchanged)
                PutPath(chunk, s.to);
        }
        out += JournalRecord('S', chunk);
    }
    QByteArray end;
    Put<std::uint64_t>(end, steps.size());
    out += JournalRecord('P', end);
    return out;
}

inline QByteArray Done(const std::vector<JournalDone>& done) {
    QByteArray payload;
    Put<std::uint32_t>(payload, done.size());
    for (const JournalDone& d : done) {
        Put<std::uint32_t>(payload, d.step);
        // A negative caseTemporary writes flag 0 and value 0; otherwise flag 1 and the value cut
        // to one byte.
        Put<std::uint8_t>(payload, d.caseTemporary >= 0 ? 1 : 0);
        Put<std::uint8_t>(payload, d.caseTemporary >= 0 ? d.caseTemporary : 0);
        Put<std::uint64_t>(payload, d.identity.device);
        Put<std::uint64_t>(payload, d.identity.inode);
    }
    return JournalRecord('D', payload);
}

}  // namespace journal_v1
