#include "PlanMarks.h"

#include <climits>

#include <QHashFunctions>

#include "AsciiCase.h"
#include "NativePath.h"

using namespace PlanMark;

namespace {

constexpr qsizetype kMaxNameBytes = 255;
constexpr qsizetype kMaxPathBytes = PATH_MAX - 1;  // the system counts the closing NUL
// A UTF-16 unit never takes more than three bytes, so shorter texts need no count.
constexpr qsizetype kMostBytesPerUnit = 3;

bool IsHangulJamo(QChar c) {
    return c.unicode() >= 0x1100 && c.unicode() <= 0x11FF;
}

// path == folder + "/" + name, without joining them.
bool IsPathOf(const QString& path, const QString& folder, const QString& name) {
    return path.size() == folder.size() + 1 + name.size() && path[folder.size()] == u'/' &&
           QStringView(path).left(folder.size()) == folder &&
           QStringView(path).right(name.size()) == name;
}

Problem NameProblem(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return EmptyName;
    if (name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return BadName;
    if (name.size() * kMostBytesPerUnit > kMaxNameBytes && NativeLength(name) > kMaxNameBytes)
        return NameTooLong;
    if ((folder.size() + 1 + name.size()) * kMostBytesPerUnit > kMaxPathBytes &&
        NativeLength(folder) + 1 + NativeLength(name) > kMaxPathBytes)
        return PathTooLong;
    return None;
}

// FNV-1a over the units of a text, continuing from `h`; `fold` folds A-Z.
template <bool fold>
std::uint64_t HashOn(std::uint64_t h, QStringView text) {
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (fold && u >= u'A' && u <= u'Z')
            u += 32;
        h = (h ^ u) * 1099511628211ULL;
    }
    return h;
}
constexpr std::uint64_t kHashStart = 14695981039346656037ULL;
// How many rows ahead a hash table slot is fetched into the cache.
constexpr size_t kAhead = 8;

// Rows by a 64-bit hash, open addressing; the caller decides what equal means.
class RowTable {
  public:
    explicit RowTable(size_t rows) {
        size_t capacity = 16;
        while (capacity < rows * 2)
            capacity *= 2;
        m_slots.assign(capacity, -1);
        m_mask = capacity - 1;
    }
    // The first row already held that `equal` accepts, or -1 after adding `row`.
    template <typename Equal>
    int FindOrAdd(std::uint64_t hash, int row, std::vector<std::uint64_t>& hashes, Equal equal) {
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const int held = m_slots[at];
            if (held < 0) {
                m_slots[at] = row;
                return -1;
            }
            if (hashes[held] == hash && equal(held))
                return held;
        }
    }
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }
    template <typename Equal>
    int Find(std::uint64_t hash, const std::vector<std::uint64_t>& hashes, Equal equal) const {
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const int held = m_slots[at];
            if (held < 0)
                return -1;
            if (hashes[held] == hash && equal(held))
                return held;
        }
    }

  private:
    std::vector<int> m_slots;
    size_t m_mask;
};

// Present paths of every row, exactly as they are.
class PresentPaths {
  public:
    explicit PresentPaths(std::span<const PlanMarkRow> rows)
        : m_rows(rows), m_table(rows.size()), m_hashes(rows.size()) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const QStringView path = *rows[i].path;
            const qsizetype cut = path.lastIndexOf(u'/');
            m_hashes[i] = cut < 0 ? HashOf({}, path) : HashOf(path.left(cut), path.mid(cut + 1));
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i + kAhead < rows.size())
                m_table.Prefetch(m_hashes[i + kAhead]);
            const QString& path = *rows[i].path;
            m_table.FindOrAdd(m_hashes[i], int(i), m_hashes,
                              [&](int held) { return *m_rows[held].path == path; });
        }
    }
    // The hash of the present path folder + "/" + name, from its two pieces.
    static std::uint64_t HashOf(QStringView folder, QStringView name) {
        return qHash(folder) * 0x9E3779B97F4A7C15ULL ^ qHash(name);
    }
    void Prefetch(std::uint64_t hash) const { m_table.Prefetch(hash); }
    // The first row whose present path is folder + "/" + name, or -1.
    int RowAt(std::uint64_t hash, const QString& folder, const QString& name) const {
        return m_table.Find(hash, m_hashes,
                            [&](int row) { return IsPathOf(*m_rows[row].path, folder, name); });
    }

  private:
    std::span<const PlanMarkRow> m_rows;
    RowTable m_table;
    std::vector<std::uint64_t> m_hashes;
};

PlanSummary Summarize(const std::vector<std::uint8_t>& marks) {
    PlanSummary summary;
    summary.rows = int(marks.size());
    for (std::uint8_t mark : marks) {
        summary.changes += (mark & kChanges) != 0;
        summary.problems += ProblemOf(mark) != None;
        summary.hints += (mark & kDecomposed) != 0;
    }
    return summary;
}

}  // namespace

bool HasDecomposedHangul(QStringView text) {
    qsizetype jamo = 0;
    for (QChar c : text)
        jamo += IsHangulJamo(c);
    if (jamo == 0)
        return false;
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    qsizetype left = 0;
    for (QChar c : composed)
        left += IsHangulJamo(c);
    return left < jamo;
}

