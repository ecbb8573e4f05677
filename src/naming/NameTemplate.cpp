// The name template: its fields, its parsing and the text of each field.
#include "NameTemplate.h"

#include <QRegularExpression>

#include "FileEntry.h"
#include "MessageName.h"
#include "StepAnswers.h"
#include "TagText.h"

namespace {
struct FieldName {
    const char16_t* name;
    TemplateField field;
};
constexpr FieldName kFieldNames[] = {
    {u"이름", TemplateField::Name},        {u"확장자", TemplateField::Extension},
    {u"폴더", TemplateField::Folder},      {u"번호", TemplateField::Number},
    {u"찍은날짜", TemplateField::Taken},   {u"수정날짜", TemplateField::Modified},
    {u"만든날짜", TemplateField::Created}, {u"제조사", TemplateField::Make},
    {u"카메라", TemplateField::Model},     {u"렌즈", TemplateField::Lens},
    {u"가로", TemplateField::Width},       {u"세로", TemplateField::Height},
    {u"아티스트", TemplateField::Artist},  {u"앨범", TemplateField::Album},
    {u"제목", TemplateField::Title},       {u"트랙", TemplateField::Track},
    {u"연도", TemplateField::Year},        {u"장르", TemplateField::Genre},
    {u"길이", TemplateField::Length},
};

const QString kBraceHint = QStringLiteral(" 중괄호 글자는 {{ 와 }} 로 적습니다.");

std::optional<TemplateField> FieldNamed(QStringView name) {
    for (const FieldName& f : kFieldNames)
        if (name == QStringView(f.name))
            return f.field;
    return std::nullopt;
}

// The field's text from the first record that has one.
template <typename Get>
std::optional<QString> FromMedia(const FieldSource& source, Get get) {
    for (const MediaRecord* record : source.media)
        if (record) {
            QString text = get(*record);
            if (!text.isEmpty())
                return text;
        }
    return std::nullopt;
}

QString NumberOrEmpty(int value, int width = 0) {
    if (value <= 0)
        return {};
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

std::optional<QString> DateText(const QDateTime& t, const QString& format) {
    if (!t.isValid())
        return std::nullopt;
    return t.toString(format);
}

std::optional<QString> RawFieldText(TemplateField field, const QString& format,
                                    const FieldSource& source) {
    switch (field) {
        case TemplateField::Name:
            return source.stem;
        case TemplateField::Extension:
            return source.extension;
        case TemplateField::Folder:
            return source.folder;
        case TemplateField::Number:
            return source.number;
        case TemplateField::Taken:
            for (const MediaRecord* record : source.media)
                if (record && record->taken.isValid())
                    return record->taken.addSecs(source.shiftSeconds).toString(format);
            return std::nullopt;
        case TemplateField::Modified:
            return DateText(source.modified, format);
        case TemplateField::Created:
            return DateText(source.created, format);
        case TemplateField::Make:
            return FromMedia(source, [](const MediaRecord& r) { return r.make; });
        case TemplateField::Model:
            return FromMedia(source, [](const MediaRecord& r) { return r.model; });
        case TemplateField::Lens:
            return FromMedia(source, [](const MediaRecord& r) { return r.lens; });
        case TemplateField::Width:
            return FromMedia(source, [](const MediaRecord& r) { return NumberOrEmpty(r.width); });
        case TemplateField::Height:
            return FromMedia(source, [](const MediaRecord& r) { return NumberOrEmpty(r.height); });
        case TemplateField::Artist:
            return FromMedia(source, [](const MediaRecord& r) { return r.artist; });
        case TemplateField::Album:
            return FromMedia(source, [](const MediaRecord& r) { return r.album; });
        case TemplateField::Title:
            return FromMedia(source, [](const MediaRecord& r) { return r.title; });
        case TemplateField::Track:
            return FromMedia(source,
                             [](const MediaRecord& r) { return NumberOrEmpty(r.track, 2); });
        case TemplateField::Year:
            return FromMedia(source, [](const MediaRecord& r) { return NumberOrEmpty(r.year); });
        case TemplateField::Genre:
            return FromMedia(source, [](const MediaRecord& r) { return r.genre; });
        case TemplateField::Length:
            return FromMedia(source, [](const MediaRecord& r) {
                return r.durationMs >= 1000 ? LengthText(r.durationMs) : QString();
            });
    }
    return std::nullopt;
}
}  // namespace

bool FromFileContent(TemplateField field) {
    switch (field) {
        case TemplateField::Make:
        case TemplateField::Model:
        case TemplateField::Lens:
        case TemplateField::Artist:
        case TemplateField::Album:
        case TemplateField::Title:
        case TemplateField::Genre:
            return true;
        case TemplateField::Name:  // the item's own name and folder: the user's
        case TemplateField::Extension:
        case TemplateField::Folder:
        case TemplateField::Number:  // digits and dates this program writes
        case TemplateField::Taken:
        case TemplateField::Modified:
        case TemplateField::Created:
        case TemplateField::Width:
        case TemplateField::Height:
        case TemplateField::Track:
        case TemplateField::Year:
        case TemplateField::Length:
            return false;
    }
    return true;
}

bool IsDateField(TemplateField field) {
    return field == TemplateField::Taken || field == TemplateField::Modified ||
           field == TemplateField::Created;
}

std::variant<NameTemplate, QString> ParseNameTemplate(QStringView text) {
    NameTemplate parts;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            parts.push_back({std::nullopt, std::exchange(literal, QString())});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if (c == u'}') {
            if (!doubled)
                return QStringLiteral("템플릿에 짝이 없는 '}'가 있습니다.") + kBraceHint;
            literal += c;
            ++i;
            continue;
        }
        if (c != u'{') {
            literal += c;
            continue;
        }
        if (doubled) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i + 1);
        const qsizetype nested = text.indexOf(u'{', i + 1);
        if (close < 0 || (nested >= 0 && nested < close))
            return QStringLiteral("템플릿의 '{'가 닫히지 않았습니다.") + kBraceHint;
        const QStringView inside = text.mid(i + 1, close - i - 1);
        const qsizetype colon = inside.indexOf(u':');
        const QStringView name = colon < 0 ? inside : inside.left(colon);
        const std::optional<TemplateField> field = FieldNamed(name.trimmed());
        if (!field)
            return QStringLiteral("템플릿에 모르는 항목이 있습니다: {%1}")
                .arg(MessageName(inside.toString()));
        QString format;
        if (colon >= 0) {
            format = inside.mid(colon + 1).toString();
            if (!IsDateField(*field))
                return QStringLiteral("{%1}에는 형식을 붙일 수 없습니다: {%2}")
                    .arg(MessageName(name.trimmed().toString()), MessageName(inside.toString()));
            if (std::optional<QString> problem =
                    DateFormatProblem(name.trimmed().toString(), format))
                return *problem;
        } else if (IsDateField(*field)) {
            format = QStringLiteral("yyyy-MM-dd");
        }
        flush();
        parts.push_back({field, format});
        i = close;
    }
    flush();
    return parts;
}

