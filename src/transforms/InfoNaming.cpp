// The handler of "정보로 이름 짓기".
#include "InfoNaming.h"

#include <vector>

#include "Columns.h"
#include "EntryDetails.h"
#include "ListControl.h"
#include "MediaReading.h"
#include "NameTemplate.h"
#include "PathPieces.h"
#include "Prompts.h"
#include "RowPasses.h"
#include "StepAnswers.h"
#include "Workspace.h"

namespace {
// The rows seen by the preview.
constexpr int kPreviewRows = 12;

// One TemplateRow per list row in list order, so row i matches list row i and records[i]; records
// must have at least as many entries as the list has rows.
std::vector<TemplateRow> TemplateRows(Workspace& ws,
                                      const std::vector<MediaCache::Record>& records) {
    ListControl& list = ws.list;
    std::vector<TemplateRow> rows(list.GetItemCount());
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const FileEntry& entry = *list.GetItemData(i);
        TemplateRow& row = rows[i];
        row.name = list.GetItemText(i, ColNewName);
        row.isFolder = entry.isFolder;
        const QString folder = PathFolder(entry.path);
        row.folderName = PathStem(folder, true);
        // numberGroup takes the ColFolder column text of the row.
        row.numberGroup = list.GetItemText(i, ColFolder);
        if (!entry.isFolder)
            row.pairKey = JoinPath(folder, PathStem(entry.path, false));
        // A raw pointer into records, so rows must not outlive the records they came from.
        row.media = records[i].get();
        row.modified = entry.modified;
        row.created = entry.created;
    }
    return rows;
}

TemplatePreview Preview(Workspace& ws, const std::vector<TemplateRow>& rows,
                        const TemplateRequest& request) {
    TemplatePreview preview;
    std::variant<TemplateOptions, QString> options = TemplateOptionsFrom(request);
    if (const QString* error = std::get_if<QString>(&options)) {
        preview.error = *error;
        return preview;
    }
    // nameLimit caps the plan at kPreviewRows names, so the loop below builds at most that many
    // lines.
    std::get<TemplateOptions>(options).nameLimit = kPreviewRows;
    const auto plan =
        PlanFromTemplate(rows, request.m_strTemplate, std::get<TemplateOptions>(options));
    if (const QString* error = std::get_if<QString>(&plan)) {
        preview.error = *error;
        return preview;
    }
    const TemplatePlan& names = std::get<TemplatePlan>(plan);
    // Each line shows the current name, an arrow, the planned name and a marker when the plan
    // lacked info for that row.
    for (size_t i = 0; i < names.names.size(); ++i)
        preview.names.push_back(ws.list.GetItemText(int(i), ColCurrentName) +
                                QStringLiteral("  →  ") + names.names[i] +
                                (names.lacking[i] ? QStringLiteral("   (정보 없음)") : QString()));
    preview.lackingRows = names.lackingRows;
    return preview;
}
}  // namespace

// Checks run in order: time shift, then the three numbers as numbers, then their ranges; the first
// failure is returned as the message.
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
    // The first problem in the order start, step, digits wins.
    for (const std::optional<QString>& problem :
         {StartProblem(*start), StepProblem(*step), DigitsProblem(*digits)})
        if (problem)
            return *problem;
    options.numberStart = *start;
    options.numberStep = *step;
    options.numberDigits = int(*digits);
    options.numberPerFolder = request.m_bPerFolder;
    // An out-of-range m_nMissing is clamped into the three MissingField values 0..2.
    options.missing = static_cast<MissingField>(std::clamp(request.m_nMissing, 0, 2));
    options.pairs = request.m_bPairs;
    return options;
}

void OnNameFromInfo(Workspace& ws) {
    // The modified and birth times, for the fields that show them.
    ReadAllEntryDetails(ws);
    const std::optional<std::vector<MediaCache::Record>> records = ReadRowRecords(ws);
    if (!records)
        return;  // stopped: nothing changes
    // Built once and reused by every preview and by the final plan.
    const std::vector<TemplateRow> rows = TemplateRows(ws, *records);

    TemplateRequest request;
    request.m_strTemplate = QStringLiteral("{찍은날짜:yyyyMMdd_HHmmss}");
    // Captures ws and rows by reference; valid only while RunTemplate runs.
    request.preview = [&](const TemplateRequest& answers) { return Preview(ws, rows, answers); };
    if (ws.prompts.RunTemplate(request) != IDOK)
        return;
    // Parsed again from the final answers and without a nameLimit, so the plan covers every row.
    const std::variant<TemplateOptions, QString> options = TemplateOptionsFrom(request);
    if (const QString* error = std::get_if<QString>(&options)) {
        ShowMessage(ws, *error);
        return;
    }
    const auto plan =
        PlanFromTemplate(rows, request.m_strTemplate, std::get<TemplateOptions>(options));
    if (const QString* error = std::get_if<QString>(&plan)) {
        ShowMessage(ws, *error);
        return;
    }
    const TemplatePlan& names = std::get<TemplatePlan>(plan);
    ListControl& list = ws.list;
    list.SetRedraw(false);
    // Relies on the plan holding a name and a lacking flag for every row.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemText(i, ColNewName, names.names[i]);
        list.GetItemData(i)->lacksInfo = names.lacking[i];
    }
    list.SetRedraw(true);
}
