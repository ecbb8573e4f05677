// The Korean commands of the tools menu over a million rows, each printed
// with the pure work on the same names beside it and the one-second target.
//   morvantix_korean_bench [N]
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchMeasure.h"
#include "BenchPrompts.h"
#include "BenchTree.h"
#include "BrokenHangul.h"
#include "Columns.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "Hanja.h"
#include "IconCache.h"
#include "Jamo.h"
#include "KoreanCommands.h"
#include "ListControl.h"
#include "ListEditing.h"
#include "NativePath.h"
#include "Romanize.h"
#include "ToolCommands.h"
#include "ToolOps.h"
#include "Workspace.h"

namespace {

// Names as a folder from Korean Windows holds them: of every eight, one in
// raw CP949 bytes, one read as CP437, one in loose jamo, one in Hanja and
// four ordinary ones of the other benchmarks.
QString KoreanBenchName(int i) {
    // Zero-padding to seven digits keeps every name the same length and sorted by index: i=9 gives
    // "0000009", i=1234567 gives "1234567".
    const QString number = QStringLiteral("%1").arg(i, 7, 10, QChar('0'));
    // The kind repeats every eight rows: i=8 takes case 0, i=13 (13 % 8 = 5) takes the ordinary
    // name from BenchFileName.
    switch (i % 8) {
        case 0:
            // The prefix is given as bytes and passed through DecodeNativePath, as a name read
            // from disk would be; the number is ASCII digits, so toLatin1 loses nothing.
            return DecodeNativePath("\xC8\xB8\xC0\xC7\xB7\xCF_" + number.toLatin1() + ".hwp");
        case 1:
            // This prefix is already text in the source, so nothing is decoded at run time; only
            // the number varies from row to row.
            return QString::fromUtf8("╚╕└╟╖╧_") + number + QStringLiteral(".hwp");
        case 2:
            return QString::fromUtf8("ㅂㅗㄱㅗㅅㅓ_") + number + QStringLiteral(".pdf");
        case 3:
            return QString::fromUtf8("大韓民國 地圖_") + number + QStringLiteral(".png");
        default:
            // Cases 4 to 7, half of all rows, use the same names as the other benchmarks.
            return BenchFileName(i);
    }
}

struct Rows {
    ListControl list;
    // The icon callback answers an empty QVariant for every path, so no icon is ever loaded while
    // rows are added.
    IconCache icons{list, [](const QString&, bool) { return QVariant(); }};
    BenchPrompts prompts;
    NoBenchClipboard clipboard;
    std::uint32_t flags = 0;
    // The workspace works on the real disk through SystemFileSystem; the three trailing braces
    // leave the remaining arguments at their defaults.
    Workspace ws{list, icons, prompts, SystemFileSystem(), clipboard, flags, {}, {}, {}};

    explicit Rows(int n) {
        // Redraw stays off while the rows are inserted and is turned back on once, after the last
        // row.
        list.SetRedraw(false);
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<FileEntry>();
            // A thousand rows share a folder: rows 0 to 999 go in BenchFolderName(0), row 1000
            // starts BenchFolderName(1).
            e->path = QStringLiteral("/home/user/bench/") + BenchFolderName(i / 1000) + u'/' +
                      KoreanBenchName(i);
            InsertEntryRow(ws, std::move(e));
        }
        list.SetRedraw(true);
    }
    // Reads the new-name column, the one each command rewrites, so the floor starts from the same
    // text the command sees.
    std::vector<QString> Names() const {
        std::vector<QString> names;
        names.reserve(list.GetItemCount());
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItemText(i, ColNewName));
        return names;
    }
};

// The last figure scales the program time to a million rows: 0.8 s at N=500000 prints 1600 ms.
void Report(const char* what, int n, double program, double floor, double target) {
    std::printf(
        "%-34s N=%-8d program %8.3f s  floor %8.3f s  ratio %5.2fx  target %5.3f s %s  (%.0f ms "
        "per million rows)\n",
        what, n, program, floor, program / floor, target, program <= target ? "ok" : "OVER TARGET",
        program * 1e3 * 1e6 / n);
    std::fflush(stdout);
}

void BenchKorean(int n) {
    Rows r(n);
    // Only this first call is timed and pays for the load; the call on the next line returns the
    // dictionary already held.
    const double load = Seconds([] { SharedHanjaDictionary(); });
    const HanjaDictionary* dictionary = SharedHanjaDictionary();
    std::printf("%-34s %.3f s (%lld words; once, on first use)\n", "Hanja dictionary load", load,
                dictionary ? static_cast<long long>(dictionary->WordCount()) : 0LL);
    // With no dictionary, the Hanja floor below returns each name unchanged.
    if (!dictionary)
        std::printf("  (no %s: the Hanja command only says so)\n", kHanjaDictionaryPath);

    // The floor's romanization uses these default options.
    const RomanizeOptions romanize;
    struct Op {
        const char* name;
        std::vector<bool> checks;  // the answers to its tick boxes
        std::function<void()> program;
        std::function<QString(const QString&)> floor;
    };
    const Op ops[] = {
        {"fix broken Hangul (1 in 4 broken)",
         {},
         [&] { OnFixBrokenHangul(r.ws); },
         [](const QString& s) { return MendBrokenHangul(s).value_or(s); }},
        {"compose NFC and loose jamo",
         {true},
         [&] { OnComposeNfc(r.ws); },
         [](const QString& s) { return JoinJamo(ComposeNfc(s)); }},
        {"Hanja to Hangul",
         {},
         [&] { OnHanjaToHangul(r.ws); },
         [&](const QString& s) { return dictionary ? dictionary->Read(s) : s; }},
        {"romanize",
         {true, false, false},
         [&] { OnRomanize(r.ws); },
         [&](const QString& s) { return Romanize(s, romanize); }},
    };
    for (const Op& op : ops) {
        double program = 1e9, floor = 1e9;
        for (int round = 0; round < 3; ++round) {
            // Names go back to their restored state each round, so no round starts from the
            // previous round's output.
            RestoreNames(r.ws);
            // The tick-box answers are set before the command runs, so it reads them as a user's
            // answers: compose NFC gets one true, romanize gets true, false, false.
            r.prompts.checks = op.checks;
            // The names are copied after the restore and before the command, so the floor works on
            // the inputs the command had.
            std::vector<QString> names = r.Names();
            // The smallest of three rounds is kept for both the command and the floor.
            program = std::min(program, Seconds(op.program));
            floor = std::min(floor, Seconds([&] {
                                 for (QString& s : names)
                                     s = op.floor(s);
                             }));
        }
        Report(op.name, n, program, floor, 1.0);
        // One row of each kind, to see the work was done.
        QStringList shown;
        // std::min keeps a run with fewer than five rows from reading past the end; five rows
        // cover cases 0 to 4, the four Korean kinds and one ordinary name.
        for (int row = 0; row < std::min(n, 5); ++row)
            shown.push_back(r.list.GetItemText(row, ColNewName));
        std::printf("%-34s e.g. %s\n", "",
                    qPrintable(DisplayPath(shown.join(QStringLiteral(" | ")))));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // An existing platform setting is kept; otherwise offscreen lets the benchmark run with no
    // display.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing, zero or non-numeric argument is raised to at least 1; with no argument a million
    // rows are used.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    BenchKorean(n);
    return 0;
}
