// Names from a template over rows: pairs, numbering and missing fields.
#include "TemplatePlan.h"

#include <QHash>
#include <optional>

#include "NameOps.h"
#include "NameTemplate.h"

namespace {
// Rows that take one name: a pair's files, or a row alone.
struct Group {
    int leader;                             // the first row of the group
    std::vector<const MediaRecord*> media;  // its rows' records, in row order
    QString number;
    std::optional<QString> stem;  // made when first wanted; empty optional: keeps names
    QString folder;               // the folders typed in the template, as made for the group
    bool made = false;
    bool lacking = false;
};

// Joins the rows into groups; `groupOf` gets each row's group.
std::vector<Group> GroupRows(std::span<const TemplateRow> rows, bool pairs,
                             std::vector<int>& groupOf, const std::function<void()>& tick) {
    std::vector<Group> groups;
    QHash<QString, int> byKey;
    groupOf.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (tick && (i & 4095) == 0)
            tick();
        const TemplateRow& row = rows[i];
        int g = -1;
        if (pairs && !row.isFolder && !row.pairKey.isEmpty()) {
            const auto it = byKey.constFind(row.pairKey);
            if (it != byKey.cend())
                g = *it;
            else
                byKey.insert(row.pairKey, int(groups.size()));
        }
        if (g < 0) {
            g = int(groups.size());
            groups.push_back({int(i), {}, {}, {}});
        }
        groups[g].media.push_back(row.media);
        groupOf[i] = g;
    }
    return groups;
}

// Numbers the groups in the order of their first rows, as 번호 붙이기 does.
void NumberGroups(std::span<const TemplateRow> rows, const TemplateOptions& options,
                  std::vector<Group>& groups) {
    std::int64_t counter = options.numberStart;
    const QString* lastGroup = nullptr;
    for (Group& group : groups) {
        const QString& numberGroup = rows[group.leader].numberGroup;
        if (options.numberPerFolder && lastGroup &&
            QString::compare(*lastGroup, numberGroup, Qt::CaseInsensitive) != 0)
            counter = options.numberStart;
        lastGroup = &numberGroup;
        group.number = NumberText(counter, options.numberDigits);
        counter += options.numberStep;
    }
}

// Makes the group's stem; no value when a field is missing and the rows keep their names.
void MakeStem(const NameTemplate& parsed, std::span<const TemplateRow> rows,
              const TemplateOptions& options, Group& group) {
    const TemplateRow& leader = rows[group.leader];
    const NameParts parts = SplitName(leader.name, leader.isFolder);
    FieldSource source;
    source.stem = parts.stem;
    source.extension = parts.extension.mid(1);
    source.folder = leader.folderName;
    source.number = group.number;
    source.media = group.media;
    source.modified = LocalWallClock(leader.modified);
    source.created = LocalWallClock(leader.created);
    source.shiftSeconds = options.shiftSeconds;

    QString stem;
    for (const TemplatePart& part : parsed) {
        if (!part.field) {
            stem += part.text;
            continue;
        }
        std::optional<QString> text = FieldText(*part.field, part.text, source);
        if (!text && options.missing == MissingField::UseModified && IsDateField(*part.field))
            text = FieldText(TemplateField::Modified, part.text, source);
        if (!text) {
            group.lacking = true;
            if (options.missing != MissingField::LeaveEmpty) {
                group.stem.reset();
                group.made = true;
                return;
            }
        }
        stem += text.value_or(QString());
    }
    // The folders typed in the template; one a field left empty, or "." or
    // "..", leaves the rows their names.
    const qsizetype cut = stem.lastIndexOf(u'/');
    if (cut >= 0) {
        const QString folder = stem.left(cut);
        for (const QStringView part : QStringView(folder).split(u'/'))
            if (part.isEmpty() || part == u"." || part == u"..") {
                group.lacking = true;
                group.stem.reset();
                group.made = true;
                return;
            }
        group.folder = folder;
        stem = stem.mid(cut + 1);
    }
    group.stem = stem;
    group.made = true;
}
}  // namespace

std::variant<TemplatePlan, QString> PlanFromTemplate(std::span<const TemplateRow> rows,
                                                     QStringView templateText,
                                                     const TemplateOptions& options) {
    std::variant<NameTemplate, QString> parsedOr = ParseNameTemplate(templateText);
    if (const QString* error = std::get_if<QString>(&parsedOr))
        return *error;
    const NameTemplate& parsed = std::get<NameTemplate>(parsedOr);
    if (std::optional<QString> problem = TemplateFolderProblem(parsed))
        return *problem;

    std::vector<int> groupOf;
    std::vector<Group> groups = GroupRows(rows, options.pairs, groupOf, options.tick);
    if (UsesField(parsed, TemplateField::Number))
        NumberGroups(rows, options, groups);

    TemplatePlan plan;
    const size_t named =
        options.nameLimit < 0 ? rows.size() : std::min(rows.size(), size_t(options.nameLimit));
    plan.names.reserve(named);
    plan.folders.reserve(named);
    plan.lacking.resize(rows.size());
    plan.pairOf.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (options.tick && (i & 4095) == 0)
            options.tick();
        Group& group = groups[groupOf[i]];
        if (!group.made)
            MakeStem(parsed, rows, options, group);
        plan.lacking[i] = group.lacking;
        plan.pairOf[i] = group.leader;
        plan.lackingRows += group.lacking;
        if (i >= named)
            continue;
        const TemplateRow& row = rows[i];
        if (!group.stem)
            plan.names.push_back(row.name);
        else
            plan.names.push_back(*group.stem + SplitName(row.name, row.isFolder).extension);
        plan.folders.push_back(group.stem ? group.folder : QString());
    }
    return plan;
}
