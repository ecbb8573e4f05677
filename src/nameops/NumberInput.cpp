#include "NumberInput.h"

#include <cstdint>
#include <limits>

int ReadNumber(const QString& text, bool* overflow) {
    qsizetype i = 0;
    auto isBlank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit + 1, value * 10 + (text[i].unicode() - u'0'));
    if (overflow)
        *overflow = value > (negative ? kLimit : kLimit - 1);
    if (negative)
        return static_cast<int>(-std::min(value, kLimit));  // -2^31 fits
    return static_cast<int>(std::min(value, kLimit - 1));
}
