#include <gtest/gtest.h>

#include <QFile>

#include "FileSystem.h"
#include "StepAnswers.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
}  // namespace

#ifndef _WIN32  // QFile::link makes a shortcut on Windows, not a link
// Moves open each folder on the way without following links, so a folder
// answer reached through a link would fail every row at the apply: it is
// refused at once, naming the real path to give instead.
TEST(FolderAnswer, APathThroughALinkIsRefusedWithTheRealPath) {
    TestDir dir;
    dir.Folder(U("진짜/정리"));
    ASSERT_TRUE(QFile::link(dir / U("진짜"), dir / U("링크")));
    FileSystem& fs = SystemFileSystem();

    EXPECT_EQ(FolderAnswerProblem(fs, dir / U("진짜/정리")), std::nullopt);
    EXPECT_EQ(FolderAnswerProblem(fs, dir / U("진짜/정리/")), std::nullopt);

    const std::optional<QString> problem = FolderAnswerProblem(fs, dir / U("링크/정리"));
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->startsWith(U("옮길 폴더의 경로에 심볼릭 링크가 있습니다.")))
        << problem->toStdString();
    EXPECT_TRUE(problem->contains(dir / U("진짜/정리"))) << problem->toStdString();

    // The link itself as the folder is no folder to the moves either.
    const std::optional<QString> itself = FolderAnswerProblem(fs, dir / U("링크"));
    ASSERT_TRUE(itself.has_value());
    EXPECT_TRUE(itself->startsWith(U("옮길 곳이 폴더가 아닙니다"))) << itself->toStdString();
}
#endif
