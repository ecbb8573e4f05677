#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <span>
#include <variant>
#include <vector>

#include "MediaRecord.h"

// One row as the template sees it. No window and no disk: the command line
// builds these as the window does.
struct TemplateRow {
    QString name;  // the planned name, extension included
    bool isFolder = false;
    QString folderName;   // the name of the folder the item is in
    QString numberGroup;  // numbering per folder starts again where this changes
    QString pairKey;      // rows sharing a non-empty key are one pair (folder and stem on disk)
    const MediaRecord* media = nullptr;
    std::int64_t modified;  // ns since 1970 UTC, FileEntry::kNoTime when unknown
    std::int64_t created;
};

// What a row lacking a field gets.
enum class MissingField : std::uint8_t {
    KeepName,     // its planned name stays, with the hint "정보 없음"
    UseModified,  // a missing date is the modified time; other fields as KeepName
    LeaveEmpty,   // the field is left empty, with the hint
};

struct TemplateOptions {
    MissingField missing = MissingField::KeepName;
    std::int64_t shiftSeconds = 0;  // added to the date taken
    bool pairs = true;              // "짝 파일 함께"
    std::int64_t numberStart = 1;
    std::int64_t numberStep = 1;
    int numberDigits = 0;
    bool numberPerFolder = false;
    int nameLimit = -1;  // names for the first rows only (a preview); -1: all
    // Called every few thousand rows, so that a window keeps answering.
    std::function<void()> tick;
};

struct TemplatePlan {
    std::vector<QString> names;  // one per row (the first nameLimit rows)
    // One per named row: the folders typed in the template ("2024/05"), to be
    // below the item's own folder; empty when none.
    std::vector<QString> folders;
    std::vector<bool> lacking;  // one per row: a field was missing
    // One per row: the first row of the rows it takes one name with (its
    // pair's, or its own).
    std::vector<int> pairOf;
    int lackingRows = 0;
};

// The planned names the template gives the rows, or a Korean message about
// the template or the options (nothing planned then).
std::variant<TemplatePlan, QString> PlanFromTemplate(std::span<const TemplateRow> rows,
                                                     QStringView templateText,
                                                     const TemplateOptions& options);
