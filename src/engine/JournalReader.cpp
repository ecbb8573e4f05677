#include <QtEndian>

#include "JournalCoding.h"
#include "JournalFormat.h"
#include "NativePath.h"
#include "PathPieces.h"

using namespace journal;

namespace {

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
    qsizetype Left() const { return m_left; }

  private:
    const char* m_data;
    qsizetype m_left;
};

// What the plan has told so far, for the steps still to come.
struct PlanState {
    std::vector<QByteArray> folders;
    std::uint64_t device = 0;
    std::int64_t seenAt = FileEntry::kNoTime;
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

bool GetStep(Cursor& c, PlanState& state, RenameStep* s) {
    std::uint8_t flags = 0;
    QByteArrayView fromFolder, fromName, toFolder, middle;
    if (!c.Get(&flags) || !GetFolder(c, flags & kSourceFolderNew, state, &fromFolder))
        return false;
    if ((flags & kDeviceGiven) && !c.Get(&state.device))
        return false;
    s->identity.device = state.device;
    s->isFolder = flags & kFolder;
    if (!c.GetVarint(&s->identity.inode) || ((flags & kSeenGiven) && !c.Get(&state.seenAt)) ||
        ((flags & kBirthGiven) && !c.Get(&s->identity.birth)))
        return false;
    s->identity.seenAt = state.seenAt;
    if (!c.GetSized(&fromName) || !JoinPath(fromFolder, fromName, &s->from))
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

// A stamp: i64 modification time, u64 size.
bool GetStamp(Cursor& c, FileIdentity* identity) {
    return c.Get(&identity->modified) && identity->modified != FileEntry::kNoTime &&
           c.Get(&identity->size);
}

bool GetDone(Cursor& c, const std::vector<RenameStep>& steps, JournalDone* d) {
    std::uint8_t flags = 0, attempt = 0;
    if (!c.GetVarint(&d->step, steps.size()) || !c.Get(&flags) || flags >= 32)
        return false;
    if ((flags & kCaseTemporary) && !c.Get(&attempt))
        return false;
    d->caseTemporary = flags & kCaseTemporary ? attempt : -1;
    d->identity = {steps[d->step].identity.device, steps[d->step].identity.inode};
    if ((flags & kOtherItem) && !(c.Get(&d->identity.device) && c.Get(&d->identity.inode)))
        return false;
    d->foreign = flags & kForeignItem;
    if ((flags & kBirthKnown) && !c.Get(&d->identity.birth))
        return false;
    return !(flags & kStampKnown) || GetStamp(c, &d->identity);
}

QString Damaged(qsizetype at) {
    return QStringLiteral("기록이 손상되었습니다 (%1번째 바이트).").arg(at);
}

// Reads the records one by one into a journal, each kind checked to come
// where it may.
class Reader {
  public:
    explicit Reader(Journal& j) : m_j(j) {}

    bool Record(char type, Cursor& c) {
        switch (type) {
            case 'H':
                return Header(c);
            case 'S':
                return Steps(c);
            case 'T':
                return Stamps(c);
            case 'P':
                return PlanEnd(c);
            case 'X':
                return Crossing(c);
            case 'C':
                return Copied(c);
            case 'D':
                return Done(c);
            case 'G':
                return FolderIntent(c);
            case 'F':
                return FolderMade(c);
            case 'E':
                return End(c);
            case 'U':
                return UndoBegins(c);
            case 'R':
                return Reverted(c);
            case 'Z':
                return UndoEnds(c);
            default:
                return false;
        }
    }

  private:
    bool Header(Cursor& c) {
        std::uint32_t version = 0;
        const bool ok = !m_header && c.Get(&version) && version == kJournalVersion &&
                        c.Get(&m_j.createdMs) && c.Get(&m_planned) && c.Left() == 0;
        m_header = true;
        // Each step takes a few bytes of a record: no more can be promised.
        return ok && m_planned <= kMaxPayload;
    }
    bool Steps(Cursor& c) {
        std::uint64_t count = 0;
        if (!c.GetVarint(&count) || !m_header || m_j.planComplete ||
            count > m_planned - m_j.steps.size())
            return false;
        for (std::uint64_t k = 0; k < count; ++k) {
            RenameStep s;
            if (!GetStep(c, m_plan, &s))
                return false;
            m_j.steps.push_back(std::move(s));
        }
        return c.Left() == 0;
    }
    bool Stamps(Cursor& c) {
        std::uint64_t count = 0;
        if (!c.GetVarint(&count) || !m_header || m_j.planComplete)
            return false;
        for (std::uint64_t k = 0; k < count; ++k) {
            std::size_t step = 0;
            if (!c.GetVarint(&step, m_j.steps.size()) || !GetStamp(c, &m_j.steps[step].identity))
                return false;
        }
        return c.Left() == 0;
    }
    bool PlanEnd(Cursor& c) {
        std::uint64_t count = 0;
        const bool ok = m_header && !m_j.planComplete && c.Get(&count) && count == m_planned &&
                        m_j.steps.size() == m_planned && c.Left() == 0;
        m_j.planComplete = true;
        m_isDone.assign(m_j.steps.size(), 0);
        m_isCrossing.assign(m_j.steps.size(), 0);
        m_isReverted.assign(m_j.steps.size(), 0);
        return ok;
    }
    // u32 count, then that many step numbers.
    bool StepList(Cursor& c, std::vector<int>* steps) {
        std::uint32_t count = 0;
        if (!c.Get(&count))
            return false;
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint32_t step = 0;
            if (!c.Get(&step) || step >= m_j.steps.size())
                return false;
            steps->push_back(int(step));
        }
        return c.Left() == 0;
    }
    bool Crossing(Cursor& c) {
        std::vector<int> steps;
        if (!m_j.planComplete || m_j.ended || !StepList(c, &steps))
            return false;
        for (int s : steps)
            m_isCrossing[s] = 1;
        m_j.crossing.insert(m_j.crossing.end(), steps.begin(), steps.end());
        return true;
    }
    bool Copied(Cursor& c) {
        JournalDone copy;
        if (!m_j.planComplete || m_j.ended || !c.GetVarint(&copy.step, m_j.steps.size()) ||
            !m_isCrossing[copy.step] || !c.Get(&copy.identity.device) ||
            !c.Get(&copy.identity.inode) || !c.Get(&copy.identity.birth) ||
            (c.Left() != 0 && !GetStamp(c, &copy.identity)) || c.Left() != 0)
            return false;
        m_j.copies.push_back(copy);
        return true;
    }
    bool Done(Cursor& c) {
        std::uint64_t count = 0;
        if (!c.GetVarint(&count) || !m_j.planComplete || m_j.ended)
            return false;
        for (std::uint64_t k = 0; k < count; ++k) {
            JournalDone d;
            if (!GetDone(c, m_j.steps, &d) || m_isDone[d.step] ||
                m_j.steps[d.step].from == m_j.steps[d.step].to)
                return false;
            m_isDone[d.step] = 1;
            m_j.done.push_back(d);
        }
        return c.Left() == 0;
    }
    // A folder's whole path.
    static bool GetFolderPath(Cursor& c, QString* path) {
        QByteArrayView bytes;
        if (!c.GetSized(&bytes) || bytes.endsWith('/'))
            return false;
        *path = DecodeNativePath(bytes.toByteArray());
        return IsWholePath(*path);
    }
    bool FolderIntent(Cursor& c) {
        JournalFolder folder;
        QByteArrayView name;
        if (!m_j.planComplete || m_j.ended || !c.GetVarint(&folder.step, m_j.steps.size()) ||
            !GetFolderPath(c, &folder.path) || !c.GetSized(&name) || name.isEmpty() ||
            name.contains('/') || name == "." || name == ".." || c.Left() != 0)
            return false;
        // Made beside the folder it is to be.
        folder.temporary = folder.path.left(folder.path.lastIndexOf(u'/') + 1) +
                           DecodeNativePath(name.toByteArray());
        m_j.madeFolders.push_back(std::move(folder));
        return true;
    }
    bool FolderMade(Cursor& c) {
        JournalFolder folder;
        if (!m_j.planComplete || m_j.ended || !c.GetVarint(&folder.step, m_j.steps.size()) ||
            !GetFolderPath(c, &folder.path) || !c.Get(&folder.identity.device) ||
            !c.Get(&folder.identity.inode) || !c.Get(&folder.identity.birth) || c.Left() != 0)
            return false;
        // The folder its 'G' announced, now made.
        if (!m_j.madeFolders.empty()) {
            JournalFolder& intent = m_j.madeFolders.back();
            if (!intent.temporary.isEmpty() && !intent.identity.IsKnown() &&
                intent.step == folder.step && intent.path == folder.path) {
                intent.identity = folder.identity;
                return true;
            }
        }
        m_j.madeFolders.push_back(std::move(folder));
        return true;
    }
    bool End(Cursor& c) {
        std::uint8_t stopped = 0;
        const bool ok =
            m_j.planComplete && !m_j.ended && c.Get(&stopped) && stopped < 2 && c.Left() == 0;
        m_j.ended = true;
        m_j.stopped = stopped;
        return ok;
    }
    bool UndoBegins(Cursor& c) {
        const bool ok = m_j.ended && !m_j.undoBegan && c.Left() == 0;
        m_j.undoBegan = true;
        return ok;
    }
    bool Reverted(Cursor& c) {
        std::vector<int> steps;
        if (!m_j.undoBegan || m_j.undoEnded || !StepList(c, &steps))
            return false;
        for (int s : steps) {
            if (!m_isDone[s] || m_isReverted[s])
                return false;
            m_isReverted[s] = 1;
            m_j.reverted.push_back(s);
        }
        return true;
    }
    bool UndoEnds(Cursor& c) {
        const bool ok = m_j.undoBegan && !m_j.undoEnded && c.Left() == 0;
        m_j.undoEnded = true;
        return ok;
    }

    Journal& m_j;
    bool m_header = false;
    std::uint64_t m_planned = 0;
    PlanState m_plan;
    std::vector<char> m_isDone, m_isCrossing, m_isReverted;
};

}  // namespace