bool UsesField(const NameTemplate& parsed, TemplateField field) {
    for (const TemplatePart& part : parsed)
        if (part.field == field)
            return true;
    return false;
}

std::optional<QString> TemplateFolderProblem(const NameTemplate& parsed) {
    // Each part between two typed '/': its literal text, and whether a field is in it.
    QString text;
    bool field = false;
    bool first = true;
    auto partProblem = [&]() -> std::optional<QString> {
        if (first && text.isEmpty() && !field)
            return QStringLiteral(
                "템플릿은 '/'로 시작할 수 없습니다. 폴더는 항목이 있는 폴더 "
                "아래에 만들어집니다.");
        if (!field && (text.isEmpty() || text == u"." || text == u".."))
            return QStringLiteral("템플릿의 '/' 사이에 폴더 이름이 없거나 '.', '..'입니다.");
        return std::nullopt;
    };
    for (const TemplatePart& part : parsed) {
        if (part.field) {
            field = true;
            continue;
        }
        for (const QChar c : part.text) {
            if (c != u'/') {
                text += c;
                continue;
            }
            if (std::optional<QString> problem = partProblem())
                return problem;
            text.clear();
            field = first = false;
        }
    }
    if (!first && !field && text.isEmpty())
        return QStringLiteral("템플릿이 '/'로 끝납니다. 마지막 '/' 뒤에 이름을 적어 주십시오.");
    return first ? std::nullopt : partProblem();
}

bool ReadsFiles(const NameTemplate& parsed) {
    for (const TemplatePart& part : parsed)
        if (part.field)
            switch (*part.field) {
                case TemplateField::Name:
                case TemplateField::Extension:
                case TemplateField::Folder:
                case TemplateField::Number:
                case TemplateField::Modified:
                case TemplateField::Created:
                    break;
                default:
                    return true;
            }
    return false;
}

std::optional<QString> FieldText(TemplateField field, const QString& format,
                                 const FieldSource& source) {
    std::optional<QString> text = RawFieldText(field, format, source);
    if (text && FromFileContent(field)) {
        // The one gate between what a file says and a name.
        *text = CleanTagText(*text);
        if (text->isEmpty())
            return std::nullopt;
    } else if (text) {
        // A format may hold what a name cannot.
        text->replace(u'/', QChar(0xFF0F));      // FULLWIDTH SOLIDUS
        text->replace(QChar(0), QChar(0x2400));  // SYMBOL FOR NULL
    }
    return text;
}

std::optional<std::int64_t> ParseTimeShift(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d{1,2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.capturedView(2).toInt();
    const int minutes = m.capturedView(3).isEmpty() ? 0 : m.capturedView(3).toInt();
    if (minutes > 59)
        return std::nullopt;
    const std::int64_t seconds = hours * 3600 + minutes * 60;
    return m.capturedView(1) == u"-" ? -seconds : seconds;
}

QString LengthText(std::int64_t milliseconds) {
    const std::int64_t total = milliseconds / 1000;
    const std::int64_t hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
    const QString mmss =
        QStringLiteral("%1분%2초").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
    if (hours == 0)
        return mmss;
    return QStringLiteral("%1시간%2")
        .arg(hours)
        .arg(QStringLiteral("%1분%2초")
                 .arg(minutes, 2, 10, QLatin1Char('0'))
                 .arg(seconds, 2, 10, QLatin1Char('0')));
}

QDateTime LocalWallClock(std::int64_t nanoseconds) {
    if (nanoseconds == FileEntry::kNoTime)
        return {};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(nanoseconds / 1'000'000, Qt::LocalTime);
    return WallClock(local.date(), local.time());
}
