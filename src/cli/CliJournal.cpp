#include "CliJournal.h"

#include <QDateTime>
#include <cstdio>

#include "CliOutput.h"
#include "CliPrompts.h"
#include "CliRename.h"
#include "FileSystem.h"
#include "IconCache.h"
#include "JournalFormat.h"
#include "JournalStore.h"
#include "ListControl.h"
#include "NativePath.h"
#include "UndoApply.h"
#include "UndoPlan.h"
#include "Workspace.h"

namespace {
class NoClipboard : public Clipboard {
  public:
    void SetText(const QString&) override {}
};
}  // namespace

int RunUndo() {
    ListControl list;
    IconCache icons{list, nullptr};  // rows nobody sees
    CliPrompts prompts(false);
    NoClipboard clipboard;
    std::uint32_t viewFlags = 0;
    Workspace ws{list, icons, prompts, SystemFileSystem(), clipboard, viewFlags, {}, {}, {}};
    CliProgress progress;
    ws.progress = &progress;
    const UndoReport report = UndoLastApply(ws);
    const QStringList messages = prompts.TakeMessages();
    for (const QString& text : messages)
        PrintError(text);
    if (!report.attempted)
        // No question was asked: nothing to take back (done), or a journal
        // that could not be read or written (an error).
        return prompts.Confirmed() || messages.value(0) != QStringLiteral("되돌릴 변경이 없습니다.")
                   ? kError
                   : kDone;
    return report.failed > 0 || report.notAttempted > 0 ? kSomeFailed : kDone;
}

int RunHistory(bool json) {
    const JournalStore store;
    QByteArray out;
    for (const QString& path : store.Journals()) {
        JournalFile file;
        const int error = file.Open(path);
        if (error != 0)
            continue;  // in use by a running apply, or gone
        const Journal j = ReadJournal(file.ReadAll());
        file.Close();
        if (!j.problem.isEmpty() || j.undoEnded)
            continue;
        const QString when = QDateTime::fromMSecsSinceEpoch(j.createdMs)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Moves are recorded in batches: a pass cut short made more than its
        // records tell, and the disk shows the rest as undo will find them.
        const qsizetype moves =
            j.ended ? qsizetype(j.done.size()) : PlanUndo(j, SystemFileSystem()).movesMade;
        if (moves == 0 && j.ended)
            continue;  // nothing moved: nothing to take back
        // Cut short with nothing to show for it: moves may still have been
        // made (and the items moved on since), so no count is given.
        const bool known = moves > 0;
        if (json) {
            out += "{\"when\":\"" + when.toUtf8() +
                   "\",\"renamed\":" + (known ? QByteArray::number(moves) : QByteArray("null")) +
                   ",\"finished\":" + (j.ended ? "true" : "false") +
                   ",\"journal\":" + JsonString(path) + "}\n";
        } else {
            const QString count = known ? QStringLiteral("파일 %1개").arg(GroupedCount(moves))
                                        : QStringLiteral("파일 수 알 수 없음");
            const QString unfinished =
                j.ended ? QString() : QStringLiteral(" (끝나지 않은 채 멈춤)");
            out += QStringLiteral("%1  %2%3  ").arg(when, count, unfinished).toUtf8() +
                   TerminalText(path) + '\n';
        }
    }
    std::fwrite(out.constData(), 1, out.size(), stdout);
    return kDone;
}
