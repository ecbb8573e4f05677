#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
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

// Tricky texts for the collation: case, accents, word sort marks,
// punctuation, digits, Hangul, other scripts, a text of marks only.
QStringList CollationSamples() {
    return {"b.txt",   "C.txt",  "co-op", "coop",  "coopa",   "A",     "a",   "가",   "it's",
            "its",     "z-",     "",      "-",     "'",       "a-b'c", "ab",  "é",    "e",
            "E",       "f",      "x10",   "x9",    "x 1",     "x_1",   "x.1", "x(1)", "~a",
            "!a",      "a!",     "ß",     "ss",    "Æ",       "Ω",     "ж",   "日本", "가나",
            "각",      "갂",     "ㄱ",    "가-나", "\u00a0a", "\t",    "a/b", "a b",  "a-z",
            "a\u0301", "\u00e1", "1",     "01",    "١"};
}

TEST(TextSortKeys, OrderAsCompareTextDoes) {
    const QStringList texts = CollationSamples();
    TextSortKeys keys;
    for (const QString& t : texts)
        keys.Add(t);
    ASSERT_EQ(keys.Size(), std::size_t(texts.size()));
    for (int a = 0; a < texts.size(); ++a)
        for (int b = 0; b < texts.size(); ++b)
            EXPECT_EQ(keys.Compare(a, b), CompareText(texts[a], texts[b]))
                << texts[a].toStdString() << " vs " << texts[b].toStdString();
}

// Keys made in two sets (as two threads do) compare across the sets as keys
// made in one set.
TEST(TextSortKeys, KeysOfTwoSetsCompareAsKeysOfOneSet) {
    const QStringList texts = CollationSamples();
    const int half = texts.size() / 2;
    TextSortKeys whole, first, second;
    for (int i = 0; i < texts.size(); ++i) {
        whole.Add(texts[i]);
        (i < half ? first : second).Add(texts[i]);
    }
    auto across = [&](int a, int b) {
        return TextSortKeys::Compare(a < half ? first : second, a < half ? a : a - half,
                                     b < half ? first : second, b < half ? b : b - half);
    };
    for (int a = 0; a < texts.size(); ++a)
        for (int b = 0; b < texts.size(); ++b)
            EXPECT_EQ(across(a, b), whole.Compare(a, b)) << a << " vs " << b;
}

// The order is the one QCollator gives for the user's language with letter
// case ignored, with hyphens and apostrophes weighed last.
TEST(CompareText, OrdersAsTheLocalesCaseInsensitiveCollation) {
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto sign = [](int r) { return (r > 0) - (r < 0); };
    auto strip = [](QString t) { return t.remove(u'-').remove(u'\''); };
    const QStringList texts = CollationSamples();
    for (const QString& a : texts)
        for (const QString& b : texts) {
            const int primary = sign(collator.compare(strip(a), strip(b)));
            const int expected = primary != 0 ? primary : sign(collator.compare(a, b));
            EXPECT_EQ(CompareText(a, b), expected) << a.toStdString() << " vs " << b.toStdString();
        }
}
}  // namespace
