/*
 * Drives each name command handler on a workspace of rows and checks the planned-name column
 * afterwards. Answers are queued on the workspace's prompts before each call, and the test then
 * inspects the input requests and messages those prompts recorded. For a file, the part after its
 * last dot counts as the extension and is kept, while a folder's whole name counts as its stem.
 * Commands work on the planned names the previous command left, so SetNames resets them between
 * runs.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Columns.h"
#include "ListControl.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "TransformCommands.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// The one message that both OnPadDigits and OnAddNumbers give for a width they refuse.
const QString kBadWidth = U("자리수 입력이 잘못되었습니다.");

// Rows for a list of full paths; a trailing '/' marks a folder entry.
struct Rows : TestWorkspace {
    // A trailing '/' is chopped off and passed to AddEntry as the folder flag instead.
    explicit Rows(std::initializer_list<const char*> paths) {
        for (const char* p : paths) {
            QString path = U(p);
            const bool folder = path.endsWith('/');
            if (folder)
                path.chop(1);
            AddEntry(path, folder);
        }
    }
    QStringList Names() const { return Column(ColNewName); }
};

// Every occurrence is replaced and case is kept, so "A.JPG" stays and the folder "jpg" changes
// too; selecting row 1 does not limit the command.
TEST(ReplaceText, AsksWithItsTextsAndRewritesEveryRow) {
    Rows t{"/p/a.jpg.jpg", "/p/A.JPG", "/p/jpg/"};
    t.Select({1});
    t.prompts.AnswerInput("jpg", "png");
    OnReplaceText(t.ws);
    const InputRequest& asked = t.prompts.inputs.at(0);
    EXPECT_EQ(asked.m_strPrompt, U("이름에 들어있는 문자열을 바꿉니다."));
    EXPECT_EQ(asked.m_strLabel1, U("를"));
    EXPECT_EQ(asked.m_strLabel2, U("으로"));
    EXPECT_TRUE(asked.m_options.isEmpty());
    EXPECT_EQ(t.Names(), QStringList({"a.png.png", "A.JPG", "png"}));
}

TEST(ReplaceText, CancelChangesNothing) {
    Rows t{"/p/a.txt"};
    t.prompts.CancelInput();
    OnReplaceText(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"a.txt"}));
}

TEST(PrependAppend, WorkOnFilesAndFolders) {
    Rows t{"/p/photo.jpg", "/p/Trip/", "/p/archive.tar.gz", "/p/My.Docs/", "/p/.profile"};
    t.prompts.AnswerInput("2008_");
    OnPrependText(t.ws);
    EXPECT_EQ(t.prompts.inputs[0].m_strLabel1, U("붙일 문자열"));
    EXPECT_TRUE(t.prompts.inputs[0].m_strLabel2.isEmpty());
    EXPECT_EQ(t.Names(), QStringList({"2008_photo.jpg", "2008_Trip", "2008_archive.tar.gz",
                                      "2008_My.Docs", "2008_.profile"}));
    t.SetNames({"photo.jpg", "Trip", "archive.tar.gz", "My.Docs", ".profile"});
    t.prompts.AnswerInput("_1");
    // Appended text goes before a file's last extension ("archive.tar_1.gz"), at the end of a
    // folder's name even with a dot in it, and in front of ".profile", whose whole name is its
    // extension.
    OnAppendText(t.ws);
    EXPECT_EQ(t.prompts.inputs[1].m_strPrompt, U("이름의 뒤에 지정한 문자열을 붙여줍니다."));
    EXPECT_EQ(t.Names(), QStringList({"photo_1.jpg", "Trip_1", "archive.tar_1.gz", "My.Docs_1",
                                      "_1.profile"}));
}

TEST(ExtensionCommands, DeleteAddChange) {
    Rows t{"/p/photo.jpg", "/p/README", "/p/Trip/"};
    // Removes a file's last extension; README has none and the folder Trip is left as it is.
    OnExtDelete(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"photo", "README", "Trip"}));
    t.prompts.AnswerInput("txt");
    OnExtAdd(t.ws);
    EXPECT_EQ(t.prompts.inputs[0].m_strPrompt, U("확장자를 뒤에 붙입니다."));
    EXPECT_EQ(t.Names(), QStringList({"photo.txt", "README.txt", "Trip.txt"}));
    // A leading dot in the answer is not doubled, and the folder's ".txt" is no extension, so it
    // gains ".png" instead of being replaced.
    t.prompts.AnswerInput(".png");
    OnExtChange(t.ws);
    EXPECT_EQ(t.prompts.inputs[1].m_strLabel1, U("바꿀 확장자"));
    EXPECT_EQ(t.Names(), QStringList({"photo.png", "README.png", "Trip.txt.png"}));
}

TEST(ExtensionCommands, EmptyInputChangesNothing) {
    Rows t{"/p/photo.jpg"};
    t.prompts.AnswerInput("");
    OnExtAdd(t.ws);
    t.prompts.AnswerInput("");
    OnExtChange(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"photo.jpg"}));
}

TEST(EditDirect, EditsTheTopmostSelectedRow) {
    Rows t{"/p/a.txt", "/p/b.txt", "/p/c.txt"};
    OnEditDirect(t.ws);  // nothing selected: no dialog at all
    EXPECT_TRUE(t.prompts.inputs.empty());

    // Rows 2 and 1 are selected; row 1 is edited because it is the topmost, not the first
    // selected.
    t.Select({2, 1});
    t.prompts.AnswerInput("new name.txt");
    OnEditDirect(t.ws);
    const InputRequest& asked = t.prompts.inputs.at(0);
    EXPECT_EQ(asked.m_strPrompt, U("b.txt 를"));
    EXPECT_EQ(asked.m_strLabel1, U("으로"));
    // The field starts with the planned name, and only that name changes: the current name stays
    // b.txt.
    EXPECT_EQ(asked.m_strValue1, "b.txt");
    EXPECT_EQ(t.Names(), QStringList({"a.txt", "new name.txt", "c.txt"}));
    EXPECT_EQ(t.list.GetItemText(1, ColCurrentName), "b.txt");

    t.prompts.CancelInput();
    OnEditDirect(t.ws);
    EXPECT_EQ(t.Names()[1], "new name.txt");
    // Unlike the extension commands, an empty answer is taken and leaves an empty planned name.
    t.prompts.AnswerInput("");
    OnEditDirect(t.ws);
    EXPECT_EQ(t.Names()[1], "");
}

TEST(FolderName, InFrontAndBehind) {
    Rows t{"/Music/Live/track01.mp3", "/Music/Live/a.tar.gz", "/boot.ini", "/Photos/2008.Trip/"};
    // The parent folder's name and '_' go in front; /boot.ini has no parent name and stays, and a
    // folder row uses the folder it lies in.
    OnFolderBefore(t.ws);
    EXPECT_EQ(t.Names(),
              QStringList({"Live_track01.mp3", "Live_a.tar.gz", "boot.ini", "Photos_2008.Trip"}));
    OnFolderBefore(t.ws);
    EXPECT_EQ(t.Names()[0], "Live_Live_track01.mp3");
    t.SetNames({"track01.mp3", "a.tar.gz", "boot.ini", "2008.Trip"});
    // Behind means before a file's last extension, and at the end for a folder.
    OnFolderAfter(t.ws);
    EXPECT_EQ(t.Names(),
              QStringList({"track01_Live.mp3", "a.tar_Live.gz", "boot.ini", "2008.Trip_Photos"}));
}

TEST(DeleteName, LeavesTheExtension) {
    Rows t{"/p/report.txt", "/p/archive.tar.gz", "/p/README", "/p/.profile", "/p/Photos.2008/"};
    // Only the stem goes: a double extension keeps ".gz", README and the folder become empty, and
    // ".profile" stays whole.
    OnDeleteName(t.ws);
    EXPECT_EQ(t.Names(), QStringList({".txt", ".gz", "", ".profile", ""}));
}

TEST(DeleteRange, MessagesEndTheCommandWithNothingChanged) {
    struct Case {
        const char* from;
        const char* upto;
        int option;
        const char* message;  // nullptr: no message
        const char* name;     // planned name afterwards
    };
    // Positions count from 1 and include both ends, so 2 to 3 of "abcdef" removes "bc". From the
    // end only the end value counts, and 2 drops "ef". A non-number or nothing at all changes
    // nothing and gives no message. The extension is never touched.
    const Case cases[] = {
        {"2", "3", 0, nullptr, "adef.txt"},
        {"", "2", 1, nullptr, "abcd.txt"},
        {"abc", "abc", 0, nullptr, "abcdef.txt"},
        {"", "", 0, nullptr, "abcdef.txt"},
        {"-1", "", 0, "음수값이나 잘못된 값이 입력되었습니다.", "abcdef.txt"},
        {"5", "3", 0, "시작점이 끝점보다 뒤에 있습니다.", "abcdef.txt"},
        {"1", "2", 1, "맨 뒤에서부터 삭제할때는 '~까지'만 필요합니다.", "abcdef.txt"},
    };
    for (const Case& c : cases) {
        Rows t{"/p/abcdef.txt"};
        t.prompts.AnswerInput(U(c.from), U(c.upto), c.option);
        OnDeleteRange(t.ws);
        EXPECT_EQ(t.prompts.inputs.at(0).m_options,
                  QStringList({U("앞에서부터 삭제"), U("제일 뒤부터 삭제")}));
        if (c.message) {
            ASSERT_EQ(t.prompts.messages.size(), 1u) << c.from << "," << c.upto;
            EXPECT_EQ(t.prompts.messages[0].text, U(c.message));
        } else {
            EXPECT_TRUE(t.prompts.messages.empty()) << c.from << "," << c.upto;
        }
        EXPECT_EQ(t.Names(), QStringList({U(c.name)})) << c.from << "," << c.upto;
    }
}

TEST(DeleteEnclosed, NeedsBothCharacters) {
    Rows t{"/p/song (live) (remix).mp3", "/p/name.(1)", "/p/Old (2007)/"};
    t.prompts.AnswerInput("(", "");
    OnDeleteEnclosed(t.ws);
    EXPECT_EQ(t.prompts.messages.at(0).text, U("시작/끝 문자가 정확하게 지정되지 않았습니다."));
    // With the several-character start "((x", '(' still matches, and only the first enclosed part
    // of each name goes; "(1)" in name.(1) lies in the extension and stays.
    t.prompts.AnswerInput("((x", ")");
    OnDeleteEnclosed(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"song  (remix).mp3", "name.(1)", "Old "}));
}

TEST(KeepDigits, StemOnly) {
    Rows t{"/p/p1-b2 (3).jpg", "/p/song.mp3", "/p/notes", "/p/Disc 2/"};
    // Non-digits of the stem are dropped and the extension is kept; a stem with no digits becomes
    // empty, and the folder "Disc 2" becomes "2".
    OnKeepDigits(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"123.jpg", ".mp3", "", "2"}));
}

TEST(PadDigits, WidthMustBeAPositiveNumberOfUsableSize) {
    // Empty, zero, negative, not a number, 256, 2000000000 and a number past 64 bits are each
    // refused.
    for (const char* typed : {"", "0", "-2", "abc", "256", "2000000000", "99999999999999999999"}) {
        Rows t{"/p/page1.txt"};
        t.prompts.AnswerInput(U(typed));
        OnPadDigits(t.ws);
        ASSERT_EQ(t.prompts.messages.size(), 1u) << typed;
        EXPECT_EQ(t.prompts.messages[0].text, kBadWidth);
        EXPECT_EQ(t.Names(), QStringList({"page1.txt"}));
    }
    Rows t{"/p/page1.txt", "/p/page12.txt", "/p/page103.txt", "/p/Disc 2/"};
    // "3rd" is taken as width 3, so leading digits are enough; the digits in each name are padded
    // to three, and 103 is already wide enough.
    t.prompts.AnswerInput("3rd", "", 0);
    OnPadDigits(t.ws);
    EXPECT_TRUE(t.prompts.messages.empty());
    EXPECT_EQ(t.Names(), QStringList({"page001.txt", "page012.txt", "page103.txt", "Disc 002"}));
}

TEST(AddNumbers, ThroughTheListInFrontOrBehind) {
    Rows t{"/p/a.txt", "/p/b.txt", "/p/c.txt"};
    // Width 3 counting from 1, with option 0 putting the number after the stem.
    t.prompts.AnswerInput("3", "1", 0);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.prompts.inputs[0].m_options.size(), 4);
    EXPECT_EQ(t.Names(), QStringList({"a001.txt", "b002.txt", "c003.txt"}));
    t.SetNames({"a.txt", "b.txt", "c.txt"});
    // Option 1 puts the number in front.
    t.prompts.AnswerInput("3", "1", 1);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"001a.txt", "002b.txt", "003c.txt"}));
    t.SetNames({"a.txt", "b.txt", "c.txt"});
    // An empty start counts from 0.
    t.prompts.AnswerInput("3", "", 0);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"a000.txt", "b001.txt", "c002.txt"}));
    t.SetNames({"a.txt", "b.txt", "c.txt"});
    // The width is a minimum, so 10 and 11 take two digits.
    t.prompts.AnswerInput("1", "9", 0);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"a9.txt", "b10.txt", "c11.txt"}));
}

TEST(AddNumbers, PerFolderComparesWithTheRowAbove) {
    Rows t{"/A/p.txt", "/A/q.txt", "/B/r.txt", "/b/s.txt", "/A/t.txt", "/A/Disc/"};
    // Option 2 restarts whenever a row's folder differs from the row above: /B and /b count as the
    // same, and coming back to /A restarts at 1; the folder row /A/Disc follows /A/t.txt and gets
    // 2.
    t.prompts.AnswerInput("1", "1", 2);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"p1.txt", "q2.txt", "r1.txt", "s2.txt", "t1.txt", "Disc2"}));
}

TEST(AddNumbers, AfterDeletingTheNames) {
    Rows t{"/p/x.jpg", "/p/y.jpg", "/p/.profile"};
    // With the stems deleted the numbers take their place before the extension, and .profile keeps
    // its whole name as extension.
    OnDeleteName(t.ws);
    t.prompts.AnswerInput("2", "1", 1);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"01.jpg", "02.jpg", "03.profile"}));
}

TEST(AddNumbers, WrongWidthShowsTheMessage) {
    for (const char* typed : {"", "0", "-1", "300"}) {
        Rows t{"/p/a.txt"};
        t.prompts.AnswerInput(U(typed), "1", 0);
        OnAddNumbers(t.ws);
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_EQ(t.prompts.messages[0].text, kBadWidth);
        EXPECT_EQ(t.Names(), QStringList({"a.txt"}));
    }
}

TEST(AddNumbers, CountsPastTheThirtyTwoBitRange) {
    Rows t{"/p/a", "/p/b"};
    // 2147483647 is the largest signed 32-bit value; the next row's 2147483648 shows the counter
    // runs wider.
    t.prompts.AnswerInput("1", "2147483647", 0);
    OnAddNumbers(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"a2147483647", "b2147483648"}));
}

// A start that does not fit is refused, not cut down to the largest that does.
TEST(AddNumbers, AStartBeyondTheRangeIsRefused) {
    // Each start from one past that limit up to a number past 64 bits gets the range message and
    // changes nothing.
    for (const char* start : {"2147483648", "3000000000", "99999999999999999999"}) {
        SCOPED_TRACE(start);
        Rows t{"/p/a", "/p/b"};
        t.prompts.AnswerInput("1", start, 0);
        OnAddNumbers(t.ws);
        EXPECT_EQ(t.Names(), QStringList({"a", "b"}));
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_EQ(t.prompts.messages[0].text, U("번호의 시작값은 0부터 2,147,483,647까지입니다."));
    }
}

TEST(UnifyFolder, EveryRowGetsTheChosenFolder) {
    TestDir disk;
    const QString sorted = disk.Folder("Sorted");
    Rows t{"/Music/Live/track01.mp3", "/x/y.txt"};
    // The picked folder's trailing '/' is not kept. Planned names stay as they were, and the next
    // folder-based command uses the new folder.
    t.prompts.folderAnswers = {sorted + "/"};
    OnUnifyFolder(t.ws);
    EXPECT_EQ(t.prompts.titles, QStringList({U("경로 선택")}));
    EXPECT_EQ(t.Column(ColFolder), QStringList({sorted, sorted}));
    EXPECT_EQ(t.Names(), QStringList({"track01.mp3", "y.txt"}));
    OnFolderBefore(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"Sorted_track01.mp3", "Sorted_y.txt"}));

#ifndef _WIN32  // the root as "/": a Linux path
    // The root becomes an empty folder value, and a cancelled picker (nullopt) leaves that as it
    // is.
    t.prompts.folderAnswers = {QString("/")};
    OnUnifyFolder(t.ws);
    EXPECT_EQ(t.Column(ColFolder), QStringList({"", ""}));
    t.prompts.folderAnswers = {std::nullopt};
    OnUnifyFolder(t.ws);
    EXPECT_EQ(t.Column(ColFolder), QStringList({"", ""}));
#endif
    EXPECT_TRUE(t.prompts.messages.empty());
}

// The handler checks its answer itself: a preset gives it without the picker.
TEST(UnifyFolder, AFolderThatIsNotAWholePathToAFolderIsRefusedWithItsReason) {
    TestDir disk;
    disk.Folder("real");
    disk.File("file.txt");
    struct Case {
        QString answer;
        const char* reason;
    };
    // Each answer must be refused with a message containing its reason text while the row keeps
    // /Music: empty, relative, missing, a file, '..' or '.' parts, a doubled slash, a link, and a
    // path through a link.
    const Case cases[] = {
        {"", "지정되지 않았습니다"},
        {"sorted", "전체 경로"},
        {"./real", "전체 경로"},
        {disk / "missing", "찾을 수 없습니다"},
        {disk / "file.txt", "폴더가 아닙니다"},
        {disk / "real/../real", "'..'"},
        {disk / "./real", "'..'"},
        {disk.Path() + "//real", "빈 부분"},
#ifndef _WIN32  // QFile::link makes a shortcut on Windows, not a link
        {disk / "link", "심볼릭 링크도"},
        {disk / "link/inner", "실제 경로를 지정해"},
#endif
    };
#ifndef _WIN32
    // The cases only hold the link's path, so it is made here; real/inner is made next, so
    // link/inner exists when tried.
    ASSERT_TRUE(QFile::link(disk / "real", disk / "link"));
#endif
    disk.Folder("real/inner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        Rows t{"/Music/a.mp3"};
        t.prompts.folderAnswers = {c.answer};
        OnUnifyFolder(t.ws);
        EXPECT_EQ(t.Column(ColFolder), QStringList({"/Music"}));
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_TRUE(t.prompts.messages[0].text.contains(U(c.reason)))
            << t.prompts.messages[0].text.toStdString();
    }
}
}  // namespace

namespace {
TEST(NamePass, ShowsProgressButNeverStopsHalfWay) {
    TestWorkspace t;
    for (int i = 0; i < 1000; ++i)
        t.AddEntry(QStringLiteral("/p/%1.txt").arg(i));
    StoppingProgress progress(1);  // asks to stop at once
    t.ws.progress = &progress;
    OnExtDelete(t.ws);
    EXPECT_FALSE(progress.texts.isEmpty());
    EXPECT_FALSE(progress.stoppable.front());
    // Although stopping was asked for, the last row still lost its extension, so the pass ran to
    // the end.
    EXPECT_EQ(t.list.GetItemText(999, ColNewName), "999");  // every row rewritten
}
}  // namespace
