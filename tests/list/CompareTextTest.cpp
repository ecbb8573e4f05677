#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "CompareText.h"

namespace {
TEST(CompareText, IgnoresLetterCase) {
    EXPECT_EQ(CompareText("b.txt", "C.txt"), -1);
    EXPECT_EQ(CompareText("C.txt", "b.txt"), +1);
    EXPECT_EQ(CompareText("Readme.TXT", "readme.txt"), 0);
}

TEST(CompareText, HyphenAndApostropheCountOnlyAsTheLastDifference) {
    // Word sort: co-op sits next to coop, not among the "co-" names.
    EXPECT_NE(CompareText("co-op", "coop"), 0);
    EXPECT_EQ(CompareText("co-op", "coopa"), -1);
    EXPECT_EQ(CompareText("co-op", "cooo"), +1);
    EXPECT_EQ(CompareText("coop", "co-opa"), -1);
    EXPECT_EQ(CompareText("co-z", "coa"), +1);  // a plain comparison would put "co-" first
    EXPECT_NE(CompareText("it's", "its"), 0);
    EXPECT_EQ(CompareText("it's", "itsa"), -1);
}

TEST(CompareText, OrdersHangulByTheAlphabet) {
    EXPECT_EQ(CompareText(QString::fromUtf8("가방"), QString::fromUtf8("나무")), -1);
    EXPECT_EQ(CompareText(QString::fromUtf8("하늘"), QString::fromUtf8("나무")), +1);
}

TEST(TextSortKey, OrdersAsCompareTextDoes) {
    const QStringList texts = {"b.txt", "C.txt", "co-op", "coop",
                               "coopa", "A",     "a",     QString::fromUtf8("가"),
                               "it's",  "its",   "z-",    ""};
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(TextSortKey(a).Compare(TextSortKey(b)), CompareText(a, b))
                << a.toStdString() << " vs " << b.toStdString();
}
}  // namespace
