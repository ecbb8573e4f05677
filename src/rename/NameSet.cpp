#include "NameSet.h"

#include <QHash>

std::uint64_t NameSet::Key(QStringView name) {
    return std::uint64_t(qHash(name, 0x9e3779b97f4a7c15ULL)) | 1;
}

void NameSet::Reserve(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count + count / 3 + 1)
        capacity *= 2;
    if (capacity > m_slots.size())
        Grow(capacity);
}

void NameSet::Grow(std::size_t capacity) {
    std::vector<std::uint64_t> old(capacity, 0);
    old.swap(m_slots);
    for (const std::uint64_t key : old)
        if (key)
            Place(key);
}

void NameSet::Place(std::uint64_t key) {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = key & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == key)
            return;
        if (m_slots[i] == 0) {
            m_slots[i] = key;
            return;
        }
    }
}

void NameSet::Insert(QStringView name) {
    // At most three quarters full, so that a probe ends soon.
    if ((m_count + 1) * 4 > m_slots.size() * 3)
        Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
    const std::size_t before = m_slots.size();
    const std::uint64_t key = Key(name);
    const std::size_t mask = before - 1;
    for (std::size_t i = key & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == key)
            return;
        if (m_slots[i] == 0) {
            m_slots[i] = key;
            ++m_count;
            return;
        }
    }
}

bool NameSet::contains(QStringView name) const {
    if (m_slots.empty())
        return false;
    const std::uint64_t key = Key(name);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = key & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == key)
            return true;
        if (m_slots[i] == 0)
            return false;
    }
}
