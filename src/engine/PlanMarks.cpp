#include "PlanMarks.h"

#include <algorithm>
#include <climits>

#include "FoldedHash.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "WindowsNames.h"

using namespace PlanMark;

namespace {

constexpr qsizetype kMaxNameBytes = 255;
constexpr qsizetype kMaxPathBytes = PATH_MAX - 1;  // the system counts the closing NUL
// A UTF-16 unit never takes more than three bytes, so shorter texts need no count.
constexpr qsizetype kMostBytesPerUnit = 3;

bool IsHangulJamo(QChar c) {
    return c.unicode() >= 0x1100 && c.unicode() <= 0x11FF;
}

// path == folder + "/" + name, without joining them. The name is compared
// first: a renamed row differs there, and the folder is the longer text.
bool IsPathOf(const QString& path, const QString& folder, const QString& name) {
    return path.size() == folder.size() + 1 + name.size() && path[folder.size()] == u'/' &&
           QStringView(path).right(name.size()) == name &&
           QStringView(path).left(folder.size()) == folder;
}

// path == folder + "/" + name as the disk compares names (SameOnDisk).
bool IsPathOnDiskOf(const QString& path, const QString& folder, const QString& name) {
    if (!WindowsNames::InForce())
        return IsPathOf(path, folder, name);
    return path.size() == folder.size() + 1 + name.size() && path[folder.size()] == u'/' &&
           SameOnDisk(QStringView(path).right(name.size()), name) &&
           SameOnDisk(QStringView(path).left(folder.size()), folder);
}

Problem WindowsProblem(QStringView name) {
    switch (WindowsNames::RefusalOf(name)) {
        case WindowsNames::Refusal::None:
            return None;
        case WindowsNames::Refusal::DeviceName:
            return WindowsDevice;
        case WindowsNames::Refusal::TrailingDotOrSpace:
            return WindowsTrailing;
        case WindowsNames::Refusal::Character:
            return WindowsCharacter;
    }
    return None;
}

// The folders the engine makes for a row (a template's "/": the planned
// folder below the item's own) are new names too; Windows refuses them alike.
Problem MadeFoldersProblem(const QString& folder, const QString& path) {
    const QStringView present =
        QStringView(path).left(std::max<qsizetype>(LastSeparatorAt(path), 0));
    if (folder.size() <= present.size() || folder[present.size()] != u'/' ||
        !folder.startsWith(present))
        return None;
    for (const QStringView part : QStringView(folder).mid(present.size() + 1).split(u'/'))
        if (const Problem problem = WindowsProblem(part); problem != None)
            return problem;
    return None;
}

Problem NameProblem(const QString& folder, const QString& name, const QString& path,
                    bool slashOrNul) {
    if (name.isEmpty())
        return EmptyName;
    if (slashOrNul || name == u"." || name == u"..")
        return BadName;
    if (WindowsNames::InForce()) {
        if (const Problem problem = WindowsProblem(name); problem != None)
            return problem;
        if (const Problem problem = MadeFoldersProblem(folder, path); problem != None)
            return problem;
    }
    if (name.size() * kMostBytesPerUnit > kMaxNameBytes && NativeLength(name) > kMaxNameBytes)
        return NameTooLong;
    if ((folder.size() + 1 + name.size()) * kMostBytesPerUnit > kMaxPathBytes &&
        NativeLength(folder) + 1 + NativeLength(name) > kMaxPathBytes)
        return PathTooLong;
    return None;
}

// A folder's hash and a name's made into one for the path folder + "/" + name;
// the bits are mixed well enough for a table that takes the low ones.
std::uint64_t PathHash(std::uint64_t folder, std::uint64_t name) {
    return FoldedHash::Mix(folder * 0x9E3779B97F4A7C15ULL ^ name);
}

// What one walk over a planned name finds.
struct NameScan {
    std::uint64_t hash = FoldedHash::kStart;  // FoldedNameHash
    bool jamo = false;                        // Hangul jamo, U+1100..U+11FF
    bool slashOrNul = false;
};

NameScan ScanName(QStringView name) {
    NameScan scan;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        scan.jamo |= char16_t(u - 0x1100) <= 0xFF;
        scan.slashOrNul |= u == u'/' || u == 0;
        scan.hash = FoldedHash::AddUnit(scan.hash, u);
    }
    return scan;
}

