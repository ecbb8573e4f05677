#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ChecklistDialog.h"
#include "Columns.h"
#include "CommandIds.h"
#include "MainDialog.h"
#include "MessageDialog.h"
#include "ModalDriver.h"
#include "NativePath.h"
#include "ScriptedPrompts.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A folder as a Korean Windows archive leaves it: one name in raw CP949
// bytes, two read as CP437 and as Latin-1, and names in jamo and in Hanja.
// Each file holds its own intended name, to tell the files apart after.
struct UnpackedFolder {
    TestDir dir;
    QStringList paths;

    void Add(const QByteArray& name, const QString& content) {
        const QByteArray path = EncodeNativePath(dir.Path()) + '/' + name;
        const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        EXPECT_GE(fd, 0) << path.toStdString();
        const QByteArray bytes = content.toUtf8();
        EXPECT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        ::close(fd);
        paths.push_back(DecodeNativePath(path));
    }
    UnpackedFolder() {
        Add("\xC8\xB8\xC0\xC7\xB7\xCF.hwp", U("회의록.hwp"));
        Add(U("╚╕└╟╖╧ 2.hwp").toUtf8(), U("회의록 2.hwp"));
        Add(U("È¸ÀÇ·Ï 3.hwp").toUtf8(), U("회의록 3.hwp"));
        // 똠 is one of the syllables only the Unified Hangul Code holds.
        Add("\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF (\xC3\xD6\xC1\xBE)\xA1\xA4v2.txt",
            U("똠방각하 (최종)·v2.txt"));
        Add(U("ㅂㅗㄱㅗㅅㅓ.pdf").toUtf8(), U("보고서.pdf"));
        Add(U("大韓民國 地圖.png").toUtf8(), U("대한민국 지도.png"));
    }
    // The file opens under this name and is the one meant for it.
    bool OpensAs(const QString& name) const { return dir.Read(name) == name.toUtf8(); }
};

// The planned names in the order of the alphabet: the rows keep the order of adding.
QStringList SortedNames(MainDialog& window) {
    QStringList names;
    for (int i = 0; i < window.List().GetItemCount(); ++i)
        names.push_back(window.List().GetItemText(i, ColNewName));
    names.sort();
    return names;
}

void Apply(MainDialog& window, ScriptedPrompts& prompts) {
    prompts.messageAnswers = {IDOK, IDOK};
    window.OnCommand(ID_APPLY_RENAMES);
}

TEST(KoreanNamesInWindow, AnUnpackedFolderGetsItsHangulNamesOnDisk) {
    UnpackedFolder folder;
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    window.DropPaths(folder.paths);
    ASSERT_EQ(window.List().GetItemCount(), 6);

    prompts.AcceptChecklist();
    window.OnCommand(ID_FIX_BROKEN_HANGUL);
    EXPECT_EQ(prompts.messages.back().text, U("깨진 한글 이름 4개를 고쳤습니다."));
    prompts.AnswerChecklist({true});
    window.OnCommand(ID_COMPOSE_NFC);
    window.OnCommand(ID_HANJA_TO_HANGUL);
    Apply(window, prompts);
    for (const char* name : {"회의록.hwp", "회의록 2.hwp", "회의록 3.hwp", "똠방각하 (최종)·v2.txt",
                             "보고서.pdf", "대한민국 지도.png"})
        EXPECT_TRUE(folder.OpensAs(U(name))) << name;

    // And on to Latin letters for someone abroad.
    prompts.AcceptChecklist();
    window.OnCommand(ID_ROMANIZE);
    EXPECT_EQ(SortedNames(window),
              QStringList({"Bogoseo.pdf", "Daehanminguk Jido.png", "Hoeuirok 2.hwp",
                           "Hoeuirok 3.hwp", "Hoeuirok.hwp", "Ttombanggakha (Choejong)·v2.txt"}));
    Apply(window, prompts);
    EXPECT_EQ(folder.dir.Read("Daehanminguk Jido.png"), U("대한민국 지도.png").toUtf8());
    EXPECT_EQ(folder.dir.Snapshot().size(), 6u);
}

// The same through the real dialogs: the candidate list comes ticked, a
// European name that merely decodes is not on it, a user unticks one.
TEST(KoreanNamesInWindow, TheCandidateListIsARealChecklist) {
    UnpackedFolder folder;
    folder.Add(U("naïve.txt").toUtf8(), U("naïve.txt"));
    MainDialog window;
    window.DropPaths(folder.paths);
    QStringList items, messages;
    std::vector<bool> shownChecked;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* list = qobject_cast<ChecklistDialog*>(modal)) {
            QListWidget* rows = list->Items();
            for (int i = 0; i < rows->count(); ++i) {
                items.push_back(rows->item(i)->text());
                shownChecked.push_back(rows->item(i)->checkState() == Qt::Checked);
                if (items.back().startsWith(U("╚")))  // the user keeps this one
                    rows->item(i)->setCheckState(Qt::Unchecked);
            }
            for (QPushButton* b : list->findChildren<QPushButton*>())
                if (b->text() == U("확인"))
                    QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
        auto* box = qobject_cast<MessageDialog*>(modal);
        ASSERT_NE(box, nullptr);
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == U("확인") || b->text() == U("예(&Y)")) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
    });
    window.OnCommand(ID_FIX_BROKEN_HANGUL);
    ASSERT_EQ(items.size(), 4) << items.join(u'\n').toStdString();
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(shownChecked[i]) << items[i].toStdString();
        EXPECT_FALSE(items[i].startsWith(U("naïve"))) << items[i].toStdString();
    }
    window.OnCommand(ID_APPLY_RENAMES);
    EXPECT_TRUE(folder.OpensAs(U("회의록.hwp")));
    EXPECT_TRUE(folder.OpensAs(U("회의록 3.hwp")));
    EXPECT_TRUE(folder.OpensAs(U("naïve.txt")));
    EXPECT_TRUE(folder.dir.Exists(U("╚╕└╟╖╧ 2.hwp")));  // unticked: left as it was
    EXPECT_GE(driver.opened, 3);
}
}  // namespace
