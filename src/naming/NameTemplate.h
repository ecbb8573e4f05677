#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "MediaRecord.h"

// The fields a name template may hold, each written in braces: {찍은날짜}.
enum class TemplateField : std::uint8_t {
    Name,       // {이름}: the planned name without its extension
    Extension,  // {확장자}: the planned extension without its dot
    Folder,     // {폴더}: the name of the folder the item is in
    Number,     // {번호}
    Taken,      // {찍은날짜}: date taken (photo) or made (video), shifted by the correction
    Modified,   // {수정날짜}
    Created,    // {만든날짜}
    Make,       // {제조사}
    Model,      // {카메라}
    Lens,       // {렌즈}
    Width,      // {가로}
    Height,     // {세로}
    Artist,     // {아티스트}
    Album,      // {앨범}
    Title,      // {제목}
    Track,      // {트랙}: two digits
    Year,       // {연도}
    Genre,      // {장르}
    Length,     // {길이}: 3분07초
};

bool IsDateField(TemplateField field);
// True for the fields whose text a file's content gives (tags): they pass
// CleanTagText (TagText.h) before they reach a name.
bool FromFileContent(TemplateField field);

// A template split into literal texts and fields. A date field's format is
// Qt's date-time format ("yyyy-MM-dd" when none was written).
struct TemplatePart {
    std::optional<TemplateField> field;  // none: `text` is literal text
    QString text;                        // the literal, or a date field's format
};
using NameTemplate = std::vector<TemplatePart>;

// Parses a template: text with fields in braces, "{{" and "}}" for literal
// braces, a date field's format after a colon. An unknown field or a bad
// format gives a Korean message naming it.
std::variant<NameTemplate, QString> ParseNameTemplate(QStringView text);

// True when the template uses the field.
bool UsesField(const NameTemplate& parsed, TemplateField field);
// A '/' typed in a template's text (never one a field gives: that becomes
// '／') makes folders below the item's own folder. A Korean message when the
// template starts with '/', or has an empty part, "." or "..", between them.
std::optional<QString> TemplateFolderProblem(const NameTemplate& parsed);

// True when a field of the template is read from inside the files (a tag, the
// date taken); names, numbers, folders and file times open no file.
bool ReadsFiles(const NameTemplate& parsed);

// What one row (or one pair of files) gives the fields. Media fields are
// taken from the first record that has them.
struct FieldSource {
    QString stem;
    QString extension;  // without the dot
    QString folder;
    QString number;
    std::span<const MediaRecord* const> media;
    QDateTime modified;  // local wall-clock times; invalid when unknown
    QDateTime created;
    std::int64_t shiftSeconds = 0;  // added to the date taken
};

// The text of one field for a source; no value when the source lacks it.
// A tag's text is cleaned (CleanTagText), and no value when nothing is left;
// in any field, characters a name cannot hold are replaced by visible stand-ins.
std::optional<QString> FieldText(TemplateField field, const QString& format,
                                 const FieldSource& source);

// "+9:00", "-0:30", "+9", "" (none): the time correction in seconds; no
// value when the text is none of these.
std::optional<std::int64_t> ParseTimeShift(QStringView text);

// A length in milliseconds as a name shows it: "3분07초", "1시간02분03초".
QString LengthText(std::int64_t milliseconds);

// A file time (ns since 1970 UTC) as a local wall-clock time; invalid for FileEntry::kNoTime.
QDateTime LocalWallClock(std::int64_t nanoseconds);