bool HasJamo(QStringView text) {
    bool jamo = false;
    for (QChar c : text)
        jamo |= char16_t(c.unicode() - 0x1100) <= 0xFF;
    return jamo;
}

// The hash of a row's present path, made as a target's is, so that a target
// finds the row that now bears its name. A row that stays put (and whose
// name holds no '/', which would split the path elsewhere) has its target's;
// one in its planned folder reuses that folder's hash.
std::uint64_t PresentPathHash(const PlanMarkRow& row, std::uint64_t folderHash,
                              std::uint64_t targetHash, bool staysPut) {
    if (staysPut)
        return targetHash;
    const QString& path = *row.path;
    const qsizetype cut = LastSeparatorAt(path);
    const QStringView presentFolder = QStringView(path).left(std::max<qsizetype>(cut, 0));
    return PathHash(presentFolder == *row.folder ? folderHash : FoldedNameHash(presentFolder),
                    FoldedNameHash(QStringView(path).mid(cut + 1)));
}

// The hash of each folder, worked out once per run of rows sharing it.
class FolderHashes {
  public:
    std::uint64_t Of(const QString& folder) {
        if (!m_folder || (m_folder != &folder && *m_folder != folder)) {
            m_folder = &folder;
            m_hash = FoldedNameHash(folder);
        }
        return m_hash;
    }

