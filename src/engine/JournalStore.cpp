#include "JournalStore.h"

#include <QDir>
#include <algorithm>
#include <cerrno>

#include "JournalFormat.h"
#include "OwnFiles.h"

namespace {
const QString kPrefix = QStringLiteral("apply-");
const QString kSuffix = QStringLiteral(".journal");
constexpr int kDigits = 12;

// The number of a journal's file name; -1 for any other name.
long long NumberOf(const QString& name) {
    if (!name.startsWith(kPrefix) || !name.endsWith(kSuffix) ||
        name.size() != kPrefix.size() + kDigits + kSuffix.size())
        return -1;
    bool ok = false;
    const long long number = name.mid(kPrefix.size(), kDigits).toLongLong(&ok);
    return ok ? number : -1;
}

// Names of files in the folder that are or were journals, with their numbers.
std::vector<std::pair<long long, QString>> Numbered(const QString& folder, bool setAsideToo) {
    std::vector<std::pair<long long, QString>> found;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        QString base = name;
        if (setAsideToo && base.endsWith(QStringLiteral(".damaged")))
            base.chop(8);
        const long long number = NumberOf(base);
        if (number >= 0)
            found.emplace_back(number, name);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    return found;
}
}  // namespace

JournalStore::JournalStore(QString folder) : m_folder(std::move(folder)) {}

QStringList JournalStore::Journals() const {
    QStringList paths;
    for (const auto& [number, name] : Numbered(m_folder, false))
        paths.push_back(m_folder + u'/' + name);
    return paths;
}

int JournalStore::CreateNext(JournalFile& file) const {
    if (const int error = MakePrivateFolder(m_folder))
        return error;
    const auto existing = Numbered(m_folder, true);
    long long next = existing.empty() ? 1 : existing.front().first + 1;
    for (int attempt = 0; attempt < 100; ++attempt, ++next) {
        const QString name =
            kPrefix + QStringLiteral("%1").arg(next, kDigits, 10, QChar(u'0')) + kSuffix;
        const int error = file.Create(m_folder + u'/' + name);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

void JournalStore::Prune() const {
    const auto existing = Numbered(m_folder, true);
    for (size_t i = kKept; i < existing.size(); ++i) {
        const QString path = m_folder + u'/' + existing[i].second;
        JournalFile probe;
        if (probe.Open(path) != 0)
            continue;  // another running program is still writing it, or no journal at all
        const Journal j = ReadJournal(probe.ReadAll());
        if (j.problem.isEmpty() && (!j.ended || (j.undoBegan && !j.undoEnded)))
            continue;  // a crash cut it short: it waits for its recovery
        RemoveOwnFile(path);
    }
}

void JournalStore::SetAside(const QString& journal) {
    RenameOwnFile(journal, journal + QStringLiteral(".damaged"));
}
