#include "PresetStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>

#include "FailureReason.h"
#include "MessageName.h"
#include "NativePath.h"
#include "PresetJson.h"
#include "RegularFile.h"

namespace {
const QString kSuffix = QStringLiteral(".json");
// The longest file name the usual file systems take.
constexpr qsizetype kMaxFileNameBytes = 255;
}  // namespace

QStringList PresetStore::Names() const {
    QStringList names;
    const QStringList files =
        // Only the files PathOf names: "x.JSON" is no preset "x", which could be
        // neither applied nor deleted.
        QDir(m_folder).entryList({QStringLiteral("*.json")}, QDir::Files | QDir::CaseSensitive,
                                 QDir::Name);
    for (const QString& file : files)
        names.push_back(file.chopped(kSuffix.size()));
    return names;
}

QString PresetStore::PathOf(const QString& name) const {
    return m_folder + u'/' + name + kSuffix;
}

bool PresetStore::Exists(const QString& name) const {
    return QFile::exists(PathOf(name));
}

QString PresetStore::NameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("프리셋 이름을 입력해 주십시오.");
    if (name.contains(u'/') || name.startsWith(u'.'))
        return QStringLiteral("프리셋 이름에는 '/'를 쓸 수 없고, '.'으로 시작할 수 없습니다.");
    // Tabs, line breaks and the like cannot be seen in a list of names.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return QStringLiteral(
                "프리셋 이름에는 탭이나 줄바꿈 같은 제어 문자를 쓸 수 "
                "없습니다.");
    if (EncodeNativePath(name + kSuffix).size() > kMaxFileNameBytes)
        return QStringLiteral(
                   "프리셋 이름이 너무 깁니다. %1바이트(한글은 한 글자에 3바이트) "
                   "이하로 줄여 주십시오.")
            .arg(kMaxFileNameBytes - kSuffix.size());
    return {};
}

QString PresetStore::Save(const QString& name, const StepSequence& steps) const {
    if (const QString problem = NameProblem(name); !problem.isEmpty())
        return problem;
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("프리셋 폴더를 만들 수 없습니다.\n%1").arg(MessageName(m_folder));
    QSaveFile file(PathOf(name));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(PresetToJson(name, steps)) < 0 ||
        !file.commit()) {
        // Qt's own words are English: the reason is the system's, in Korean.
        const int error = errno;
        return QStringLiteral("프리셋을 저장할 수 없습니다.\n%1\n%2")
            .arg(MessageName(PathOf(name)),
                 error ? FailureReason(error) : QStringLiteral("쓰기 오류"));
    }
    return {};
}

bool PresetStore::Remove(const QString& name) const {
    return QFile::remove(PathOf(name));
}

LoadedPreset LoadPresetFile(const QString& path) {
    LoadedPreset loaded;
    QByteArray bytes;
    if (const int error = ReadRegularFile(path, kMaxPresetBytes, &bytes)) {
        loaded.problem = QStringLiteral("프리셋 파일을 읽을 수 없습니다.\n%1\n%2")
                             .arg(MessageName(path), ReadProblem(error));
        return loaded;
    }
    ParsedPreset parsed = PresetFromJson(bytes);
    if (!parsed.problem.isEmpty()) {
        loaded.problem =
            QStringLiteral("프리셋 파일이 올바르지 않아 아무것도 실행하지 않았습니다.\n%1\n%2")
                .arg(MessageName(path), parsed.problem);
        return loaded;
    }
    loaded.steps = std::move(parsed.steps);
    return loaded;
}