  private:
    const QString* m_folder = nullptr;
    std::uint64_t m_hash = 0;
};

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
    int FindOrAdd(std::uint64_t hash, int row, const std::vector<std::uint64_t>& hashes,
                  Equal equal) {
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

    // 1. Each row alone, its planned name walked once: what it is, the hash
    // of its target (A-Z folded), and whether the disk already has the
    // target. The disk is asked once per run of rows sharing a folder.
    // Once a target is taken, step 3 needs the present paths hashed too;
    // from there on that happens here, while the row is at hand.
    std::vector<std::uint64_t> hashes(n), presentHashes;
    std::vector<int> taken;
    FolderHashes folders;
    const QString* listedFolder = nullptr;
    const NameSet* listed = nullptr;
    for (size_t i = 0; i < n; ++i) {
        every(i);
        const QString& folder = *rows[i].folder;
        const QString& name = *rows[i].name;
        const QString& path = *rows[i].path;
        std::uint8_t& mark = (*marks)[i];
        const NameScan scan = ScanName(name);
        const std::uint64_t folderHash = folders.Of(folder);
        hashes[i] = PathHash(folderHash, scan.hash);
        const bool staysPut = IsPathOf(path, folder, name);
        if (scan.jamo && HasDecomposedHangul(name))
            mark |= kDecomposed;
        if (!staysPut) {
            const QStringView presentName = QStringView(path).mid(LastSeparatorAt(path) + 1);
            if (HasJamo(presentName) && HasDecomposedHangul(presentName))
                mark |= kDecomposed;
            mark |= kChanges;
            // Such a row aims at no target.
            mark |= NameProblem(folder, name, path, scan.slashOrNul);
        }
        // Where the disk ignores case, a change of case alone finds the item's
        // own name there, which it frees by moving.
        const bool caseOnly =
            !staysPut && WindowsNames::InForce() && IsPathOnDiskOf(path, folder, name);
        if (!staysPut && !caseOnly && ProblemOf(mark) == None) {
            if (!listedFolder || (listedFolder != &folder && *listedFolder != folder)) {
                listedFolder = &folder;
                listed = disk.NamesIn(folder);
            }
            if (listed && listed->Contains(scan.hash, name)) {
                if (taken.empty())
                    presentHashes.resize(n);
                taken.push_back(int(i));
            }
        }
        if (!taken.empty())
            presentHashes[i] =
                PresentPathHash(rows[i], folderHash, hashes[i], staysPut && !scan.slashOrNul);
    }
    // The rows before the first taken one, hashed now that it is needed.
    if (!taken.empty()) {
        FolderHashes again;
        for (size_t i = 0; i < size_t(taken.front()); ++i) {
            every(i);
            const bool staysPut = !((*marks)[i] & kChanges) && !rows[i].name->contains(u'/');
            presentHashes[i] =
                PresentPathHash(rows[i], again.Of(*rows[i].folder), hashes[i], staysPut);
        }
    }

    // 2. Rows aiming at one target, both marked. The table is far larger than
    // the caches, so each slot is fetched some rows ahead of its use.
    RowTable targets(n);
    for (size_t i = 0; i < n; ++i) {
        every(i);
        if (problemOf(i) != None)
            continue;
        const QString& folder = *rows[i].folder;
        const QString& name = *rows[i].name;
        const int earlier = targets.FindOrAdd(hashes[i], int(i), hashes, [&](int held) {
            return FoldedHash::SameFolded(name, *rows[held].name) &&
                   FoldedHash::SameFolded(folder, *rows[held].folder);
        });
        if (earlier >= 0) {
            setProblem(i, SameTarget);
            setProblem(size_t(earlier), SameTarget);
        }
    }
    if (taken.empty())
        return Summarize(*marks);
    const int targetsTaken = int(taken.size());

    // 3. A taken target is free by its turn only if an earlier row, itself
    // sound, moves the item there away. Rows in order: present paths join the
    // table as the rows go by, so a lookup sees only earlier rows, and their
    // verdicts stand.
    RowTable present(n);
    size_t next = 0;                              // the next taken row
    const size_t end = size_t(taken.back()) + 1;  // no lookups past the last
    for (size_t i = 0; i < end; ++i) {
        every(i);
        if (next < taken.size() && size_t(taken[next]) == i) {
            ++next;
            if (problemOf(i) == None) {  // not aiming where another row aims
                const QString& folder = *rows[i].folder;
                const QString& name = *rows[i].name;
                const int holder = present.Find(hashes[i], presentHashes, [&](int row) {
                    return IsPathOnDiskOf(*rows[row].path, folder, name);
                });
                const bool movedAway =
                    holder >= 0 && ((*marks)[holder] & kChanges) && problemOf(holder) == None;
                if (!movedAway)
                    setProblem(i, TargetExists);
            }
        }
        const QString& path = *rows[i].path;
        present.FindOrAdd(presentHashes[i], int(i), presentHashes,
                          [&](int held) { return *rows[held].path == path; });
    }
    PlanSummary summary = Summarize(*marks);
    summary.targetsTaken = targetsTaken;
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
            reason =
                WindowsNames::InForce()
                    ? QStringLiteral("다른 항목과 바꿀 이름이 같습니다. (대소문자 구별 없음)")
                    : QStringLiteral("다른 항목과 바꿀 이름이 같습니다. (영문 대소문자 구별 없음)");
            break;
        case TargetExists:
            reason = QStringLiteral("같은 이름의 파일이나 폴더가 이미 있습니다.");
            break;
        case WindowsDevice:
            reason = QStringLiteral(
                "Windows에서 쓸 수 없는 이름입니다. (CON, PRN, AUX, NUL, COM1~9, LPT1~9)");
            break;
        case WindowsTrailing:
            reason = QStringLiteral("이름 끝에 점이나 공백이 있으면 Windows에서 쓸 수 없습니다.");
            break;
        case WindowsCharacter:
            reason = QStringLiteral(
                "이름에 Windows에서 쓸 수 없는 문자가 있습니다. (< > : \" / \\ | ? * 와 제어 "
                "문자)");
            break;
    }
    if (mark & kDecomposed) {
        if (!reason.isEmpty())
            reason += u'\n';
        reason +=
            QStringLiteral("한글 자모가 풀어져 있습니다. '한글 자모 합치기'로 합칠 수 있습니다.");
    }
    if (mark & kLacksInfo) {
        if (!reason.isEmpty())
            reason += u'\n';
        reason += QStringLiteral("정보 없음: 파일에 템플릿의 항목이 없습니다.");
    }
    return reason;
}
