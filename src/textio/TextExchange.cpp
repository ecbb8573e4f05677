/*
 * Moves the list's planned names or full paths to the clipboard or a text file, and reads text
 * files back as planned names or as added paths. Export first refuses any row whose text holds a
 * line break, then builds one CR LF-ended line per row and either copies it or writes it through
 * WriteTextFile. Loading names goes through LoadText, ReadTextFile and NonEmptyLines and fills
 * rows from the top. Loading paths instead streams lines from PathListLines into AddPathLines
 * under a progress ticker. All messages reach the user through Tell.
 */
#include "TextExchange.h"

#include <QFile>
#include <QSaveFile>

#include "AddFiles.h"
#include "Columns.h"
#include "ListControl.h"
#include "MessageName.h"
#include "NativePath.h"
#include "PathListLines.h"
#include "Progress.h"
#include "Prompts.h"
#include "RegularFile.h"
#include "TextFormat.h"
#include "Workspace.h"

namespace {
// Qt file-dialog filter syntax: ";;" separates the two choices.
const QString kTextFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

void Tell(Workspace& ws, const QString& text) {
    // Every message of this file is shown with an OK button only.
    ws.prompts.MessageBox(text, Buttons::Ok);
}
}  // namespace

bool WriteTextFile(const QString& path, const QString& text) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any step leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeTextFile(text);
    // A short write is cancelled rather than committed, so no truncated file replaces the old one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ReadResult ReadTextFile(const QString& path, QString* text, int* error) {
    QByteArray bytes;
    // Zero means the bytes were read; kFileTooLarge maps to TooLarge and every other nonzero code
    // to CannotOpen.
    const int problem = ReadRegularFile(path, kMaxListFileBytes, &bytes);
    if (error)
        *error = problem;
    if (problem != 0)
        return problem == kFileTooLarge ? ReadResult::TooLarge : ReadResult::CannotOpen;
    // Two bytes or fewer (an empty file or a bare FF FE) still count as Read but leave `*text` as
    // the caller passed it.
    if (bytes.size() > 2)
        *text = DecodeTextFile(bytes);
    return ReadResult::Read;
}

namespace {
// A name or path holding a line break cannot be one line of the list: read
// back, it would become two, and every later row would get its neighbour's
// name. Such rows are named and nothing is written.
bool RefuseLineBreaks(Workspace& ws, bool names) {
    ListControl& list = ws.list;
    QStringList rows;
    int count = 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const QString& text = names ? list.GetItemText(i, ColNewName) : list.GetItemData(i)->path;
        if (!text.contains(u'\n') && !text.contains(u'\r'))
            continue;
        // Only the first five offending rows are listed, but count keeps counting all of them for
        // the tail line.
        if (++count <= 5) {
            QString shown = DisplayPath(text);
            shown.replace(u'\n', u' ').replace(u'\r', u' ');
            // Rows are shown 1-based, and line breaks are blanked so each listed row stays on one
            // line of the message.
            rows.push_back(QStringLiteral("%1번째 줄: %2").arg(i + 1).arg(shown));
        }
    }
    if (count == 0)
        return false;
    QString message = (names ? QStringLiteral("줄바꿈 문자가 들어 있는 이름이 있어 내보내지 "
                                              "않았습니다.\n")
                             : QStringLiteral("줄바꿈 문자가 들어 있는 경로가 있어 내보내지 "
                                              "않았습니다.\n")) +
                      rows.join(u'\n');
    // With 8 offending rows, 5 are listed and the tail reads "... 외 3개".
    if (count > rows.size())
        message += QStringLiteral("\n... 외 %1개").arg(count - rows.size());
    Tell(ws, message);
    return true;
}
}  // namespace

