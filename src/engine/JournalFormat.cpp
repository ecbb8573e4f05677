#include "JournalFormat.h"

#include <zlib.h>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "NativePath.h"

namespace {

constexpr char kMagic1[] = "MVXJRNL1";
constexpr char kMagic2[] = "MVXJRNL2";
constexpr qsizetype kMagicSize = 8;
// No path is longer; no record is bigger (steps come in records of a few thousand).
constexpr std::uint32_t kMaxPath = 1 << 16;
constexpr std::uint32_t kMaxPayload = 1 << 28;
constexpr int kStepsPerRecord = 4096;

enum StepFlags : std::uint8_t {
    kFolder = 1,
    kUnchanged = 2,
    kDeviceGiven = 4,
    kTargetElsewhere = 8,
    kSourceFolderNew = 16,
    kTargetFolderNew = 32,
};
enum DoneFlags : std::uint8_t { kCaseTemporary = 1, kOtherItem = 2 };

std::uint32_t Checksum(const char* data, qsizetype size) {
    return ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data),
                   static_cast<uInt>(size));
}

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

// Where the name of a path starts: after its last separator.
qsizetype NameStart(QStringView path) {
    const char16_t* const begin = path.utf16();
    for (const char16_t* at = begin + path.size(); at != begin;)
        if (*--at == u'/')
            return at - begin + 1;
    return 0;
}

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

void PutStep(Writer& out, const RenameStep& s, FolderTable& folders, std::uint64_t* device) {
    const bool unchanged = s.from == s.to;
    const qsizetype fromCut = NameStart(s.from), toCut = unchanged ? fromCut : NameStart(s.to);
    const QStringView fromFolder = QStringView(s.from).left(fromCut);
    const QStringView toFolder = QStringView(s.to).left(toCut);
    bool fromNew = false, toNew = false;
    const int fromIndex = folders.IndexOf(fromFolder, &fromNew);
    const bool elsewhere = !unchanged && toFolder != fromFolder;
    const int toIndex = elsewhere ? folders.IndexOf(toFolder, &toNew) : fromIndex;
    const bool deviceGiven = s.identity.device != *device;
    out.Put<std::uint8_t>((s.isFolder ? kFolder : 0) | (unchanged ? kUnchanged : 0) |
                          (deviceGiven ? kDeviceGiven : 0) | (elsewhere ? kTargetElsewhere : 0) |
                          (fromNew ? kSourceFolderNew : 0) | (toNew ? kTargetFolderNew : 0));
    PutFolder(out, fromFolder, fromIndex, fromNew);
    if (deviceGiven)
        out.Put<std::uint64_t>(s.identity.device);
    *device = s.identity.device;
    out.Varint(s.identity.inode);
    const NativeBytes fromName(QStringView(s.from).mid(fromCut));
    out.Sized(fromName.data(), fromName.size());
    if (unchanged)
        return;
    if (elsewhere)
        PutFolder(out, toFolder, toIndex, toNew);
    PutTargetName(out, fromName, NativeBytes(QStringView(s.to).mid(toCut)));
}

