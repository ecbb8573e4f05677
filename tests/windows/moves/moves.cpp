// The Windows file system's moves on a real folder, run under wine64 (or
// Windows): each check prints "ok" or "FAIL" and the run's status counts the
// failures. Its one argument is an empty folder to work in; a second, when
// given, is a folder on another volume (a Linux tmpfs under Wine).
#include <windows.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "FailureReason.h"
#include "FileSystem.h"
#include "NativePath.h"
#include "WindowsCalls.h"

namespace {

int failures = 0;

QString In(const QString& folder, const char* name) {
    return folder + u'/' + QString::fromUtf8(name);
}

void Check(bool passed, const char* what, const QString& detail = {}) {
    if (!passed)
        ++failures;
    const QByteArray text =
        QStringLiteral("%1 %2%3")
            .arg(passed ? QStringLiteral("ok  ") : QStringLiteral("FAIL"), QString::fromUtf8(what),
                 detail.isEmpty() ? QString() : QStringLiteral(": ") + detail)
            .toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
}

bool Write(const QString& path, const QByteArray& content) {
    Handle file(::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.valid() &&
           ::WriteFile(file.get(), content.constData(), DWORD(content.size()), &written, nullptr) &&
           written == DWORD(content.size());
}

QByteArray Read(const QString& path) {
    Handle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr));
    char buffer[256];
    DWORD got = 0;
    if (!file.valid() || !::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
        return {};
    return QByteArray(buffer, int(got));
}

QStringList Names(FileSystem& fs, const QString& folder) {
    QStringList names;
    fs.ListFolder(folder, [&](const QString& name, const FileStat&) { names << name; });
    names.sort();
    return names;
}

// The units of a name, for a line that shows what a name really is.
QString Units(const QString& name) {
    QString shown;
    for (QChar c : name)
        shown += c.unicode() < 0x80 ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16);
    return shown;
}

