// The journal reader on any bytes: it never reads past what it was given,
// and whatever it accepts is a consistent journal that writes back the same.
#include <QByteArray>
#include <vector>

#include "FuzzCheck.h"
#include "JournalFormat.h"

FUZZ_TARGET(FuzzJournalReader) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Journal j = ReadJournal(bytes);
    if (!j.problem.isEmpty())
        return 0;
    FUZZ_CHECK(j.planComplete);
    const size_t n = j.steps.size();
    std::vector<char> done(n, 0);
    for (const JournalDone& d : j.done) {
        FUZZ_CHECK(d.step >= 0 && size_t(d.step) < n);
        FUZZ_CHECK(!done[d.step]);
        done[d.step] = 1;
    }
    for (int r : j.reverted)
        FUZZ_CHECK(r >= 0 && size_t(r) < n && done[r]);
    std::vector<char> crossing(n, 0);
    for (int c : j.crossing) {
        FUZZ_CHECK(c >= 0 && size_t(c) < n);
        crossing[c] = 1;
    }
    for (const JournalDone& c : j.copies)
        FUZZ_CHECK(c.step >= 0 && size_t(c.step) < n && crossing[c.step]);
    FUZZ_CHECK(j.wholeBytes >= 8 && j.wholeBytes <= bytes.size());
    FUZZ_CHECK(!j.undoBegan || j.ended);
    FUZZ_CHECK(!j.undoEnded || j.undoBegan);
    // The plan it read writes back to a journal that reads the same.
    const Journal again = ReadJournal(JournalPlan(j.steps, j.createdMs));
    FUZZ_CHECK(again.problem.isEmpty() && again.steps.size() == n);
    for (size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(again.steps[i].from == j.steps[i].from);
        FUZZ_CHECK(again.steps[i].to == j.steps[i].to);
        FUZZ_CHECK(again.steps[i].identity == j.steps[i].identity);
        FUZZ_CHECK(again.steps[i].identity.seenAt == j.steps[i].identity.seenAt);
        FUZZ_CHECK(again.steps[i].identity.birth == j.steps[i].identity.birth);
        FUZZ_CHECK(again.steps[i].isFolder == j.steps[i].isFolder);
    }
    // So do the moves it read, written back as the moves of that plan.
    const Journal moves =
        ReadJournal(JournalPlan(j.steps, j.createdMs) + JournalDoneRecord(j.done, j.steps));
    FUZZ_CHECK(moves.problem.isEmpty() && moves.done.size() == j.done.size());
    for (size_t k = 0; k < j.done.size(); ++k) {
        FUZZ_CHECK(moves.done[k].step == j.done[k].step);
        FUZZ_CHECK(moves.done[k].identity == j.done[k].identity);
        FUZZ_CHECK(moves.done[k].identity.birth == j.done[k].identity.birth);
        FUZZ_CHECK(moves.done[k].caseTemporary == j.done[k].caseTemporary);
    }
    return 0;
}
