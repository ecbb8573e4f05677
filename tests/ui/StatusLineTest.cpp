#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>
#include <utility>

#include "Columns.h"
#include "CommandIds.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "MainDialog.h"
#include "MessageDialog.h"
#include "ModalDriver.h"
#include "Progress.h"
#include "ScriptedPrompts.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The row count the line starts with; the plan's figures may follow it.
QString CountPart(MainDialog& window) {
    return window.Status()->text().section(QStringLiteral(" · "), 0, 0);
}

// Takes long enough over its first rename for the window to show its
// progress, and notes what the status line says meanwhile.
class SlowFileSystem : public PlatformFileSystem {
  public:
    QLabel* status = nullptr;
    int pauseMs = 0;
    QStringList seen;
    int MoveListed(const QString& from, const QString& to, const FileIdentity& id,
                   MoveNotes* notes) override {
        // Progress shows once an interval passes without the window answering:
        // a time is the only thing that brings it on.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::exchange(pauseMs, 0)));
        if (status && (seen.isEmpty() || seen.back() != status->text()))
            seen.push_back(status->text());
        return PlatformFileSystem::MoveListed(from, to, id, notes);
    }
};

// After a pass that showed its progress in the status line, the line shows
// the row count again, not the last progress words.
TEST(StatusLine, ShowsTheCountAgainAfterALongPass) {
    TestDir d;
    QStringList paths;
    for (int i = 0; i < 600; ++i)
        paths.push_back(d.File(QStringLiteral("f%1.txt").arg(i)));
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    SlowFileSystem fs;
    MainDialog window(&prompts, &clipboard, &fs);
    fs.status = window.Status();
    fs.pauseMs = window.Ws().progress->IntervalMs() + 10;
    window.DropPaths(paths);
    ASSERT_EQ(window.List().GetItemCount(), 600);
    for (int i = 0; i < 600; ++i)
        window.List().SetItemText(i, ColNewName, QStringLiteral("g%1.txt").arg(i));

    window.OnCommand(ID_APPLY_RENAMES);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, U("파일 이름을 변경하였습니다."));
    ASSERT_FALSE(fs.seen.filter(U("파일 이름 변경 중...")).isEmpty())
        << fs.seen.join('|').toStdString();
    EXPECT_EQ(CountPart(window), U("600 개"));
}

// A batch of paths that are all listed already leaves the count standing; an
// empty list leaves the line empty.
TEST(StatusLine, ABatchOfListedPathsLeavesTheCount) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("b.txt");
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    window.DropPaths({d / "missing.txt"});
    EXPECT_EQ(window.Status()->text(), "");
    window.DropPaths({a, b});
    EXPECT_EQ(CountPart(window), U("2 개"));
    window.DropPaths({b, a});
    EXPECT_EQ(CountPart(window), U("2 개"));
}

// Esc on the real folder question ends the batch: no walk, no rows.
TEST(StatusLine, EscOnTheRealFolderQuestionAddsNothing) {
    TestDir d;
    const QString file = d.File("a.txt"), folder = d.Folder("photos");
    d.File("photos/1.jpg");
    d.File("photos/deep/2.jpg");
    MainDialog window;  // the real message boxes
    QString question;
    ModalDriver driver([&](QWidget* box) {
        question = static_cast<MessageDialog*>(box)->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    window.DropPaths({file, folder});
    EXPECT_EQ(driver.opened, 1);
    EXPECT_EQ(question, folder);
    EXPECT_EQ(window.List().GetItemCount(), 0);
    EXPECT_EQ(window.Status()->text(), "");
}

// A quick command run after the window sat idle shows no progress: the
// window answered all along, not only at the last report long ago.
TEST(StatusLine, AQuickCommandAfterAPauseShowsNoProgress) {
    struct ProgressWatch : QObject {
        int shown = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
                ++shown;
            return false;
        }
    } watch;
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window(&prompts, &clipboard);
    for (int i = 0; i < 1000; ++i) {
        auto entry = std::make_unique<FileEntry>();
        entry->path = QStringLiteral("/nowhere/%1.txt").arg(i);
        InsertEntryRow(window.Ws(), std::move(entry));
    }
    window.show();
    qApp->installEventFilter(&watch);
    // Idle for longer than the progress interval: a pause is what the test is about.
    QEventLoop idle;  // waits, as the window does between commands
    QTimer::singleShot(4 * window.Ws().progress->IntervalMs(), &idle, &QEventLoop::quit);
    idle.exec();
    window.OnCommand(ID_RESTORE_NAMES);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(CountPart(window), U("1000 개"));
}
}  // namespace