// Reads a payload; every read checks what is left first.
class Cursor {
  public:
    Cursor(const char* data, qsizetype size) : m_data(data), m_left(size) {}
    template <typename T>
    bool Get(T* value) {
        if (m_left < qsizetype(sizeof(T)))
            return false;
        *value = qFromLittleEndian<T>(m_data);
        m_data += sizeof(T);
        m_left -= sizeof(T);
        return true;
    }
    bool GetVarint(std::uint64_t* value) {
        *value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t byte = 0;
            if (!Get(&byte) || (shift == 63 && byte > 1))
                return false;
            *value |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    // How many entries a record holds: 32 bits in the first layout, a varint since.
    bool GetCount(int version, std::uint64_t* count) {
        if (version != 1)
            return GetVarint(count);
        std::uint32_t count1 = 0;
        const bool ok = Get(&count1);
        *count = count1;
        return ok;
    }
    // A number that must stay below `limit`.
    template <typename T>
    bool GetVarint(T* value, std::uint64_t limit) {
        std::uint64_t v = 0;
        if (!GetVarint(&v) || v >= limit)
            return false;
        *value = static_cast<T>(v);
        return true;
    }
    bool GetBytes(qsizetype size, QByteArrayView* bytes) {
        if (size < 0 || m_left < size)
            return false;
        *bytes = QByteArrayView(m_data, size);
        m_data += size;
        m_left -= size;
        return true;
    }
    bool GetSized(QByteArrayView* bytes) {
        qsizetype size = 0;
        return GetVarint(&size, kMaxPath + 1) && GetBytes(size, bytes);
    }
    bool GetPath(QString* path) {
        std::uint32_t size = 0;
        QByteArrayView bytes;
        if (!Get(&size) || size == 0 || size > kMaxPath || !GetBytes(size, &bytes))
            return false;
        *path = DecodeNativePath(bytes);
        return true;
    }
    qsizetype Left() const { return m_left; }

  private:
    const char* m_data;
    qsizetype m_left;
};

// What a version 2 plan has told so far, for the steps still to come.
struct PlanState {
    std::vector<QByteArray> folders;
    std::uint64_t device = 0;
};

bool GetFolder(Cursor& c, bool isNew, PlanState& state, QByteArrayView* folder) {
    if (isNew) {
        if (!c.GetSized(folder) || (!folder->isEmpty() && !folder->endsWith('/')))
            return false;
        state.folders.emplace_back(folder->data(), folder->size());
        return true;
    }
    std::size_t index = 0;
    if (!c.GetVarint(&index, state.folders.size()))
        return false;
    *folder = state.folders[index];
    return true;
}

bool JoinPath(QByteArrayView folder, QByteArrayView name, QString* path) {
    if (name.contains('/') || folder.size() + name.size() == 0 ||
        folder.size() + name.size() > kMaxPath)
        return false;
    QByteArray bytes;
    bytes.reserve(folder.size() + name.size());
    bytes.append(folder).append(name);
    *path = DecodeNativePath(bytes);
    return true;
}

bool GetStep2(Cursor& c, PlanState& state, RenameStep* s) {
    std::uint8_t flags = 0;
    QByteArrayView fromFolder, fromName, toFolder, head, middle;
    if (!c.Get(&flags) || flags >= 64 ||
        !GetFolder(c, flags & kSourceFolderNew, state, &fromFolder))
        return false;
    if ((flags & kDeviceGiven) && !c.Get(&state.device))
        return false;
    s->identity.device = state.device;
    s->isFolder = flags & kFolder;
    if (!c.GetVarint(&s->identity.inode) || !c.GetSized(&fromName) ||
        !JoinPath(fromFolder, fromName, &s->from))
        return false;
    if (flags & kUnchanged) {
        s->to = s->from;
        return (flags & (kTargetElsewhere | kTargetFolderNew)) == 0;
    }
    toFolder = fromFolder;
    if (flags & kTargetElsewhere) {
        if (!GetFolder(c, flags & kTargetFolderNew, state, &toFolder))
            return false;
    } else if (flags & kTargetFolderNew) {
        return false;
    }
    qsizetype shared = 0, tail = 0;
    if (!c.GetVarint(&shared, fromName.size() + 1) ||
        !c.GetVarint(&tail, fromName.size() - shared + 1) || !c.GetSized(&middle))
        return false;
    QByteArray name;
    name.reserve(shared + middle.size() + tail);
    name.append(fromName.first(shared)).append(middle).append(fromName.last(tail));
    return JoinPath(toFolder, name, &s->to) && s->to != s->from;
}

bool GetStep1(Cursor& c, RenameStep* s) {
    std::uint8_t flags = 0;
    bool ok = c.Get(&flags) && flags < 4 && c.Get(&s->identity.device) &&
              c.Get(&s->identity.inode) && c.GetPath(&s->from);
    s->isFolder = flags & kFolder;
    if (ok && (flags & kUnchanged))
        s->to = s->from;
    else if (ok)
        ok = c.GetPath(&s->to) && s->to != s->from;
    return ok;
}

bool GetDone(Cursor& c, int version, const std::vector<RenameStep>& steps, JournalDone* d) {
    std::uint8_t flags = 0, attempt = 0;
    if (version == 1) {
        std::uint32_t step = 0;
        if (!c.Get(&step) || step >= steps.size() || !c.Get(&flags) || flags >= 2 ||
            !c.Get(&attempt) || !c.Get(&d->identity.device) || !c.Get(&d->identity.inode))
            return false;
        d->step = int(step);
        d->caseTemporary = flags ? attempt : -1;
        return true;
    }
    if (!c.GetVarint(&d->step, steps.size()) || !c.Get(&flags) || flags >= 4)
        return false;
    if ((flags & kCaseTemporary) && !c.Get(&attempt))
        return false;
    d->caseTemporary = flags & kCaseTemporary ? attempt : -1;
    d->identity = steps[d->step].identity;
    return !(flags & kOtherItem) || (c.Get(&d->identity.device) && c.Get(&d->identity.inode));
}

QString Damaged(qsizetype at) {
    return QStringLiteral("기록이 손상되었습니다 (%1번째 바이트).").arg(at);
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
    out.Bytes(kMagic2, kMagicSize);
    out.OpenRecord('H');
    out.Put<std::uint32_t>(kJournalVersion);
    out.Put<std::int64_t>(createdMs);
    out.Put<std::uint64_t>(steps.size());
    out.CloseRecord();
    FolderTable folders;
    std::uint64_t device = 0;
    for (size_t first = 0; first < steps.size(); first += kStepsPerRecord) {
        const size_t last = std::min(steps.size(), first + kStepsPerRecord);
        out.OpenRecord('S');
        out.Varint(last - first);
        for (size_t i = first; i < last; ++i) {
            // The steps' texts lie all over the heap: fetch a few steps ahead.
            if (i + 4 < steps.size()) {
                __builtin_prefetch(steps[i + 4].from.constData());
                __builtin_prefetch(steps[i + 4].to.constData());
            }
            PutStep(out, steps[i], folders, &device);
        }
        out.CloseRecord();
    }
    out.OpenRecord('P');
    out.Put<std::uint64_t>(steps.size());
    out.CloseRecord();
    return out.Take();
}

QByteArray JournalDoneRecord(const std::vector<JournalDone>& done,
                             const std::vector<RenameStep>& steps, int version) {
    Writer out(qsizetype(16) + qsizetype(done.size()) * (version == 1 ? 22 : 4));
    out.OpenRecord('D');
    if (version == 1) {
        out.Put<std::uint32_t>(done.size());
        for (const JournalDone& d : done) {
            out.Put<std::uint32_t>(d.step);
            out.Put<std::uint8_t>(d.caseTemporary >= 0 ? 1 : 0);
            out.Put<std::uint8_t>(d.caseTemporary >= 0 ? d.caseTemporary : 0);
            out.Put<std::uint64_t>(d.identity.device);
            out.Put<std::uint64_t>(d.identity.inode);
        }
    } else {
        out.Varint(done.size());
        for (const JournalDone& d : done) {
            const bool other = !(d.identity == steps[d.step].identity);
            out.Varint(d.step);
            out.Put<std::uint8_t>((d.caseTemporary >= 0 ? kCaseTemporary : 0) |
                                  (other ? kOtherItem : 0));
            if (d.caseTemporary >= 0)
                out.Put<std::uint8_t>(d.caseTemporary);
            if (other) {
                out.Put<std::uint64_t>(d.identity.device);
                out.Put<std::uint64_t>(d.identity.inode);
            }
        }
    }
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

Journal ReadJournal(const QByteArray& bytes) {
    Journal j;
    if (bytes.startsWith(QByteArrayView(kMagic2, kMagicSize)))
        j.version = 2;
    else if (bytes.startsWith(QByteArrayView(kMagic1, kMagicSize)))
        j.version = 1;
    else {
        j.problem = bytes.isEmpty() ? QStringLiteral("기록이 비어 있습니다.")
                                    : QStringLiteral("변경 기록 파일이 아닙니다.");
        return j;
    }
    bool header = false;
    std::uint64_t planned = 0;
    PlanState plan;
    std::vector<char> isDone, isReverted;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype at = kMagicSize; at < size;) {
        std::uint32_t length = 0;
        if (size - at < 9)
            break;  // torn while appending: the journal ends here
        length = qFromLittleEndian<std::uint32_t>(data + at);
        if (length > kMaxPayload) {
            j.problem = Damaged(at);
            return j;
        }
        const qsizetype end = at + 4 + 1 + qsizetype(length) + 4;
        if (end > size)
            break;  // torn
        const char type = data[at + 4];
        if (qFromLittleEndian<std::uint32_t>(data + end - 4) !=
            Checksum(data + at + 4, length + 1)) {
            if (end == size)
                break;  // the last record, torn in place
            j.problem = Damaged(at);
            return j;
        }
        Cursor c(data + at + 5, length);
        bool ok = true;
        const int n = static_cast<int>(j.steps.size());
        auto index = [&](std::uint32_t step) { return step < std::uint32_t(n); };
        switch (type) {
            case 'H': {
                std::uint32_t version = 0;
                ok = !header && c.Get(&version) && int(version) == j.version &&
                     c.Get(&j.createdMs) && c.Get(&planned) && planned <= std::uint64_t(size) &&
                     c.Left() == 0;
                header = true;
                if (ok)
                    j.steps.reserve(planned);
                break;
            }
            case 'S': {
                std::uint64_t count = 0;
                ok = c.GetCount(j.version, &count);
                ok = ok && header && !j.planComplete && count <= planned - j.steps.size();
                for (std::uint64_t k = 0; ok && k < count; ++k) {
                    RenameStep s;
                    ok = j.version == 1 ? GetStep1(c, &s) : GetStep2(c, plan, &s);
                    if (ok)
                        j.steps.push_back(std::move(s));
                }
                ok = ok && c.Left() == 0;
                break;
            }
            case 'P': {
                std::uint64_t count = 0;
                ok = header && !j.planComplete && c.Get(&count) && count == planned &&
                     j.steps.size() == planned && c.Left() == 0;
                j.planComplete = true;
                isDone.assign(n, 0);
                isReverted.assign(n, 0);
                break;
            }
            case 'D': {
                std::uint64_t count = 0;
                ok = c.GetCount(j.version, &count);
                ok = ok && j.planComplete && !j.ended;
                for (std::uint64_t k = 0; ok && k < count; ++k) {
                    JournalDone d;
                    ok = GetDone(c, j.version, j.steps, &d) && !isDone[d.step] &&
                         j.steps[d.step].from != j.steps[d.step].to;
                    if (ok) {
                        isDone[d.step] = 1;
                        j.done.push_back(d);
                    }
                }
                ok = ok && c.Left() == 0;
                break;
            }
            case 'X':
            case 'R': {
                std::uint32_t count = 0;
                ok = j.planComplete && c.Get(&count) &&
                     (type == 'R' ? j.undoBegan && !j.undoEnded : !j.ended);
                for (std::uint32_t k = 0; ok && k < count; ++k) {
                    std::uint32_t step = 0;
                    ok = c.Get(&step) && index(step);
                    if (!ok)
                        break;
                    if (type == 'X') {
                        j.crossing.push_back(step);
                    } else {
                        ok = isDone[step] && !isReverted[step];
                        isReverted[step] = 1;
                        j.reverted.push_back(step);
                    }
                }
                ok = ok && c.Left() == 0;
                break;
            }
            case 'E': {
                std::uint8_t stopped = 0;
                ok = j.planComplete && !j.ended && c.Get(&stopped) && stopped < 2 && c.Left() == 0;
                j.ended = true;
                j.stopped = stopped;
                break;
            }
            case 'U':
                ok = j.ended && !j.undoBegan && c.Left() == 0;
                j.undoBegan = true;
                break;
            case 'Z':
                ok = j.undoBegan && !j.undoEnded && c.Left() == 0;
                j.undoEnded = true;
                break;
            default:
                ok = false;
        }
        if (!ok) {
            j.problem = Damaged(at);
            return j;
        }
        at = end;
    }
    if (!j.planComplete)
        j.problem = QStringLiteral("기록이 끝까지 쓰이지 않았습니다.");
    return j;
}