FileIdentity IdentityOf(FileSystem& fs, const QString& path) {
    const std::optional<FileStat> st = fs.Stat(path);
    return st ? st->Identity() : FileIdentity{};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: moves.exe EMPTY-FOLDER [FOLDER-ON-ANOTHER-VOLUME]\n");
        return 2;
    }
    FileSystem& fs = SystemFileSystem();
    const QString dir = QString::fromLocal8Bit(argv[1]).replace(u'\\', u'/');

    // Nothing is replaced: the two files stay as they were, and the row's
    // reason is the one Linux gives.
    Write(In(dir, "a.txt"), "A");
    Write(In(dir, "b.txt"), "B");
    const int refused =
        fs.MoveListed(In(dir, "a.txt"), In(dir, "b.txt"), IdentityOf(fs, In(dir, "a.txt")));
    Check(refused == EEXIST && Read(In(dir, "a.txt")) == "A" && Read(In(dir, "b.txt")) == "B",
          "no-replace refuses", FailureReason(refused, false));
    // The same name in another case is the same name to Windows.
    const int caseClash = fs.MoveNoReplace(In(dir, "a.txt"), In(dir, "B.TXT"));
    Check(caseClash == EEXIST && Read(In(dir, "b.txt")) == "B", "no-replace ignores case",
          FailureReason(caseClash, false));

    // A change of case alone really changes the name on disk.
    const QString caseDir = In(dir, "case");
    fs.MakeFolder(caseDir);
    Write(In(caseDir, "case.txt"), "C");
    const int cased = fs.MoveListed(In(caseDir, "case.txt"), In(caseDir, "CASE.txt"),
                                    IdentityOf(fs, In(caseDir, "case.txt")));
    Check(cased == 0 && Names(fs, caseDir) == QStringList{QStringLiteral("CASE.txt")} &&
              Read(In(caseDir, "CASE.txt")) == "C",
          "case-only rename", Names(fs, caseDir).join(u' '));

    // Korean names, and a name with an unpaired surrogate, survive a move
    // unit for unit.
    const QString korean = QStringLiteral("한글 이름.txt"),
                  koreanNew = QStringLiteral("새 사진 (1).txt");
    Write(dir + u'/' + korean, "K");
    const int movedKorean = fs.MoveListed(dir + u'/' + korean, dir + u'/' + koreanNew,
                                          IdentityOf(fs, dir + u'/' + korean));
    Check(movedKorean == 0 && Names(fs, dir).contains(koreanNew) &&
              Read(dir + u'/' + koreanNew) == "K",
          "Korean name moved", koreanNew);
    const QString lone = QStringLiteral("lone-") + QChar(0xD800) + QStringLiteral(".txt");
    const QString loneNew = QStringLiteral("moved-") + QChar(0xDC01) + QStringLiteral(".txt");
    const bool made = Write(dir + u'/' + lone, "S");
    const DWORD madeError = ::GetLastError();
    if (!made) {
        // Wine keeps names on Linux as UTF-8, which holds no unpaired surrogate.
        std::printf("skip unpaired surrogate on disk: the file system refuses the name (%lu)\n",
                    static_cast<unsigned long>(madeError));
    } else {
        QString listed;
        fs.ListFolder(dir, [&](const QString& name, const FileStat&) {
            if (name.startsWith(u"lone-"))
                listed = name;
        });
        Check(made && listed == lone, "unpaired surrogate listed as made",
              made ? Units(Names(fs, dir).join(u' '))
                   : QStringLiteral("not made: %1").arg(::GetLastError()));
        const int movedLone = fs.MoveListed(dir + u'/' + lone, dir + u'/' + loneNew,
                                            IdentityOf(fs, dir + u'/' + lone));
        QString listedNew;
        fs.ListFolder(dir, [&](const QString& name, const FileStat&) {
            if (name.startsWith(u"moved-"))
                listedNew = name;
        });
        Check(movedLone == 0 && listedNew == loneNew && Read(dir + u'/' + loneNew) == "S",
              "unpaired surrogate moved", Units(listedNew));
    }
    Check(DecodeNativePath(EncodeNativePath(lone)) == lone && HasRawBytes(lone) &&
              !HasRawBytes(korean) && NativeLength(korean) == korean.size(),
          "unpaired surrogate kept through the journal's bytes");

    // Identity: the same item before and after its move; an item put in the
    // listed one's place is another and is not moved.
    Write(In(dir, "same.txt"), "1");
    const FileIdentity before = IdentityOf(fs, In(dir, "same.txt"));
    const int movedSame = fs.MoveListed(In(dir, "same.txt"), In(dir, "same2.txt"), before);
    const std::optional<FileStat> after = fs.Stat(In(dir, "same2.txt"));
    Check(movedSame == 0 && before.IsKnown() && after && after->Holds(before),
          "identity kept by a move",
          QStringLiteral("volume %1 id %2").arg(before.device, 0, 16).arg(before.inode));
    Write(In(dir, "listed.txt"), "old");
    const FileIdentity listedItem = IdentityOf(fs, In(dir, "listed.txt"));
    fs.MoveNoReplace(In(dir, "listed.txt"), In(dir, "listed-elsewhere.txt"));
    Write(In(dir, "listed.txt"), "new");
    const std::optional<FileStat> replacement = fs.Stat(In(dir, "listed.txt"));
    const int replaced = fs.MoveListed(In(dir, "listed.txt"), In(dir, "target.txt"), listedItem);
    Check(replacement && !replacement->Holds(listedItem) && replaced == kChangedSinceAdded &&
              Read(In(dir, "listed.txt")) == "new" && !fs.Stat(In(dir, "target.txt")),
          "a replaced item is another", FailureReason(replaced, false));

    // A folder reached through a link is not the listed one (under Wine a
    // Linux link to a folder shows as a reparse point; the runner makes
    // "linked" -> "real").
    if (fs.Stat(In(dir, "real/inside.txt"))) {
        const FileIdentity inside = IdentityOf(fs, In(dir, "real/inside.txt"));
        const int through =
            fs.MoveListed(In(dir, "linked/inside.txt"), In(dir, "linked/out.txt"), inside);
        Check(through == kChangedSinceAdded && fs.Stat(In(dir, "real/inside.txt")),
              "no move through a reparse point", FailureReason(through, false));
        int listedThrough = 0;
        const bool listedLink = fs.ListFolder(
            In(dir, "linked"), [&](const QString&, const FileStat&) { ++listedThrough; });
        Check(!listedLink && listedThrough == 0, "no listing through a reparse point");
    }

    // Across volumes: copied, then the source removed.
    if (argc > 2) {
        const QString other = QString::fromLocal8Bit(argv[2]).replace(u'\\', u'/');
        Write(In(dir, "far.txt"), "far");
        const FileIdentity farItem = IdentityOf(fs, In(dir, "far.txt"));
        MoveNotes notes;
        const int crossed =
            fs.MoveListed(In(dir, "far.txt"), In(other, "far.txt"), farItem, &notes);
        Check(crossed == 0 && Read(In(other, "far.txt")) == "far" && !fs.Stat(In(dir, "far.txt")) &&
                  notes.item.IsKnown() && fs.Stat(In(other, "far.txt"))->Holds(notes.item),
              "moved to another volume", FailureReason(crossed, false));
    }

    // "." and ".." name what they name on Windows, never items of those
    // names: the long form of a path would take them as names.
    const std::optional<FileStat> dot = fs.Stat(dir + "/.");
    const std::optional<FileStat> up = fs.Stat(In(dir, "case/../b.txt"));
    const std::optional<FileStat> b = fs.Stat(In(dir, "b.txt"));
    Check(dot && dot->isFolder && up && b && up->Holds(b->Identity()) &&
              fs.ResolveFolderPart(In(dir, "case/..")) == dir,
          "dots in a path", fs.ResolveFolderPart(In(dir, "case/..")));

    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
