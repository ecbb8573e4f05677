#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTest>

#include "Columns.h"
#include "CommandIds.h"
#include "ListControl.h"
#include "MainDialog.h"
#include "MessageDialog.h"
#include "ModalDriver.h"
#include "Progress.h"
#include "TestDir.h"
#include "Workspace.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The window's own progress box, asked at every chance the work gives it
// rather than once per interval, so that each chance is counted.
class EveryChance : public Progress {
  public:
    explicit EveryChance(Progress* box) : m_box(box) {}
    bool Report(const QString& text, std::int64_t done, std::int64_t total,
                bool stoppable) override {
        reports.push_back({text, done, total});
        return m_box->Report(text, done, total, stoppable);
    }
    void Finish() override { m_box->Finish(); }
    int IntervalMs() const override { return 0; }

    struct Seen {
        QString text;
        std::int64_t done, total;
    };
    std::vector<Seen> reports;

  private:
    Progress* m_box;
};

// The most work done between two chances to answer in one phase: the
// largest step of `done` among the reports of that text and total kind.
std::int64_t LargestStep(const std::vector<EveryChance::Seen>& reports, const QString& prefix,
                         bool totalKnown, int* count) {
    std::int64_t last = 0, largest = 0;
    *count = 0;
    for (const auto& r : reports) {
        if (!r.text.startsWith(prefix) || (r.total > 0) != totalKnown)
            continue;
        largest = std::max(largest, r.done - last);
        last = r.done;
        ++*count;
    }
    return largest;
}
}  // namespace

// "경로목록 불러오기" of a long list that names almost nothing, through the
// window's menu, its file dialog and its boxes: every phase of the work
// (reading the file, checking its text, looking up the lines) gives the
// window a chance to answer after a bounded piece, and the box of what was
// not added names the first twenty and counts the rest, however many.
TEST(PathListWindow, ALongListOfMissingPathsKeepsTheWindowAnsweringAndItsBoxShort) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("b.txt");
    constexpr int kMissing = 60000;
    QByteArray text = a.toUtf8() + "\n";
    for (int i = 0; i < kMissing; ++i)
        text += (d / QStringLiteral("missing%1\n").arg(i)).toUtf8();
    text += b.toUtf8() + "\r\n";
    const QString list = d.File("list.txt", text);

    MainDialog window;
    window.show();
    EveryChance progress(window.Ws().progress);
    struct Restore {
        Workspace& ws;
        Progress* was;
        ~Restore() { ws.progress = was; }
    } restore{window.Ws(), window.Ws().progress};
    window.Ws().progress = &progress;

    QString shown;
    bool progressUpUnderTheBox = true;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(list);
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto* box = qobject_cast<MessageDialog*>(modal)) {
            shown = box->Text();
            progressUpUnderTheBox = false;
            for (auto* p : window.findChildren<QProgressDialog*>())
                progressUpUnderTheBox = progressUpUnderTheBox || p->isVisible();
            for (QAbstractButton* button : box->ButtonBox()->buttons())
                button->click();
        }
    });
    ASSERT_TRUE(window.OnCommand(ID_LOAD_PATHS));

    EXPECT_EQ(window.List().GetItemCount(), 2);
    EXPECT_EQ(window.List().GetItemText(0, ColCurrentName), "a.txt");
    EXPECT_EQ(window.List().GetItemText(1, ColCurrentName), "b.txt");

    // Reading: one look per 64 KiB read; the text's check: one per MiB;
    // the lines: one per 256.
    int count = 0;
    EXPECT_LE(LargestStep(progress.reports, U("경로목록 읽는 중"), false, &count), 1 << 16);
    EXPECT_GE(count, text.size() >> 16);
    EXPECT_LE(LargestStep(progress.reports, U("경로목록 읽는 중"), true, &count), 1 << 20);
    EXPECT_GE(count, text.size() >> 20);
    EXPECT_LE(LargestStep(progress.reports, U("처리중"), false, &count), 256);
    EXPECT_GE(count, kMissing / 256);

    // The box: its heading, twenty names, and the count of the rest.
    const QStringList lines = shown.split(u'\n');
    ASSERT_EQ(lines.size(), 22) << shown.left(300).toStdString();
    EXPECT_EQ(lines.front(), U("다음 항목은 추가하지 못했습니다."));
    EXPECT_EQ(lines[1], d / "missing0" + U(" (찾을 수 없음)"));
    EXPECT_EQ(lines[20], d / "missing19" + U(" (찾을 수 없음)"));
    EXPECT_EQ(lines.back(), U("... 외 59,980개"));
    EXPECT_FALSE(progressUpUnderTheBox);
}
