#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "PlanMarks.h"
#include "WindowsNames.h"

namespace {

// Names that differ only where a careless set would not look: case, one
// character, decomposed and composed Hangul, raw bytes kept as lone surrogates.
const QStringList kNames = {
    QStringLiteral("a.txt"),
    QStringLiteral("A.txt"),
    QStringLiteral("a.txt "),
    QString::fromUtf8("사진.jpg"),
    QString::fromUtf8("사진.jpg").normalized(QString::NormalizationForm_D),
    QString::fromUtf16(u"x\xDCFF.txt"),
    QString::fromUtf16(u"x\xFFFD.txt"),
    QStringLiteral(".."),
};

TEST(NameSet, HoldsExactlyTheNamesPut) {
    const WindowsNames::RulesForTest linux(false);  // names as Linux compares them
    NameSet set;
    for (int i = 0; i < kNames.size(); i += 2)
        set.Insert(kNames[i]);
    for (int i = 0; i < kNames.size(); ++i)
        EXPECT_EQ(set.Contains(kNames[i]), i % 2 == 0) << qPrintable(kNames[i]);
    EXPECT_FALSE(set.Contains(QString()));
}

TEST(NameSet, KeepsEveryNameThroughGrowingAndCountsEachOnce) {
    NameSet set;
    const int count = 50000;  // many doublings from an empty table
    for (int i = 0; i < count; ++i)
        set.Insert(QStringLiteral("file_%1.jpg").arg(i));
    for (int i = 0; i < count; i += 7)
        set.Insert(QStringLiteral("file_%1.jpg").arg(i));  // again: not a new name
    EXPECT_EQ(set.size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(set.Contains(QStringLiteral("file_%1.jpg").arg(i))) << i;
    for (int i = count; i < 2 * count; ++i)
        ASSERT_FALSE(set.Contains(QStringLiteral("file_%1.jpg").arg(i))) << i;
}

TEST(NameSet, AnEmptySetHoldsNothing) {
    NameSet empty;
    EXPECT_FALSE(empty.Contains(QStringLiteral("a")));
    EXPECT_FALSE(empty.Contains(QString()));
    EXPECT_EQ(empty.size(), 0);
}

}  // namespace
