#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "JournalCoding.h"
#include "JournalFormat.h"
#include "NativePath.h"
#include "PathPieces.h"

using namespace journal;

namespace {

// Bytes written straight into one buffer, records closed in place: a plan of
// a million steps is built without a copy per record or a buffer per path.
class Writer {
  public:
    explicit Writer(qsizetype expected = 256) { m_bytes.resize(expected); }

    char* Room(qsizetype n) {
        if (m_size + n > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + n));
        char* at = m_bytes.data() + m_size;
        m_size += n;
        return at;
    }
    void Bytes(const char* data, qsizetype n) {
        if (n > 0)
            std::memcpy(Room(n), data, n);
    }
    template <typename T>
    void Put(T value) {
        qToLittleEndian(value, Room(sizeof(T)));
    }
    void Varint(std::uint64_t value) {
        char bytes[10];
        int n = 0;
        do {
            bytes[n++] = char((value & 0x7f) | (value > 0x7f ? 0x80 : 0));
            value >>= 7;
        } while (value);
        Bytes(bytes, n);
    }
    void Sized(const char* data, qsizetype n) {
        Varint(n);
        Bytes(data, n);
    }
    void OpenRecord(char type) {
        m_record = m_size;
        Put<std::uint32_t>(0);
        Put<std::uint8_t>(type);
    }
    void CloseRecord() {
        const qsizetype payload = m_size - m_record - 5;
        qToLittleEndian<std::uint32_t>(payload, m_bytes.data() + m_record);
        Put<std::uint32_t>(Checksum(m_bytes.data() + m_record + 4, payload + 1));
    }
    qsizetype Size() const { return m_size; }
    char* At(qsizetype offset) { return m_bytes.data() + offset; }
    QByteArray Take() {
        m_bytes.resize(m_size);
        return std::move(m_bytes);
    }

  private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
    qsizetype m_record = 0;
};

// The bytes of a path piece, on the stack when short.
class NativeBytes {
  public:
    explicit NativeBytes(QStringView text) {
        m_size = EncodeNativeInto(text, m_stack, sizeof m_stack);
        if (m_size < 0) {
            m_heap = EncodeNativePath(text.toString());
            m_size = m_heap.size();
        }
    }
    const char* data() const { return m_heap.isNull() ? m_stack : m_heap.constData(); }
    qsizetype size() const { return m_size; }

  private:
    char m_stack[1024];
    QByteArray m_heap;
    qsizetype m_size;
};

// The folders of a plan, each written once. Steps come folder by folder, so
// the last folder asked about answers most of the time without hashing.
class FolderTable {
  public:
    // The folder's index; `isNew` when it gets one only now.
    int IndexOf(QStringView folder, bool* isNew) {
        *isNew = false;
        if (m_lastIndex >= 0 && folder == m_last)
            return m_lastIndex;
        auto it = m_index.constFind(folder.toString());
        if (it == m_index.constEnd()) {
            it = m_index.insert(folder.toString(), int(m_index.size()));
            *isNew = true;
        }
        m_last = folder;
        m_lastIndex = *it;
        return m_lastIndex;
    }

  private:
    QHash<QString, int> m_index;
    QStringView m_last;  // into the plan's own strings, which outlive the table
    int m_lastIndex = -1;
};

void PutFolder(Writer& out, QStringView folder, int index, bool isNew) {
    if (!isNew) {
        out.Varint(index);
        return;
    }
    const NativeBytes bytes(folder);
    out.Sized(bytes.data(), bytes.size());
}

// The target's name as the part it shares with the source name's start, the
// part it shares with its end, and what lies between.
void PutTargetName(Writer& out, const NativeBytes& from, const NativeBytes& to) {
    const qsizetype limit = std::min(from.size(), to.size());
    qsizetype head = 0;
    while (head < limit && from.data()[head] == to.data()[head])
        ++head;
    qsizetype tail = 0;
    while (tail < limit - head &&
           from.data()[from.size() - 1 - tail] == to.data()[to.size() - 1 - tail])
        ++tail;
    out.Varint(head);
    out.Varint(tail);
    out.Sized(to.data() + head, to.size() - head - tail);
}

