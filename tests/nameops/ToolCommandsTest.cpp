#include <gtest/gtest.h>

#include "Columns.h"
#include "ListEditing.h"
#include "RegexPass.h"
#include "TestWorkspace.h"
#include "ToolCommands.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Rows for full paths; a trailing '/' marks a folder entry.
struct Rows : TestWorkspace {
    explicit Rows(std::initializer_list<QString> paths) {
        for (QString path : paths) {
            const bool folder = path.endsWith('/');
            if (folder)
                path.chop(1);
            AddEntry(path, folder);
        }
    }
    QStringList Names() const { return Column(ColNewName); }
    QStringList Present() const { return Column(ColCurrentName); }
};

TEST(RegexReplaceCommand, OnTheStemOrTheWholeNameAndRestored) {
    Rows t{"/p/IMG_0001.jpg", "/p/IMG_0002.JPG", "/p/notes.txt", "/p/IMG_1/"};
    t.prompts.AnswerInput("IMG_(\\d+)", "photo\\1", 0);
    OnRegexReplace(t.ws);
    const InputRequest& asked = t.prompts.inputs.at(0);
    EXPECT_EQ(asked.m_strLabel1, U("정규식"));
    EXPECT_EQ(asked.m_strLabel2, U("으로"));
    EXPECT_EQ(asked.m_options,
              QStringList({U("확장자를 빼고 이름에만 적용"), U("확장자까지 전체 이름에 적용")}));
    EXPECT_EQ(t.Names(), QStringList({"photo0001.jpg", "photo0002.JPG", "notes.txt", "photo1"}));

    RestoreNames(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
    // On the stem a pattern never sees the extension; on the whole name it does.
    t.prompts.AnswerInput("\\.jpg$", ".jpeg", 0);
    OnRegexReplace(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
    t.prompts.AnswerInput("(?i)\\.jpg$", ".jpeg", 1);
    OnRegexReplace(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"IMG_0001.jpeg", "IMG_0002.jpeg", "notes.txt", "IMG_1"}));
}

TEST(RegexReplaceCommand, BadPatternSaysWhereAndChangesNothing) {
    Rows t{"/p/a(1).txt"};
    t.prompts.AnswerInput("a(1", "b");
    t.prompts.messageAnswers = {IDOK};
    OnRegexReplace(t.ws);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text,
              U("정규식이 올바르지 않습니다. 3번째 글자 부근을 확인해 주세요."));
    EXPECT_EQ(t.Names(), QStringList({"a(1).txt"}));
}

TEST(RegexReplaceCommand, CancelOrEmptyPatternChangesNothing) {
    Rows t{"/p/a.txt"};
    t.prompts.CancelInput();
    OnRegexReplace(t.ws);
    t.prompts.AnswerInput("", "x");
    OnRegexReplace(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"a.txt"}));
    EXPECT_TRUE(t.prompts.messages.empty());
}

// A stem of many a's and a b: "(a+)+$" backtracks until the engine's match
// limit stops it, a fraction of a second for each such row.
QString Backtracking(const char* tag) {
    return QString(25, u'a') + "b" + tag;
}

TEST(RegexReplaceCommand, RowsTheEngineGaveUpOnAreNamedAndKept) {
    Rows t{"/p/" + Backtracking("1") + ".txt", "/p/aaa.txt", "/p/" + Backtracking("2") + ".jpg",
           "/p/abc.txt"};
    t.prompts.AnswerInput("(a+)+$", "x", 0);
    t.prompts.messageAnswers = {IDOK};
    OnRegexReplace(t.ws);
    EXPECT_EQ(t.Names(), QStringList({Backtracking("1") + ".txt", "x.txt",
                                      Backtracking("2") + ".jpg", "abc.txt"}));
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text,
              U("정규식이 너무 복잡해 다음 2개 항목에는 적용하지 못했습니다. 이 항목의 이름은 "
                "그대로 두었습니다.\n") +
                  Backtracking("1") + ".txt\n" + Backtracking("2") + ".jpg");
}

