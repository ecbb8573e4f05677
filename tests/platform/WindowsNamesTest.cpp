// The names Windows refuses and the way it compares letter case, as bare
// functions and as the folder listings the marks ask.
#include <gtest/gtest.h>

#include "FoldedHash.h"
#include "FolderNames.h"
#include "QtPrinters.h"
#include "WindowsNames.h"

namespace {

using WindowsNames::Refusal;

struct NameCase {
    QString name;
    Refusal expected;
};

TEST(WindowsNames, RefusesDevicesTrailingDotsAndSpacesAndReservedCharacters) {
    const NameCase cases[] = {
        {"CON", Refusal::DeviceName},
        {"con.txt", Refusal::DeviceName},
        {"Nul.tar.gz", Refusal::DeviceName},
        {"aux", Refusal::DeviceName},
        {"pRn.log", Refusal::DeviceName},
        {"COM1.log", Refusal::DeviceName},
        {"lpt9", Refusal::DeviceName},
        {"CON .txt", Refusal::DeviceName},  // Windows drops the spaces before the dot
        {QString::fromUtf8("COM\u00B9"), Refusal::DeviceName},  // ¹ ² ³ are digits to Windows
        {QString::fromUtf8("lpt\u00B3.txt"), Refusal::DeviceName},
        {"COM0", Refusal::None},
        {"LPT0.txt", Refusal::None},
        {"COM10", Refusal::None},
        {QString::fromUtf8("COM\u2074"), Refusal::None},  // ⁴ is not among them
        {"CONSOLE.txt", Refusal::None},
        {"icon.png", Refusal::None},
        {"my con.txt", Refusal::None},
        {".con", Refusal::None},
        {"a.", Refusal::TrailingDotOrSpace},
        {"a ", Refusal::TrailingDotOrSpace},
        {"CON.", Refusal::DeviceName},
        {"...", Refusal::TrailingDotOrSpace},
        {".hidden", Refusal::None},
        {" leading space", Refusal::None},
        {"a<b", Refusal::Character},
        {"a>b", Refusal::Character},
        {"time 12:30", Refusal::Character},
        {"say \"hi\"", Refusal::Character},
        {"a\\b", Refusal::Character},
        {"a|b", Refusal::Character},
        {"why?", Refusal::Character},
        {"*.txt", Refusal::Character},
        {"tab\tname", Refusal::Character},
        {QString("bell") + QChar(0x07), Refusal::Character},
        {QString("unit") + QChar(0x1F), Refusal::Character},
        {QString("del") + QChar(0x7F), Refusal::None},  // DEL is not among Windows' refusals
        {QString::fromUtf8("사진 2024.jpg"), Refusal::None},
        {QString::fromUtf8("콘.txt"), Refusal::None},
        {QString::fromUtf8("Straße"), Refusal::None},
        {QString::fromUtf8("\uFF1Cfull width\uFF1E"), Refusal::None},  // ＜ ＞ stand in for < >
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(int(WindowsNames::RefusalOf(c.name)), int(c.expected)) << c.name.toStdString();
}

// Two names and whether Windows takes them for one.
struct CaseCase {
    const char16_t* a;
    const char16_t* b;
    bool same;
};

TEST(WindowsNames, ComparesCaseThroughOneToOneUpperCasing) {
    const CaseCase cases[] = {
        {u"readme.TXT", u"README.txt", true},
        {u"\uD55C\uAE00.jpg", u"\uD55C\uAE00.JPG", true},      // 한글
        {u"\u00E4", u"\u00C4", true},                          // ä Ä
        {u"\u00FF", u"\u0178", true},                          // ÿ Ÿ
        {u"\u03C3", u"\u03A3", true},                          // σ Σ
        {u"\u03C2", u"\u03A3", true},                          // final ς Σ
        {u"\u0434\u043E\u043C", u"\u0414\u041E\u041C", true},  // дом ДОМ
        {u"\u00DF", u"SS", false},                             // ß is never SS
        {u"\u00DF", u"\u1E9E", false},                         // nor ẞ
        {u"stra\u00DFe", u"STRASSE", false},
        {u"\u0130", u"i", false},  // İ
        {u"\u0130", u"I", false},
        {u"\u0131", u"I", false},              // dotless ı stays itself
        {u"\u212A", u"k", false},              // the Kelvin sign is upper case already
        {u"\uFF41", u"\uFF21", true},          // full-width ａ Ａ
        {u"\U0001F600", u"\U0001F600", true},  // a pair of surrogates
        {u"a", u"b", false},
    };
    WindowsNames::RulesForTest windows(true);
    for (const CaseCase& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        SCOPED_TRACE(a.toStdString() + " / " + b.toStdString());
        EXPECT_EQ(FoldedHash::SameFolded(a, b), c.same);
        EXPECT_EQ(SameOnDisk(a, b), c.same);
        EXPECT_EQ(DiskKey(a) == DiskKey(b), c.same);
        if (c.same) {  // one hash for the spellings one name takes
            EXPECT_EQ(FoldedNameHash(a), FoldedNameHash(b));
        }
    }
}

TEST(WindowsNames, OffTheyLeaveNamesAsLinuxHasThem) {
    WindowsNames::RulesForTest linux(false);
    EXPECT_TRUE(FoldedHash::SameFolded(u"a.TXT", u"A.txt"));  // A-Z, as plans always met
    EXPECT_FALSE(FoldedHash::SameFolded(u"\u00E4", u"\u00C4"));
    EXPECT_FALSE(SameOnDisk(u"a.txt", u"A.txt"));  // the disk exactly
    EXPECT_EQ(DiskKey("A.txt"), QString("A.txt"));
}

TEST(WindowsNames, FolderListingsMeetNamesWithoutRegardToCaseUnderWindowsRules) {
    const QString names[] = {"Photo.JPG", QString::fromUtf8("\u00C4rger.txt"),
                             QString::fromUtf8("stra\u00DFe")};
    for (const bool windows : {false, true}) {
        WindowsNames::RulesForTest rules(windows);
        NameSet set;
        for (const QString& name : names)
            set.Insert(name);
        SCOPED_TRACE(windows ? "Windows" : "Linux");
        for (const QString& name : names)
            EXPECT_TRUE(set.Contains(name));
        EXPECT_EQ(set.Contains(u"photo.jpg"), windows);
        EXPECT_EQ(set.Contains(QString::fromUtf8("\u00E4RGER.TXT")), windows);
        EXPECT_FALSE(set.Contains(u"STRASSE"));
        EXPECT_FALSE(set.Contains(u"Photo.JPG.bak"));
    }
}

TEST(WindowsNames, RulesForTestPutsBackWhatWasInForce) {
    const bool before = WindowsNames::InForce();
    {
        WindowsNames::RulesForTest on(true);
        EXPECT_TRUE(WindowsNames::InForce());
        {
            WindowsNames::RulesForTest off(false);
            EXPECT_FALSE(WindowsNames::InForce());
        }
        EXPECT_TRUE(WindowsNames::InForce());
    }
    EXPECT_EQ(WindowsNames::InForce(), before);
#ifdef _WIN32
    EXPECT_TRUE(before);
#else
    EXPECT_FALSE(before);
#endif
}

}  // namespace
