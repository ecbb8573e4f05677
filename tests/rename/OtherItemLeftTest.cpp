// Another item found under a listed name after the move took it: it goes
// straight back; when its name was taken meanwhile, it stays at the target,
// the row and the report say where, the journal records it, and undo takes
// it back once its name is free.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "DiskChanges.h"
#include "JournalFormat.h"
#include "JournalStore.h"
#include "RegularFile.h"
#include "StateHome.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "UndoApply.h"

namespace {

#ifdef _WIN32
void MakeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

// Another program at work on a.txt while it is moved to b.txt: in the instant
// before the move, the listed file goes to aside.txt and a foreign one takes
// its name; before the foreign one can go back, a third file takes the name.
class RacedFileSystem : public PlatformFileSystem {
  protected:
    int MoveFileNoReplace(const QString& from, const QString& to) override {
        const QString source = QFileInfo(from).fileName(), target = QFileInfo(to).fileName();
        if (source == u"a.txt" && target == u"b.txt" && !m_swapped) {
            m_swapped = true;
            RenameOver(from, QFileInfo(from).path() + QStringLiteral("/aside.txt"));
            MakeFile(from, "foreign");
        } else if (source == u"b.txt" && target == u"a.txt" && !m_taken) {
            m_taken = true;
            MakeFile(to, "third");
        }
        return PlatformFileSystem::MoveFileNoReplace(from, to);
    }

  private:
    bool m_swapped = false, m_taken = false;
};
#else
void MakeFile(int folder, const char* name, std::string_view content) {
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
    ::close(fd);
}

// Another program at work on a.txt while it is moved to b.txt: in the instant
// before the move, the listed file goes to aside.txt and a foreign one takes
// its name; before the foreign one can go back, a third file takes the name.
class RacedFileSystem : public PlatformFileSystem {
  protected:
    int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) override {
        const std::string_view source(from), target(to);
        if (source == "a.txt" && target == "b.txt" && !m_swapped) {
            m_swapped = true;
            ::renameat(fromFolder, "a.txt", fromFolder, "aside.txt");
            MakeFile(fromFolder, "a.txt", "foreign");
        } else if (source == "b.txt" && target == "a.txt" && !m_taken) {
            m_taken = true;
            MakeFile(toFolder, "a.txt", "third");
        }
        return PlatformFileSystem::RenameNoReplace(fromFolder, from, toFolder, to);
    }

  private:
    bool m_swapped = false, m_taken = false;
};
#endif

TEST(OtherItemLeft, TheReportSaysWhereItIsAndUndoTakesItBackOnceItsNameIsFree) {
    TestDir d, state;
    UseStateHome(state.Path());
    const QString journals = JournalsIn(state.Path());
    d.File("a.txt", "listed");
    d.File("keep.txt", "keep");
    d.File("else.txt", "else");  // not listed: never moves
    RacedFileSystem fs;
    TestWorkspace t(&fs);
    AddBatch(t.ws, {d / "a.txt", d / "keep.txt"});
    t.SetNames({QStringLiteral("b.txt"), QStringLiteral("kept.txt")});
    t.prompts.messageAnswers = {IDOK, IDOK};
    const ApplyReport r = ApplyRenames(t.ws);

    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].error, kChangedSinceAdded);
    EXPECT_EQ(r.renamed, 1);
    const std::map<QString, QByteArray> applied = {{"aside.txt", "listed"},
                                                   {"a.txt", "third"},
                                                   {"b.txt", "foreign"},
                                                   {"kept.txt", "keep"},
                                                   {"else.txt", "else"}};
    EXPECT_EQ(d.Snapshot(), applied);
    ASSERT_FALSE(t.prompts.messages.empty());
    const QString report = t.prompts.messages.back().text;
    EXPECT_TRUE(report.contains(QStringLiteral("지금 %1에 있습니다").arg(d / "b.txt")))
        << report.toStdString();

    // The journal holds the foreign item's move, as the item it found.
    const QStringList files = JournalStore(journals).Journals();
    ASSERT_EQ(files.size(), 1);
    JournalFile file;
    ASSERT_EQ(file.Open(files[0]), 0);
    const Journal j = ReadJournal(file.ReadAll());
    file.Close();
    ASSERT_TRUE(j.problem.isEmpty()) << j.problem.toStdString();
    const auto foreign =
        std::find_if(j.done.begin(), j.done.end(), [](const JournalDone& e) { return e.foreign; });
    ASSERT_NE(foreign, j.done.end());
    EXPECT_TRUE(SystemFileSystem().Stat(d / "b.txt")->Holds(foreign->identity));

    // Its name is taken: undo takes back the rest and leaves it for later.
    TestWorkspace first;
    first.prompts.messageAnswers = {IDOK, IDOK};
    UndoLastApply(first.ws, journals);
    std::map<QString, QByteArray> halfway = applied;
    halfway.erase("kept.txt");
    halfway["keep.txt"] = "keep";
    EXPECT_EQ(d.Snapshot(), halfway);

    // The name free again: the next undo puts the foreign item back.
    ASSERT_TRUE(QFile::remove(d / "a.txt"));
    TestWorkspace second;
    second.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_EQ(UndoLastApply(second.ws, journals).undone, 1);
    const std::map<QString, QByteArray> back = {
        {"aside.txt", "listed"}, {"a.txt", "foreign"}, {"keep.txt", "keep"}, {"else.txt", "else"}};
    EXPECT_EQ(d.Snapshot(), back);
    TestWorkspace third;
    third.prompts.messageAnswers = {IDOK};
    EXPECT_FALSE(UndoLastApply(third.ws, journals).attempted);
}

}  // namespace
