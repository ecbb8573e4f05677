#include "JournalFormat.h"

#include <zlib.h>
#include <QtEndian>

#include "NativePath.h"

namespace {

constexpr char kMagic[] = "MVXJRNL1";
constexpr qsizetype kMagicSize = 8;
constexpr std::uint32_t kVersion = 1;
// No path is longer; no record is bigger (steps come in records of a few thousand).
constexpr std::uint32_t kMaxPath = 1 << 16;
constexpr std::uint32_t kMaxPayload = 1 << 28;
constexpr int kStepsPerRecord = 4096;

enum StepFlags : std::uint8_t { kFolder = 1, kUnchanged = 2 };

template <typename T>
void Put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void PutPath(QByteArray& out, const QString& path) {
    const QByteArray bytes = EncodeNativePath(path);
    Put<std::uint32_t>(out, bytes.size());
    out.append(bytes);
}

std::uint32_t Checksum(const char* data, qsizetype size) {
    return ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data),
                   static_cast<uInt>(size));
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
    bool GetPath(QString* path) {
        std::uint32_t size = 0;
        if (!Get(&size) || size == 0 || size > kMaxPath || m_left < qsizetype(size))
            return false;
        *path = DecodeNativePath(QByteArrayView(m_data, size));
        m_data += size;
        m_left -= size;
        return true;
    }
    qsizetype Left() const { return m_left; }

  private:
    const char* m_data;
    qsizetype m_left;
};

QString Damaged(qsizetype at) {
    return QStringLiteral("기록이 손상되었습니다 (%1번째 바이트).").arg(at);
}

}  // namespace

QByteArray JournalRecord(char type, const QByteArray& payload) {
    QByteArray record;
    record.reserve(payload.size() + 9);
    Put<std::uint32_t>(record, payload.size());
    record.append(type);
    record.append(payload);
    Put<std::uint32_t>(record, Checksum(record.constData() + 4, payload.size() + 1));
    return record;
}

QByteArray JournalPlan(const std::vector<RenameStep>& steps, std::int64_t createdMs) {
    QByteArray out(kMagic, kMagicSize);
    QByteArray header;
    Put<std::uint32_t>(header, kVersion);
    Put<std::int64_t>(header, createdMs);
    Put<std::uint64_t>(header, steps.size());
    out += JournalRecord('H', header);
    QByteArray chunk;
    for (size_t first = 0; first < steps.size(); first += kStepsPerRecord) {
        const size_t last = std::min(steps.size(), first + kStepsPerRecord);
        chunk.clear();
        Put<std::uint32_t>(chunk, last - first);
        for (size_t i = first; i < last; ++i) {
            const RenameStep& s = steps[i];
            const bool unchanged = s.from == s.to;
            Put<std::uint8_t>(chunk, (s.isFolder ? kFolder : 0) | (unchanged ? kUnchanged : 0));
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

QByteArray JournalDoneRecord(const std::vector<JournalDone>& done) {
    QByteArray payload;
    payload.reserve(4 + done.size() * 22);
    Put<std::uint32_t>(payload, done.size());
    for (const JournalDone& d : done) {
        Put<std::uint32_t>(payload, d.step);
        Put<std::uint8_t>(payload, d.caseTemporary >= 0 ? 1 : 0);
        Put<std::uint8_t>(payload, d.caseTemporary >= 0 ? d.caseTemporary : 0);
        Put<std::uint64_t>(payload, d.identity.device);
        Put<std::uint64_t>(payload, d.identity.inode);
    }
    return JournalRecord('D', payload);
}

QByteArray JournalStepsRecord(char type, const std::vector<int>& steps) {
    QByteArray payload;
    if (type == 'X' || type == 'R') {
        Put<std::uint32_t>(payload, steps.size());
        for (int s : steps)
            Put<std::uint32_t>(payload, s);
    }
    return JournalRecord(type, payload);
}

QByteArray JournalEndRecord(bool stopped) {
    return JournalRecord('E', QByteArray(1, stopped ? 1 : 0));
}

Journal ReadJournal(const QByteArray& bytes) {
    Journal j;
    if (bytes.size() < kMagicSize || !bytes.startsWith(QByteArrayView(kMagic, kMagicSize))) {
        j.problem = bytes.isEmpty() ? QStringLiteral("기록이 비어 있습니다.")
                                    : QStringLiteral("변경 기록 파일이 아닙니다.");
        return j;
    }
    bool header = false;
    std::uint64_t planned = 0;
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
                ok = !header && c.Get(&version) && version == kVersion && c.Get(&j.createdMs) &&
                     c.Get(&planned) && planned <= std::uint64_t(size) && c.Left() == 0;
                header = true;
                if (ok)
                    j.steps.reserve(planned);
                break;
            }
            case 'S': {
                std::uint32_t count = 0;
                ok =
                    header && !j.planComplete && c.Get(&count) && j.steps.size() + count <= planned;
                for (std::uint32_t k = 0; ok && k < count; ++k) {
                    RenameStep s;
                    std::uint8_t flags = 0;
                    ok = c.Get(&flags) && flags < 4 && c.Get(&s.identity.device) &&
                         c.Get(&s.identity.inode) && c.GetPath(&s.from);
                    s.isFolder = flags & kFolder;
                    if (ok && (flags & kUnchanged))
                        s.to = s.from;
                    else if (ok)
                        ok = c.GetPath(&s.to) && s.to != s.from;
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
            case 'X':
            case 'D':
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
                    } else if (type == 'R') {
                        ok = isDone[step] && !isReverted[step];
                        isReverted[step] = 1;
                        j.reverted.push_back(step);
                    } else {
                        JournalDone d;
                        d.step = step;
                        std::uint8_t flags = 0, attempt = 0;
                        ok = c.Get(&flags) && flags < 2 && c.Get(&attempt) &&
                             c.Get(&d.identity.device) && c.Get(&d.identity.inode) &&
                             !isDone[step] && j.steps[step].from != j.steps[step].to;
                        d.caseTemporary = flags ? attempt : -1;
                        isDone[step] = 1;
                        j.done.push_back(d);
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