// What the steps written so far have told, for the next one to repeat.
struct Previous {
    std::uint64_t device = 0;
    std::int64_t seenAt = FileEntry::kNoTime;
};

void PutStep(Writer& out, const RenameStep& s, FolderTable& folders, Previous* previous) {
    const bool unchanged = s.from == s.to;
    // Where each name starts: after its path's last separator.
    const qsizetype fromCut = LastSeparatorAt(s.from) + 1,
                    toCut = unchanged ? fromCut : LastSeparatorAt(s.to) + 1;
    const QStringView fromFolder = QStringView(s.from).left(fromCut);
    const QStringView toFolder = QStringView(s.to).left(toCut);
    bool fromNew = false, toNew = false;
    const int fromIndex = folders.IndexOf(fromFolder, &fromNew);
    const bool elsewhere = !unchanged && toFolder != fromFolder;
    const int toIndex = elsewhere ? folders.IndexOf(toFolder, &toNew) : fromIndex;
    const bool deviceGiven = s.identity.device != previous->device;
    const bool seenGiven = s.identity.seenAt != previous->seenAt;
    const bool birthGiven = s.identity.birth != FileEntry::kNoTime;
    out.Put<std::uint8_t>((s.isFolder ? kFolder : 0) | (unchanged ? kUnchanged : 0) |
                          (deviceGiven ? kDeviceGiven : 0) | (elsewhere ? kTargetElsewhere : 0) |
                          (fromNew ? kSourceFolderNew : 0) | (toNew ? kTargetFolderNew : 0) |
                          (seenGiven ? kSeenGiven : 0) | (birthGiven ? kBirthGiven : 0));
    PutFolder(out, fromFolder, fromIndex, fromNew);
    if (deviceGiven)
        out.Put<std::uint64_t>(s.identity.device);
    previous->device = s.identity.device;
    out.Varint(s.identity.inode);
    if (seenGiven)
        out.Put<std::int64_t>(s.identity.seenAt);
    previous->seenAt = s.identity.seenAt;
    if (birthGiven)
        out.Put<std::int64_t>(s.identity.birth);
    const NativeBytes fromName(QStringView(s.from).mid(fromCut));
    out.Sized(fromName.data(), fromName.size());
    if (unchanged)
        return;
    if (elsewhere)
        PutFolder(out, toFolder, toIndex, toNew);
    PutTargetName(out, fromName, NativeBytes(QStringView(s.to).mid(toCut)));
}

}  // namespace

