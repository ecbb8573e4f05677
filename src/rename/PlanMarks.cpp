#include "PlanMarks.h"

#include <climits>
#include <optional>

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

// Present paths of every row, built only when some target is found taken.
class PresentPaths {
  public:
    explicit PresentPaths(std::span<const PlanMarkRow> rows) : m_rows(rows) {}
    // The first row whose present path is folder + "/" + name, or -1.
    int RowAt(const QString& folder, const QString& name) {
        if (!m_table)
            Build();
        const std::uint64_t h =
            HashOn<false>(HashOn<false>(HashOn<false>(kHashStart, folder), u"/"), name);
        return m_table->Find(h, m_hashes,
                             [&](int row) { return IsPathOf(*m_rows[row].path, folder, name); });
    }

  private:
    void Build() {
        m_table.emplace(m_rows.size());
        m_hashes.resize(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const QString& path = *m_rows[i].path;
            m_hashes[i] = HashOn<false>(kHashStart, path);
            m_table->FindOrAdd(m_hashes[i], int(i), m_hashes,
                               [&](int held) { return *m_rows[held].path == path; });
        }
    }
    std::span<const PlanMarkRow> m_rows;
    std::optional<RowTable> m_table;
    std::vector<std::uint64_t> m_hashes;
};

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
                     std::vector<std::uint8_t>* marks) {
    const size_t n = rows.size();
    marks->assign(n, 0);
    std::vector<std::uint64_t> hashes(n);
    RowTable targets(n);
    PresentPaths present(rows);

    // Rows of one folder mostly follow each other: hash and list it once per run.
    const QString* hashedFolder = nullptr;
    std::uint64_t folderHash = 0;
    const QString* listedFolder = nullptr;
    const QSet<QString>* listed = nullptr;

    for (size_t i = 0; i < n; ++i) {
        const QString& folder = *rows[i].folder;
        const QString& name = *rows[i].name;
        const QString& path = *rows[i].path;
        std::uint8_t& mark = (*marks)[i];
        const QStringView presentName = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
        if (HasDecomposedHangul(name) || HasDecomposedHangul(presentName))
            mark |= kDecomposed;
        const bool changes = !IsPathOf(path, folder, name);
        if (changes) {
            mark |= kChanges;
            if (const Problem problem = NameProblem(folder, name)) {
                mark |= problem;
                continue;  // it fails on its own and aims at no target
            }
        }

        if (!hashedFolder || (hashedFolder != &folder && *hashedFolder != folder)) {
            hashedFolder = &folder;
            folderHash = HashOn<true>(HashOn<true>(kHashStart, folder), u"/");
        }
        hashes[i] = HashOn<true>(folderHash, name);
        const int earlier = targets.FindOrAdd(hashes[i], int(i), hashes, [&](int held) {
            return EqualsIgnoringAsciiCase(name, *rows[held].name) &&
                   EqualsIgnoringAsciiCase(folder, *rows[held].folder);
        });
        if (earlier >= 0) {
            mark = (mark & ~kProblemBits) | SameTarget;
            std::uint8_t& other = (*marks)[earlier];
            other = (other & ~kProblemBits) | SameTarget;
            continue;
        }
        if (!changes)
            continue;

        if (!listedFolder || (listedFolder != &folder && *listedFolder != folder)) {
            listedFolder = &folder;
            listed = disk.NamesIn(folder);
        }
        if (!listed || !listed->contains(name))
            continue;
        // Taken now; free by its turn only if an earlier row moves that item away.
        const int holder = present.RowAt(folder, name);
        const bool movedAway = holder >= 0 && size_t(holder) < i && ((*marks)[holder] & kChanges) &&
                               ProblemOf((*marks)[holder]) == None;
        if (!movedAway)
            mark |= TargetExists;
    }

    PlanSummary summary;
    summary.rows = int(n);
    for (std::uint8_t mark : *marks) {
        summary.changes += (mark & kChanges) != 0;
        summary.problems += ProblemOf(mark) != None;
        summary.hints += (mark & kDecomposed) != 0;
    }
    return summary;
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