TEST(RegexReplaceCommand, ManyRowsGivenUpOnAreCountedBeyondTheFirstFive) {
    Rows t{U("/p/사진 0.jpg"), "/p/b", "/p/c", "/p/d", "/p/e", "/p/f", "/p/g"};
    const QString raw = QString::fromUtf16(u"caf\xDCE9");
    t.list.SetItemText(1, ColNewName, raw);
    t.prompts.messageAnswers = {IDOK};
    TellGaveUpRows(t.ws, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    // Raw bytes are shown as U+FFFD.
    EXPECT_EQ(t.prompts.messages[0].text,
              U("정규식이 너무 복잡해 다음 7개 항목에는 적용하지 못했습니다. 이 항목의 이름은 "
                "그대로 두었습니다.\n사진 0.jpg\ncaf\uFFFD\nc\nd\ne\n... 외 2개"));
    TellGaveUpRows(t.ws, {});
    EXPECT_EQ(t.prompts.messages.size(), 1u);  // none: nothing to tell
}

TEST(RegexReplaceCommand, StoppedBetweenSlowRowsChangesNothing) {
    Rows t{"/p/a1.txt", "/p/" + Backtracking("1") + ".txt", "/p/" + Backtracking("2") + ".txt",
           "/p/a2.txt"};
    StoppingProgress progress(3);  // stops at its third report, before the third row
    t.ws.progress = &progress;
    t.prompts.AnswerInput("(a+)+$|\\d", "x", 0);
    OnRegexReplace(t.ws);
    // Each slow row is followed by a report: the user need not wait for the end.
    EXPECT_EQ(progress.dones, std::vector<std::int64_t>({0, 1, 2}));
    EXPECT_EQ(progress.stoppable, std::vector<bool>({true, true, true}));
    EXPECT_EQ(progress.finished, 1);
    // The first row was done before the stop; it too keeps its name, and
    // nothing is said about the slow row already passed.
    EXPECT_EQ(t.Names(), t.Present());
    EXPECT_TRUE(t.prompts.messages.empty());

    StoppingProgress onward(1000);
    t.ws.progress = &onward;
    t.prompts.AnswerInput("\\d", "x", 0);
    OnRegexReplace(t.ws);
    EXPECT_EQ(t.list.GetItemText(0, ColNewName), "ax.txt");  // the same list, run to its end
    EXPECT_EQ(t.list.GetItemText(3, ColNewName), "ax.txt");
}

TEST(ChangeCaseCommand, EveryOptionOnFilesAndFolders) {
    struct Case {
        int option;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {"MY PHOTO.Jpg", "MY.DOCS", ".profile", U("ÉTÉ 한글.txt")}},
        {1, {"my photo.Jpg", "my.docs", ".profile", U("été 한글.txt")}},
        {2, {"My Photo.Jpg", "My.Docs", ".profile", U("Été 한글.txt")}},
        {3, {"my PHOTO.JPG", "My.Docs", ".PROFILE", U("éTÉ 한글.TXT")}},
        {4, {"my PHOTO.jpg", "My.Docs", ".profile", U("éTÉ 한글.txt")}},
        {5, {"my PHOTO.Jpg", "My.Docs", ".Profile", U("éTÉ 한글.Txt")}},
        {6, {"MY PHOTO.JPG", "MY.DOCS", ".PROFILE", U("ÉTÉ 한글.TXT")}},
        {7, {"my photo.jpg", "my.docs", ".profile", U("été 한글.txt")}},
        {8, {"My Photo.Jpg", "My.Docs", ".Profile", U("Été 한글.Txt")}},
    };
    for (const Case& c : cases) {
        Rows t{"/p/my PHOTO.Jpg", "/p/My.Docs/", "/p/.profile", U("/p/éTÉ 한글.txt")};
        t.prompts.AnswerInput({}, {}, c.option);
        OnChangeCase(t.ws);
        EXPECT_EQ(t.prompts.inputs.at(0).m_options.size(), 9);
        EXPECT_TRUE(t.prompts.inputs.at(0).m_strLabel1.isEmpty());
        EXPECT_EQ(t.Names(), c.expected) << "option " << c.option;
        RestoreNames(t.ws);
        EXPECT_EQ(t.Names(), t.Present());
    }
}

TEST(ComposeNfcCommand, MacNamesBecomeOrdinaryOnesOthersStay) {
    const QString nfd = QString::fromUtf16(u"\u1109\u1161\u110C\u1175\u11AB 01.jpg");  // 사진 01
    const QString raw = QString::fromUtf16(u"caf\xDCE9 \u1100\u1161.txt");
    Rows t{"/p/" + nfd, U("/p/사진 02.jpg"), "/p/" + raw, "/p/plain.txt", U("/p/ㅂㅗㄱㅗㅅㅓ.pdf")};
    t.prompts.AcceptChecklist();
    OnComposeNfc(t.ws);
    EXPECT_TRUE(t.prompts.inputs.empty());
    // Its one option, off unless ticked.
    ASSERT_EQ(t.prompts.checklists.size(), 1u);
    EXPECT_EQ(t.prompts.checklists[0].m_items, QStringList({U("자모 낱자 합치기")}));
    EXPECT_EQ(t.prompts.checklists[0].m_checked, std::vector<bool>({false}));
    EXPECT_EQ(t.Names(), QStringList({U("사진 01.jpg"), U("사진 02.jpg"),
                                      QString::fromUtf16(u"caf\xDCE9 가.txt"), "plain.txt",
                                      U("ㅂㅗㄱㅗㅅㅓ.pdf")}));
    RestoreNames(t.ws);
    EXPECT_EQ(t.Names(),
              QStringList({nfd, U("사진 02.jpg"), raw, "plain.txt", U("ㅂㅗㄱㅗㅅㅓ.pdf")}));
}

TEST(ComposeNfcCommand, LooseJamoJoinWhenAskedAndCancelChangesNothing) {
    const QString nfd = QString::fromUtf16(u"\u1112\u1161\u11AB ㅎㅏㄴㄱㅡㄹ.txt");
    Rows t{"/p/" + nfd, U("/p/ㅂㅗㄱㅗㅅㅓ.pdf"), U("/p/ㅋㅋ.txt")};
    t.prompts.CancelChecklist();
    OnComposeNfc(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
    t.prompts.AnswerChecklist({true});
    OnComposeNfc(t.ws);
    EXPECT_EQ(t.Names(), QStringList({U("한 한글.txt"), U("보고서.pdf"), U("ㅋㅋ.txt")}));
    RestoreNames(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
}
}  // namespace
