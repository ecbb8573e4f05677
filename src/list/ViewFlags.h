#pragma once

#include <cstdint>

// Bit n (3 to 6) set: optional column n is shown and filled.
inline int TestFlagBit(const std::uint32_t& flags, int n) {
    const std::uint32_t mask = n <= 0 ? 1u : (1u << n);
    return (flags & mask) ? 1 : 0;
}

inline void SetFlagBit(std::uint32_t& flags, int n, int value) {
    const std::uint32_t mask = n <= 0 ? 1u : (1u << n);
    if (value == 1)
        flags |= mask;
    if (value == 0)
        flags &= ~mask;
}
