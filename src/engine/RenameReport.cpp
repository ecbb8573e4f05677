#include "RenameReport.h"

#include "FailureReason.h"
#include "MessageName.h"
#include "Progress.h"

QString UnkeptNote(const QStringList& attributes) {
    QStringList names;
    for (const QString& attribute : attributes)
        names.push_back(MessageName(attribute));
    return QStringLiteral("확장 속성을 옮기지 못했습니다: %1").arg(names.join(u", "));
}

QString StepFailureText(const StepResult& r, bool sinceRenamed) {
    const QString reason = FailureReason(r.error, sinceRenamed);
    if (r.otherItemAt.isEmpty())
        return reason;
    return QStringLiteral(
               "%1: 그 이름에 있던 다른 항목이 지금 %2에 있습니다. 원래 이름이 비면 "
               "되돌리기가 돌려놓습니다")
        .arg(reason, MessageName(r.otherItemAt));
}

QString FailureLines(const RenameRun& run, const QString& what, bool sinceRenamed) {
    QString lines;
    size_t shown = 0;
    for (const StepResult& r : run.results) {
        if (r.outcome != StepOutcome::Failed || shown++ >= kShownFailures)
            continue;
        lines += QStringLiteral("%1 -> %2 %3 실패 (%4).\n")
                     .arg(MessageName(r.from), MessageName(r.to), what,
                          StepFailureText(r, sinceRenamed));
    }
    if (shown > kShownFailures)
        lines += QStringLiteral("... 외 %1개 %2 실패.\n")
                     .arg(GroupedCount(shown - kShownFailures), what);
    if (run.notAttempted > 0)
        lines +=
            run.journalFailed
                ? QStringLiteral("변경 기록을 더 쓸 수 없어 나머지 %1개는 손대지 않았습니다.\n")
                      .arg(GroupedCount(run.notAttempted))
                : QStringLiteral("중지하였으므로 나머지 %1개는 변경하지 않았습니다.\n")
                      .arg(GroupedCount(run.notAttempted));
    size_t noted = 0;
    for (const auto& [step, attributes] : run.unkeptAttributes) {
        if (noted++ >= kShownFailures)
            continue;
        const StepResult& r = run.results[step];
        lines += QStringLiteral("%1 -> %2 %3 완료, 다만 %4.\n")
                     .arg(MessageName(r.from), MessageName(r.to), what, UnkeptNote(attributes));
    }
    if (noted > kShownFailures)
        lines += QStringLiteral("... 외 %1개도 확장 속성을 옮기지 못했습니다.\n")
                     .arg(GroupedCount(noted - kShownFailures));
    return lines;
}
