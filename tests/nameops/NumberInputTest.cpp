/*
 * ReadNumber skips leading whitespace, takes one optional sign and then ASCII digits up to the
 * first other character. It clamps to int range and gives 0 when no digit follows.
 */
#include <gtest/gtest.h>

#include "NumberInput.h"
#include "QtPrinters.h"

namespace {
struct NumberCase {
    const char* typed;
    int value;
};

// A space between the sign and the digits, or full-width digits, gives 0.
const NumberCase kCases[] = {
    {"", 0},
    {"   ", 0},
    {"abc", 0},
    {"3rd", 3},
    {"  42", 42},
    {"\t7x", 7},
    {"-0", 0},
    {"+5", 5},
    {"-2", -2},
    {"- 2", 0},
    {"2147483647", 2147483647},
    {"2147483648", 2147483647},
    {"99999999999999999999", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"-99999999999", -2147483647 - 1},
    {"１２", 0},  // full-width digits are not digits here
    {"3 4", 3},
    {"０", 0},
};

TEST(ReadNumber, ReadsAsTheCLibraryDoes) {
    for (const NumberCase& c : kCases)
        EXPECT_EQ(ReadNumber(QString::fromUtf8(c.typed)), c.value) << c.typed;
}

TEST(ReadNumber, HangulIsNoNumber) {
    EXPECT_EQ(ReadNumber(QString::fromUtf8("세")), 0);
}
}  // namespace
