#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

// The names of one folder, kept as 64-bit hashes in an open-addressing table:
// 16 bytes a name or less, where a set of texts costs a hundred. Two names
// share a hash about once in 10^19 pairs; that would show a row as aiming at
// a name the folder has, a hint only, as applying asks the disk itself.
class NameSet {
  public:
    void Reserve(std::size_t count);
    void Insert(QStringView name);
    bool contains(QStringView name) const;
    std::size_t size() const { return m_count; }

  private:
    static std::uint64_t Key(QStringView name);
    void Place(std::uint64_t key);
    void Grow(std::size_t capacity);

    std::vector<std::uint64_t> m_slots;  // 0: empty; keys are never 0
    std::size_t m_count = 0;
};