void ExportList(Workspace& ws, int mode) {
    ListControl& list = ws.list;
    // CopyNames and SaveNames take the ColNewName text; every other mode takes the entry's path.
    const bool names = mode == CopyNames || mode == SaveNames;
    if (RefuseLineBreaks(ws, names))
        return;
    QString text;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        text += names ? list.GetItemText(i, ColNewName) : list.GetItemData(i)->path;
        // Every line, the last included, ends in CR LF; reading back, NonEmptyLines cuts at LF and
        // trimming drops the CR.
        text += QStringLiteral("\r\n");
    }
    if (mode == CopyNames || mode == CopyPaths) {
        ws.clipboard.SetText(text);
        return;
    }
    // No value means the dialog was cancelled, and nothing is written.
    const std::optional<QString> path =
        ws.prompts.SaveFile(names ? QStringLiteral("파일명 저장") : QStringLiteral("경로명 저장"),
                            kTextFilter, QStringLiteral("txt"));
    if (!path)
        return;
    if (!WriteTextFile(*path, text))
        Tell(ws, QStringLiteral("파일을 저장하지 못했습니다.\n%1").arg(MessageName(*path)));
}

namespace {
// The text of a chosen text file; no value when nothing was chosen or the
// file could not be taken.
std::optional<QString> LoadText(Workspace& ws, const QString& title) {
    const std::optional<QStringList> files = ws.prompts.OpenFiles(title, kTextFilter, false);
    // The dialog allows one file; only the front entry is read.
    if (!files || files->isEmpty())
        return std::nullopt;
    QString text;
    int error = 0;
    switch (ReadTextFile(files->front(), &text, &error)) {
        case ReadResult::Read:
            return text;
        case ReadResult::TooLarge:
            Tell(ws, QStringLiteral("파일이 너무 커서 읽을 수 없습니다.\n%1")
                         .arg(MessageName(files->front())));
            return std::nullopt;
        case ReadResult::CannotOpen:
            Tell(ws, QStringLiteral("파일을 읽을 수 없습니다: %1 (%2)")
                         .arg(MessageName(files->front()), ReadProblem(error)));
            return std::nullopt;
    }
    // Reached only if ReadTextFile returns a value outside its three.
    return std::nullopt;
}

std::optional<QStringList> LoadLines(Workspace& ws, const QString& title) {
    const std::optional<QString> text = LoadText(ws, title);
    if (!text)
        return std::nullopt;
    // Blank lines are dropped, so a file's third non-blank line goes to row 2 even when blank
    // lines come before it.
    return NonEmptyLines(*text);
}
}  // namespace

void OnLoadNames(Workspace& ws) {
    const std::optional<QStringList> lines =
        LoadLines(ws, QStringLiteral("바꿀 파일 이름 불러오기"));
    if (!lines)
        return;
    ListControl& list = ws.list;
    // Redraw is off while rows change and back on afterwards, so the list repaints once.
    list.SetRedraw(false);
    int row = 0;
    for (const QString& line : *lines) {
        // Lines beyond the row count are ignored; with fewer lines than rows, the later rows keep
        // their planned names.
        if (row >= list.GetItemCount())
            break;
        list.SetItemText(row++, ColNewName, line);
    }
    list.SetRedraw(true);
}

void OnLoadPaths(Workspace& ws) {
    const std::optional<QStringList> files =
        ws.prompts.OpenFiles(QStringLiteral("파일에서 경로목록 읽어 추가하기"), kTextFilter, false);
    if (!files || files->isEmpty())
        return;
    // Read a line at a time while the paths are added, under the progress
    // box and its Stop: a list of millions of lines is never whole in memory.
    ProgressTicker ticker(ws.progress);
    PathListLines lines;
    // A failed Open with an empty Problem shows nothing; otherwise its text is the message.
    if (!lines.Open(files->front(), ticker)) {
        if (!lines.Problem().isEmpty())
            Tell(ws, lines.Problem());
        return;
    }
    // AddPathLines pulls each line through this callback, so `lines` and `ticker` must stay alive
    // until it returns.
    AddPathLines(ws, [&](QString* line) { return lines.Next(line); });
}
