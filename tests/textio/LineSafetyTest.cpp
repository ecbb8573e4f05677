// A list written as lines must read back as the same rows.
#include <gtest/gtest.h>

#include "Columns.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "TextExchange.h"
#include "TextFormat.h"

namespace {

struct ExportCase {
    int mode;
    const char* message;
};

class LineBreakExport : public testing::TestWithParam<ExportCase> {};

TEST_P(LineBreakExport, RefusesNamingTheRowsAndWritesNothing) {
    TestWorkspace t;
    for (const char* name : {"a\nb.txt", "c.txt", "d.txt", "e\r.txt"})
        t.AddEntry(QStringLiteral("/old/") + QString::fromUtf8(name));
    ExportList(t.ws, GetParam().mode);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    const QString text = t.prompts.messages[0].text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(GetParam().message))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1번째 줄")));
    EXPECT_TRUE(text.contains(QStringLiteral("4번째 줄")));
    EXPECT_FALSE(text.contains(QStringLiteral("2번째 줄")));
    EXPECT_FALSE(t.clipboard.text);  // no save dialog was scripted either: none was shown
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LineBreakExport,
    testing::Values(ExportCase{CopyNames, "줄바꿈 문자가 들어 있는 이름이 있어"},
                    ExportCase{SaveNames, "줄바꿈 문자가 들어 있는 이름이 있어"},
                    ExportCase{CopyPaths, "줄바꿈 문자가 들어 있는 경로가 있어"},
                    ExportCase{SavePaths, "줄바꿈 문자가 들어 있는 경로가 있어"}));

TEST(LineBreakExport, ALineBreakOnlyInAPathStillLetsTheNamesGo) {
    TestWorkspace t;
    t.AddEntry(QStringLiteral("/old/a\nb.txt"));
    t.SetNames({QStringLiteral("plain.txt")});
    ExportList(t.ws, CopyNames);
    EXPECT_EQ(t.clipboard.text, QStringLiteral("plain.txt\r\n"));
}

TEST(PathListLines, EachLineIsTakenAsWrittenBeforeItsTrimmedForm) {
    TestDir d;
    d.File("e.txt ", "with blank");
    d.File("e.txt", "without");
    d.File("tab.txt", "tab");
    d.File("crlf.txt", "crlf");
    const QString list =
        (d / "e.txt ") + "\r\n" + (d / "tab.txt") + "\t\n" + (d / "crlf.txt") + "\r\n";
    ASSERT_TRUE(WriteTextFile(d / "list.txt", list));
    TestWorkspace t;
    t.prompts.openAnswers = {QStringList{d / "list.txt"}};
    OnLoadPaths(t.ws);
    QStringList paths;
    for (int i = 0; i < t.list.GetItemCount(); ++i)
        paths.push_back(t.list.GetItemData(i)->path);
    paths.sort();
    // "e.txt " exists as written, so "e.txt" is never picked; "tab.txt\t" does
    // not exist, so the list made elsewhere still finds "tab.txt".
    EXPECT_EQ(paths, QStringList({d / "crlf.txt", d / "e.txt ", d / "tab.txt"}));
}

}  // namespace
