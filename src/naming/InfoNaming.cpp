// The handler of "정보로 이름 짓기".
#include "InfoNaming.h"

#include <vector>

#include "Columns.h"
#include "EntryDetails.h"
#include "FolderNames.h"
#include "ListControl.h"
#include "MediaReading.h"
#include "NameClashes.h"
#include "NameTemplate.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "StepAnswers.h"
#include "Workspace.h"

namespace {
// The rows seen by the preview.
constexpr int kPreviewRows = 12;

std::vector<TemplateRow> TemplateRows(Workspace& ws) {
    ListControl& list = ws.list;
    std::vector<TemplateRow> rows(list.GetItemCount());
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const FileEntry& entry = *list.GetItemData(i);
        TemplateRow& row = rows[i];
        row.name = list.GetItemText(i, ColNewName);
        row.isFolder = entry.isFolder;
        const QString folder = PathFolder(entry.path);
        row.folderName = PathStem(folder, true);
        row.numberGroup = list.GetItemText(i, ColFolder);
        if (!entry.isFolder)
            row.pairKey = JoinPath(folder, PathStem(entry.path, false));
        row.modified = entry.modified;
        row.created = entry.created;
    }
    return rows;
}

// Where a row goes: the folders typed in the template below the item's own
// folder, or the planned folder as it is.
QString PlannedFolder(const ListControl& list, int row, const QString& templateFolders) {
    if (templateFolders.isEmpty())
        return list.GetItemText(row, ColFolder);
    return JoinPath(PathFolder(list.GetItemData(row)->path), templateFolders);
}

// The rows as the template sees them; what their files hold is read only
// once a template asks for it.
struct InfoRows {
    std::vector<TemplateRow> rows;
    std::vector<MediaCache::Record> records;
    bool read = false;
};

// Reads the rows' files when the template takes a field from inside them and
// they were not read yet; false when the user stopped the reading.
bool ReadWhatTheTemplateNeeds(Workspace& ws, InfoRows& info, const QString& templateText) {
    if (info.read)
        return true;
    const std::variant<NameTemplate, QString> parsed = ParseNameTemplate(templateText);
    const NameTemplate* fields = std::get_if<NameTemplate>(&parsed);
    if (!fields || !ReadsFiles(*fields))
        return true;
    std::optional<std::vector<MediaCache::Record>> records = ReadRowRecords(ws);
    if (!records)
        return false;
    info.records = std::move(*records);
    for (size_t i = 0; i < info.rows.size(); ++i)
        info.rows[i].media = info.records[i].get();
    info.read = true;
    return true;
}

// The template's names for every row, numbered where they clash when the
// answers ask so; otherwise, with `findClashes`, the rows that clash. A
// Korean message about the answers, or an empty one when the user stopped
// the reading.
struct InfoPlan {
    TemplatePlan plan;
    std::vector<bool> clashing;  // one per row when found
};

std::variant<InfoPlan, QString> PlanRows(Workspace& ws, InfoRows& info,
                                         const TemplateRequest& request, FolderNames& disk,
                                         bool findClashes) {
    std::variant<TemplateOptions, QString> options = TemplateOptionsFrom(request);
    if (const QString* error = std::get_if<QString>(&options))
        return *error;
    if (!ReadWhatTheTemplateNeeds(ws, info, request.m_strTemplate))
        return QString();
    // A long list takes a moment; the window keeps answering meanwhile.
    ProgressTicker ticker(ws.progress, /*stoppable=*/false);
    const std::function<void()> tick = [&] {
        ticker.Poll(0, 0, [] { return QStringLiteral("이름 짓는 중..."); });
    };
    std::get<TemplateOptions>(options).tick = tick;
    auto planned =
        PlanFromTemplate(info.rows, request.m_strTemplate, std::get<TemplateOptions>(options));
    if (const QString* error = std::get_if<QString>(&planned))
        return *error;
    InfoPlan result{std::move(std::get<TemplatePlan>(planned)), {}};
    if (!request.m_bDedupe && !findClashes)
        return result;
    ListControl& list = ws.list;
    const int n = list.GetItemCount();
    std::vector<ClashRow> rows(n);
    for (int i = 0; i < n; ++i) {
        const FileEntry& entry = *list.GetItemData(i);
        rows[i] = {PlannedFolder(list, i, result.plan.folders[i]), result.plan.names[i],
                   &entry.path, entry.isFolder, result.plan.pairOf[i]};
    }
    const std::vector<int> numbered = NumberClashingNames(rows, disk, tick);
    result.clashing.assign(n, false);
    for (const int i : numbered) {
        if (request.m_bDedupe)
            result.plan.names[i] = rows[i].name;
        else
            result.clashing[i] = true;
    }
    return result;
}

