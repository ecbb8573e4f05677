#include "MoveHistory.h"

#include <QHashFunctions>
#include <algorithm>

#include "PathPieces.h"

size_t MoveHistory::Hash::operator()(QStringView s) const noexcept {
    return qHash(s);
}

void MoveHistory::Record(const QString& from, const QString& to, int when) {
    m_moves[from].push_back({when, to});
}

QString MoveHistory::Follow(const QString& start, int since, bool includeSelf) const {
    if (m_moves.empty())
        return start;
    QString path = start;
    for (;;) {
        // The first move after `since` of any folder above the path decides
        // where it went next; later moves are then seen from there.
        const Move* first = nullptr;
        qsizetype firstCut = 0;
        auto consider = [&](qsizetype cut) {
            auto it = m_moves.find(QStringView(path).left(cut));
            if (it == m_moves.end())
                return;
            const std::vector<Move>& moves = it->second;
            auto after = std::upper_bound(moves.begin(), moves.end(), since,
                                          [](int when, const Move& m) { return when < m.when; });
            if (after != moves.end() && (!first || after->when < first->when)) {
                first = &*after;
                firstCut = cut;
            }
        };
        if (includeSelf)
            consider(path.size());
        for (qsizetype cut = path.lastIndexOf(kPathSeparator); cut > 0;
             cut = path.lastIndexOf(kPathSeparator, cut - 1))
            consider(cut);
        if (!first)
            return path;
        path = first->to + path.mid(firstCut);
        since = first->when;
    }
}
