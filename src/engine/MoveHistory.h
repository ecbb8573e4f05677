#pragma once

#include <QString>
#include <QStringView>
#include <unordered_map>
#include <vector>

// The moves made in one pass, in the order they were made, so that any path
// known at some moment can be brought up to date: what stood below a folder
// that moved afterwards now stands below the folder's new path. Lookups go
// through a hash of the moved paths, one per ancestor of the path asked
// about, so a pass over a million paths with many folder moves stays linear
// in the total path length.
class MoveHistory {
  public:
    // `from` moved to `to` at moment `when`; moments only grow.
    void Record(const QString& from, const QString& to, int when);
    bool IsEmpty() const { return m_moves.empty(); }

    // Where the item that was at `path` just after moment `since` is now,
    // following every later move of a folder above it (and of the path
    // itself when `includeSelf`).
    QString Follow(const QString& path, int since, bool includeSelf = false) const;

  private:
    struct Move {
        int when;
        QString to;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept;
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    // Moves of one path, oldest first (a path freed by a move can be taken
    // and moved again).
    std::unordered_map<QString, std::vector<Move>, Hash, Equal> m_moves;
};