TemplatePreview Preview(Workspace& ws, InfoRows& info, const TemplateRequest& request,
                        FolderNames& disk) {
    TemplatePreview preview;
    const auto planned = PlanRows(ws, info, request, disk, /*findClashes=*/true);
    if (const QString* error = std::get_if<QString>(&planned)) {
        preview.error =
            error->isEmpty() ? QStringLiteral("파일 정보 읽기를 멈추었습니다.") : *error;
        return preview;
    }
    const InfoPlan& result = std::get<InfoPlan>(planned);
    const TemplatePlan& names = result.plan;
    const size_t shown = std::min(names.names.size(), size_t(kPreviewRows));
    for (size_t i = 0; i < shown; ++i) {
        QString mark;
        if (result.clashing[i])
            mark = QStringLiteral("이름 겹침");
        if (names.lacking[i])
            mark +=
                (mark.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("정보 없음");
        const QString& folders = names.folders[i];
        preview.names.push_back(ws.list.GetItemText(int(i), ColCurrentName) +
                                QStringLiteral("  →  ") +
                                (folders.isEmpty() ? QString() : folders + u'/') + names.names[i] +
                                (mark.isEmpty() ? QString() : QStringLiteral("   (%1)").arg(mark)));
        preview.clashing.push_back(result.clashing[i]);
        preview.lacking.push_back(names.lacking[i]);
    }
    preview.lackingRows = names.lackingRows;
    return preview;
}
}  // namespace

std::variant<TemplateOptions, QString> TemplateOptionsFrom(const TemplateRequest& request) {
    TemplateOptions options;
    const std::optional<std::int64_t> shift = ParseTimeShift(request.m_strShift);
    if (!shift)
        return QStringLiteral("시간 보정은 +9:00이나 -0:30처럼 적어 주십시오.");
    options.shiftSeconds = *shift;
    const auto start = WholeNumber(request.m_strStart);
    const auto step = WholeNumber(request.m_strStep);
    const auto digits = WholeNumber(request.m_strDigits);
    if (!start || !step || !digits)
        return QStringLiteral("번호의 시작값, 증가값, 자리수를 숫자로 적어 주십시오.");
    for (const std::optional<QString>& problem :
         {StartProblem(*start), StepProblem(*step), DigitsProblem(*digits)})
        if (problem)
            return *problem;
    options.numberStart = *start;
    options.numberStep = *step;
    options.numberDigits = int(*digits);
    options.numberPerFolder = request.m_bPerFolder;
    options.missing = static_cast<MissingField>(std::clamp(request.m_nMissing, 0, 2));
    options.pairs = request.m_bPairs;
    return options;
}

void OnNameFromInfo(Workspace& ws) {
    // The modified and birth times, for the fields that show them.
    ReadAllEntryDetails(ws);
    InfoRows info{TemplateRows(ws), {}, false};
    FolderListingCache disk(ws.fs);

    TemplateRequest request;
    request.m_strTemplate = QStringLiteral("{찍은날짜:yyyyMMdd_HHmmss}");
    request.preview = [&](const TemplateRequest& answers) {
        return Preview(ws, info, answers, disk);
    };
    if (ws.prompts.RunTemplate(request) != IDOK)
        return;
    const auto planned = PlanRows(ws, info, request, disk, /*findClashes=*/false);
    if (const QString* error = std::get_if<QString>(&planned)) {
        if (!error->isEmpty())
            ShowMessage(ws, *error);
        return;  // stopped while reading: nothing changes
    }
    const TemplatePlan& names = std::get<InfoPlan>(planned).plan;
    ListControl& list = ws.list;
    list.SetRedraw(false);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        FileEntry& entry = *list.GetItemData(i);
        const QString& folders = names.folders[i];
        if (!folders.isEmpty() || entry.folderFromTemplate)
            list.SetItemText(i, ColFolder, PlannedFolder(list, i, folders));
        entry.folderFromTemplate = !folders.isEmpty();
        list.SetItemText(i, ColNewName, names.names[i]);
        entry.lacksInfo = names.lacking[i];
    }
    list.SetRedraw(true);
}
