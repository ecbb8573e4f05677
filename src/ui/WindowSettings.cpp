#include "WindowSettings.h"

#include <QHeaderView>
#include <QStringList>
#include <optional>
#include <vector>

#include "Columns.h"
#include "MainDialog.h"
#include "ReportView.h"
#include "ViewFlags.h"

namespace {
const QString kGeometry = QStringLiteral("window/geometry");
const QString kColumnWidths = QStringLiteral("list/columnWidths");
const char* const kViewKeys[] = {"view/fullPath", "view/size", "view/modified", "view/created"};
constexpr int kFirstOptional = ColFullPath;
constexpr int kWidestColumn = 10000;

// "true" or "false" as written, nothing else.
std::optional<bool> ReadBool(const QSettings& settings, const QString& key) {
    const QString text = settings.value(key).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// Every column's width, or nothing when any of them is not a sane number.
std::optional<std::vector<int>> ReadWidths(const QSettings& settings) {
    const QStringList texts = settings.value(kColumnWidths).toStringList();
    if (texts.size() != ListControl::kColumns)
        return std::nullopt;
    std::vector<int> widths;
    for (const QString& text : texts) {
        bool ok = false;
        const int width = text.trimmed().toInt(&ok);
        if (!ok || width < 0 || width > kWidestColumn)
            return std::nullopt;
        widths.push_back(width);
    }
    return widths;
}
}  // namespace

std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Morvantix"), QStringLiteral("Morvantix"));
}

void RestoreWindowSettings(MainDialog& window, QSettings& settings) {
    if (settings.status() != QSettings::NoError)
        return;  // a damaged file: start as the first time
    for (int i = 0; i < 4; ++i) {
        const std::optional<bool> shown = ReadBool(settings, QString::fromLatin1(kViewKeys[i]));
        if (shown && *shown) {
            SetFlagBit(window.ViewFlags, kFirstOptional + i, 1);
            window.RefreshOptionalColumn(kFirstOptional + i);
        }
    }
    if (const auto widths = ReadWidths(settings)) {
        for (int column = 0; column < ListControl::kColumns; ++column) {
            // A hidden column stays at width 0, and one shown keeps a width.
            const bool optional = column >= kFirstOptional;
            if (optional && (!TestFlagBit(window.ViewFlags, column) || (*widths)[column] == 0))
                continue;
            window.List().SetColumnWidth(column, (*widths)[column]);
        }
    }
    window.UpdateMenuState();
    const QByteArray geometry = settings.value(kGeometry).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);  // refuses what it cannot use
}

void SaveWindowSettings(MainDialog& window, QSettings& settings) {
    settings.clear();
    settings.setValue(kGeometry, window.saveGeometry());
    QStringList widths;
    for (int column = 0; column < ListControl::kColumns; ++column)
        widths.push_back(QString::number(window.View()->header()->sectionSize(column)));
    settings.setValue(kColumnWidths, widths);
    for (int i = 0; i < 4; ++i)
        settings.setValue(QString::fromLatin1(kViewKeys[i]),
                          TestFlagBit(window.ViewFlags, kFirstOptional + i) == 1);
    settings.sync();
}