Journal ReadJournal(const QByteArray& bytes) {
    Journal j;
    if (!bytes.startsWith(QByteArrayView(kMagic, kMagicSize))) {
        j.problem = bytes.isEmpty() ? QStringLiteral("기록이 비어 있습니다.")
                                    : QStringLiteral("변경 기록 파일이 아닙니다.");
        return j;
    }
    Reader reader(j);
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype at = kMagicSize;
    while (size - at >= kRecordFrame) {
        const std::uint32_t length = qFromLittleEndian<std::uint32_t>(data + at);
        if (length > kMaxPayload) {
            j.problem = Damaged(at);
            return j;
        }
        const qsizetype end = at + kRecordFrame + qsizetype(length);
        if (end > size)
            break;  // torn while appending: the journal ends here
        if (qFromLittleEndian<std::uint32_t>(data + end - 4) !=
            Checksum(data + at + 4, length + 1)) {
            if (end == size)
                break;  // the last record, torn in place
            j.problem = Damaged(at);
            return j;
        }
        Cursor c(data + at + 5, length);
        if (!reader.Record(data[at + 4], c)) {
            j.problem = Damaged(at);
            return j;
        }
        at = end;
    }
    j.wholeBytes = at;
    if (!j.planComplete)
        j.problem = QStringLiteral("기록이 끝까지 쓰이지 않았습니다.");
    return j;
}