PlanSummary MarkPlan(std::span<const PlanMarkRow> rows, FolderNames& disk,
                     std::vector<std::uint8_t>* marks, const std::function<void()>& tick) {
    const size_t n = rows.size();
    auto every = [&](size_t i) {
        if (tick && (i & 4095) == 0)
            tick();
    };
    marks->assign(n, 0);
    auto problemOf = [&](size_t i) { return ProblemOf((*marks)[i]); };
    auto setProblem = [&](size_t i, Problem problem) {
        (*marks)[i] = ((*marks)[i] & ~kProblemBits) | problem;
    };

    // 1. Each row alone: what it is, and the hash of its target, A-Z folded.
    // Rows of one folder mostly follow each other: the folder is hashed once per run.
    std::vector<std::uint64_t> hashes(n);
    const QString* hashedFolder = nullptr;
    std::uint64_t folderHash = 0;
    for (size_t i = 0; i < n; ++i) {
        every(i);
        const QString& folder = *rows[i].folder;
        const QString& name = *rows[i].name;
        const QString& path = *rows[i].path;
        std::uint8_t& mark = (*marks)[i];
        const QStringView presentName = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
        if (HasDecomposedHangul(name) || HasDecomposedHangul(presentName))
            mark |= kDecomposed;
        if (!IsPathOf(path, folder, name)) {
            mark |= kChanges;
            mark |= NameProblem(folder, name);  // such a row aims at no target
        }
        if (!hashedFolder || (hashedFolder != &folder && *hashedFolder != folder)) {
            hashedFolder = &folder;
            folderHash = HashOn<true>(HashOn<true>(kHashStart, folder), u"/");
        }
        hashes[i] = HashOn<true>(folderHash, name);
    }

    // 2. Rows aiming at one target, both marked. The table is far larger than
    // the caches, so each slot is fetched some rows ahead of its use.
    RowTable targets(n);
    for (size_t i = 0; i < n; ++i) {
        every(i);
        if (i + kAhead < n)
            targets.Prefetch(hashes[i + kAhead]);
        if (problemOf(i) != None)
            continue;
        const QString& folder = *rows[i].folder;
        const QString& name = *rows[i].name;
        const int earlier = targets.FindOrAdd(hashes[i], int(i), hashes, [&](int held) {
            return EqualsIgnoringAsciiCase(name, *rows[held].name) &&
                   EqualsIgnoringAsciiCase(folder, *rows[held].folder);
        });
        if (earlier >= 0) {
            setProblem(i, SameTarget);
            setProblem(size_t(earlier), SameTarget);
        }
    }

    // 3. Targets the disk already has, one listing per run of a folder.
    std::vector<int> taken;
    const QString* listedFolder = nullptr;
    const NameSet* listed = nullptr;
    for (size_t i = 0; i < n; ++i) {
        every(i);
        if (!((*marks)[i] & kChanges) || problemOf(i) != None)
            continue;
        const QString& folder = *rows[i].folder;
        if (!listedFolder || (listedFolder != &folder && *listedFolder != folder)) {
            listedFolder = &folder;
            listed = disk.NamesIn(folder);
        }
        if (listed && listed->contains(*rows[i].name))
            taken.push_back(int(i));
    }
    if (taken.empty())
        return Summarize(*marks);

    // 4. A taken target is free by its turn only if an earlier row, itself
    // sound, moves the item there away. Rows in order, so earlier verdicts stand.
    PresentPaths present(rows);
    std::vector<std::uint64_t> takenHashes(taken.size());
    for (size_t k = 0; k < taken.size(); ++k)
        takenHashes[k] = present.HashOf(*rows[taken[k]].folder, *rows[taken[k]].name);
    for (size_t k = 0; k < taken.size(); ++k) {
        every(k);
        if (k + kAhead < taken.size())
            present.Prefetch(takenHashes[k + kAhead]);
        const size_t i = size_t(taken[k]);
        const int holder = present.RowAt(takenHashes[k], *rows[i].folder, *rows[i].name);
        const bool movedAway = holder >= 0 && size_t(holder) < i && ((*marks)[holder] & kChanges) &&
                               problemOf(holder) == None;
        if (!movedAway)
            setProblem(i, TargetExists);
    }
    return Summarize(*marks);
}

QString PlanMarkReason(std::uint8_t mark) {
    QString reason;
    switch (ProblemOf(mark)) {
        case None:
            break;
        case EmptyName:
            reason = QStringLiteral("바꿀 이름이 비어 있습니다.");
            break;
        case BadName:
            reason = QStringLiteral("이름에 '/'나 NUL 문자가 있거나, 이름이 '.' 또는 '..'입니다.");
            break;
        case NameTooLong:
            reason = QStringLiteral("이름이 너무 깁니다. (255바이트까지 쓸 수 있습니다)");
            break;
        case PathTooLong:
            reason = QStringLiteral("전체 경로가 너무 깁니다.");
            break;
        case SameTarget:
            reason = QStringLiteral("다른 항목과 바꿀 이름이 같습니다. (영문 대소문자 구별 없음)");
            break;
        case TargetExists:
            reason = QStringLiteral("같은 이름의 파일이나 폴더가 이미 있습니다.");
            break;
    }
    if (mark & kDecomposed) {
        if (!reason.isEmpty())
            reason += u'\n';
        reason +=
            QStringLiteral("한글 자모가 풀어져 있습니다. '한글 자모 합치기'로 합칠 수 있습니다.");
    }
    return reason;
}