QByteArray JournalRecord(char type, const QByteArray& payload) {
    Writer out(payload.size() + 9);
    out.OpenRecord(type);
    out.Bytes(payload.constData(), payload.size());
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalPlan(const std::vector<RenameStep>& steps, std::int64_t createdMs) {
    // About what a step of short names in a shared folder takes.
    Writer out(qsizetype(64) + qsizetype(steps.size()) * 48);
    out.Bytes(kMagic, kMagicSize);
    out.OpenRecord('H');
    out.Put<std::uint32_t>(kJournalVersion);
    out.Put<std::int64_t>(createdMs);
    out.Put<std::uint64_t>(steps.size());
    out.CloseRecord();
    FolderTable folders;
    Previous previous;
    for (size_t first = 0; first < steps.size(); first += kStepsPerRecord) {
        const size_t last = std::min(steps.size(), first + kStepsPerRecord);
        out.OpenRecord('S');
        out.Varint(last - first);
        for (size_t i = first; i < last; ++i) {
            PutStep(out, steps[i], folders, &previous);
        }
        out.CloseRecord();
    }
    // The stamps of files on disks without births, apart: the steps' own
    // layout stays as older journals have it.
    std::vector<int> stamped;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].identity.HasStamp())
            stamped.push_back(int(i));
    for (size_t first = 0; first < stamped.size(); first += kStepsPerRecord) {
        const size_t last = std::min(stamped.size(), first + kStepsPerRecord);
        out.OpenRecord('T');
        out.Varint(last - first);
        for (size_t k = first; k < last; ++k) {
            const FileIdentity& identity = steps[stamped[k]].identity;
            out.Varint(stamped[k]);
            out.Put<std::int64_t>(identity.modified);
            out.Put<std::uint64_t>(identity.size);
        }
        out.CloseRecord();
    }
    out.OpenRecord('P');
    out.Put<std::uint64_t>(steps.size());
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalDoneRecord(const std::vector<JournalDone>& done,
                             const std::vector<RenameStep>& steps) {
    Writer out(qsizetype(16) + qsizetype(done.size()) * 12);
    out.OpenRecord('D');
    out.Varint(done.size());
    for (const JournalDone& d : done) {
        const bool other = !(d.identity == steps[d.step].identity);
        const bool birth = d.identity.birth != FileEntry::kNoTime;
        const bool stamp = d.identity.HasStamp();
        out.Varint(d.step);
        out.Put<std::uint8_t>((d.caseTemporary >= 0 ? kCaseTemporary : 0) |
                              (other ? kOtherItem : 0) | (birth ? kBirthKnown : 0) |
                              (stamp ? kStampKnown : 0) | (d.foreign ? kForeignItem : 0));
        if (d.caseTemporary >= 0)
            out.Put<std::uint8_t>(d.caseTemporary);
        if (other) {
            out.Put<std::uint64_t>(d.identity.device);
            out.Put<std::uint64_t>(d.identity.inode);
        }
        if (birth)
            out.Put<std::int64_t>(d.identity.birth);
        if (stamp) {
            out.Put<std::int64_t>(d.identity.modified);
            out.Put<std::uint64_t>(d.identity.size);
        }
    }
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalCopyRecord(int step, const FileIdentity& copy) {
    Writer out(48);
    out.OpenRecord('C');
    out.Varint(step);
    out.Put<std::uint64_t>(copy.device);
    out.Put<std::uint64_t>(copy.inode);
    out.Put<std::int64_t>(copy.birth);
    if (copy.HasStamp()) {
        out.Put<std::int64_t>(copy.modified);
        out.Put<std::uint64_t>(copy.size);
    }
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalFolderIntentRecord(const JournalFolder& folder) {
    const QByteArray path = EncodeNativePath(folder.path);
    // Only its name: it is made beside the folder.
    const QByteArray temporary =
        EncodeNativePath(folder.temporary.mid(folder.temporary.lastIndexOf(u'/') + 1));
    Writer out(qsizetype(32) + path.size() + temporary.size());
    out.OpenRecord('G');
    out.Varint(folder.step);
    out.Sized(path.constData(), path.size());
    out.Sized(temporary.constData(), temporary.size());
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalFolderRecord(const JournalFolder& folder) {
    const QByteArray path = EncodeNativePath(folder.path);
    Writer out(qsizetype(48) + path.size());
    out.OpenRecord('F');
    out.Varint(folder.step);
    out.Sized(path.constData(), path.size());
    out.Put<std::uint64_t>(folder.identity.device);
    out.Put<std::uint64_t>(folder.identity.inode);
    out.Put<std::int64_t>(folder.identity.birth);
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalStepsRecord(char type, const std::vector<int>& steps) {
    Writer out(qsizetype(16) + qsizetype(steps.size()) * 4);
    out.OpenRecord(type);
    if (type == 'X' || type == 'R') {
        out.Put<std::uint32_t>(steps.size());
        for (int s : steps)
            out.Put<std::uint32_t>(s);
    }
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalEndRecord(bool stopped) {
    return JournalRecord('E', QByteArray(1, stopped ? 1 : 0));
}
